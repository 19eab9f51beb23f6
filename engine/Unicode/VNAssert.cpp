#include "VNAssert.h"

#include <cstdlib>
#include <string>

#include "VNLog.h"

void vnAssertFailed(const char* condition, const char* file, int line) {
    vnLog(VNLogLevel::Error,
          std::string(file) + ":" + std::to_string(line) + ": VN_ASSERT(" + condition + ") failed");
    std::abort();
}
