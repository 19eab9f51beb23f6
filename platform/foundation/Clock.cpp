#include "Clock.h"

#include "SharedSlot.h"

namespace vantle {

namespace {
SharedSlot<Clock>& currentSlot() {
    static SharedSlot<Clock> slot([] { return Clock::system(); });
    return slot;
}
} // namespace

std::shared_ptr<Clock> Clock::system() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

std::shared_ptr<Clock> Clock::current() {
    return currentSlot().get();
}

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    currentSlot().set(std::move(clock));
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
