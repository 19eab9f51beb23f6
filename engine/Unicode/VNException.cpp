#include "VNException.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include "VNBuildInfo.h"

namespace {

char* builtInBacktrace() {
    // No stack walker on this platform: an empty text, allocated as the hook's
    // contract asks so that the caller frees it the same way as a real one.
    char* text = static_cast<char*>(std::calloc(1, 1));
    return text;
}

constexpr size_t kMessageBufferSize = 50000;

} // namespace

extern "C" {
char* (*vn_backtrace)() = builtInBacktrace;
}

namespace Vantle {

void Exception::init(const std::string& message, const std::string& file, int line) {
    char* trace = vn_backtrace ? vn_backtrace() : nullptr;
    if (trace) {
        backtrace_ = trace;
        std::free(trace);
    } else {
        backtrace_ = "<UNAVAILABLE>";
    }
    message_ = message;
    file_ = file;
    line_ = line;

    const char* format = "<%s:%d> %s\n\nVersion: %s-%s@%s\n%s";
    int size = std::snprintf(nullptr, 0, format, file_.c_str(), line_, message_.c_str(),
                             vantleSDKBuildGitShortHash, vantleSDKBuildUser, vantleSDKBuildDate,
                             backtrace_.c_str());
    if (size < 0) {
        description_ = message_;
        return;
    }
    description_.resize(static_cast<size_t>(size) + 1);
    std::snprintf(description_.data(), description_.size(), format, file_.c_str(), line_,
                  message_.c_str(), vantleSDKBuildGitShortHash, vantleSDKBuildUser,
                  vantleSDKBuildDate, backtrace_.c_str());
    description_.resize(static_cast<size_t>(size));
}

std::string formatExceptionMessage(const char* format, va_list args) {
    if (!format) return "<NULL>";
    std::string buffer(kMessageBufferSize, '\0');
    int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    if (written < 0) return "Problem creating exception (A).";
    buffer.resize(std::min(static_cast<size_t>(written), kMessageBufferSize - 1));
    return buffer;
}

} // namespace Vantle
