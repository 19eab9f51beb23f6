#pragma once
// Delays in the toolkit are given in seconds as doubles; the run loop counts
// nanoseconds. Rounding (not truncating) keeps 0.35 s from landing a
// nanosecond early, before a task meant for the same moment.

#include <RunLoop.h>

#include <chrono>

namespace vantle {

inline RunLoop::Duration durationFromSeconds(double seconds) {
    return std::chrono::round<RunLoop::Duration>(std::chrono::duration<double>(seconds));
}

} // namespace vantle
