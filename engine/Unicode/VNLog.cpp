#include "VNLog.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// The user-word graph may be rebuilt on another thread than the one that
// sets the sink, so both go through one lock.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

VNLogSink& sink() {
    static VNLogSink installed;
    return installed;
}

void toStandardOutput(std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

void vnSetLogSink(VNLogSink newSink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink() = std::move(newSink);
}

void vnLog(VNLogLevel level, std::string_view message) {
    VNLogSink current;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        current = sink();
    }
    // Called outside the lock, so that a sink may itself log.
    if (current)
        current(level, message);
    else
        toStandardOutput(message);
}
