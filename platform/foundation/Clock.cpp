#include "Clock.h"

namespace vantle {

namespace {
std::mutex& currentMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<Clock>& currentStorage() {
    static std::shared_ptr<Clock> clock = Clock::system();
    return clock;
}
} // namespace

std::shared_ptr<Clock> Clock::system() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

std::shared_ptr<Clock> Clock::current() {
    std::lock_guard lock(currentMutex());
    return currentStorage();
}

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(currentMutex());
    currentStorage() = clock ? std::move(clock) : system();
}

VirtualClock::VirtualClock(WallTime start) : wall_(start) {}

Clock::TimePoint VirtualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

Clock::WallTime VirtualClock::wallNow() const {
    std::lock_guard lock(mutex_);
    return wall_;
}

void VirtualClock::advance(Duration by) {
    if (by <= Duration::zero()) return;
    std::lock_guard lock(mutex_);
    now_ += by;
    wall_ += std::chrono::duration_cast<WallTime::duration>(by);
}

void VirtualClock::advanceTo(TimePoint when) {
    std::lock_guard lock(mutex_);
    if (when <= now_) return;
    wall_ += std::chrono::duration_cast<WallTime::duration>(when - now_);
    now_ = when;
}

void VirtualClock::setWallTime(WallTime when) {
    std::lock_guard lock(mutex_);
    wall_ = when;
}

} // namespace vantle
