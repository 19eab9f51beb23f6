#include "RunLoop.h"

#include <atomic>

namespace vantle {

namespace {
void advanceVirtualClock(Clock& clock, Clock::TimePoint to) {
    if (auto* virtualClock = dynamic_cast<VirtualClock*>(&clock)) virtualClock->advanceTo(to);
}
} // namespace

struct RunLoop::TaskHandle::State {
    Task task;
    Duration interval{};
    bool repeats = false;
    std::atomic<bool> active{true};
};

void RunLoop::TaskHandle::cancel() {
    if (state_) state_->active.store(false);
}

bool RunLoop::TaskHandle::isActive() const {
    return state_ && state_->active.load();
}

RunLoop::RunLoop(std::shared_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : Clock::system()) {}

RunLoop& RunLoop::main() {
    static RunLoop loop(Clock::current());
    return loop;
}

RunLoop::TaskHandle RunLoop::schedule(Clock::TimePoint due, Duration interval, bool repeats,
                                      Task task) {
    auto state = std::make_shared<TaskHandle::State>();
    state->task = std::move(task);
    state->interval = interval;
    state->repeats = repeats;
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        queue_.emplace(Key{due, sequence_++}, Scheduled{state});
        wake = wakeHandler_;
    }
    wake_.notify_all();
    if (wake) wake();
    return TaskHandle(state);
}

void RunLoop::post(Task task) {
    if (task) schedule(clock_->now(), Duration::zero(), false, std::move(task));
}

RunLoop::TaskHandle RunLoop::postAfter(Duration delay, Task task) {
    if (!task) return {};
    if (delay < Duration::zero()) delay = Duration::zero();
    return schedule(clock_->now() + delay, Duration::zero(), false, std::move(task));
}

RunLoop::TaskHandle RunLoop::scheduleTimer(Duration interval, bool repeats, Task task) {
    if (!task) return {};
    // A repeating timer with no interval would starve every other task.
    if (repeats && interval <= Duration::zero()) interval = std::chrono::milliseconds(1);
    return schedule(clock_->now() + interval, interval, repeats, std::move(task));
}

std::shared_ptr<RunLoop::TaskHandle::State> RunLoop::takeDue(Clock::TimePoint limit) {
    std::lock_guard lock(mutex_);
    while (!queue_.empty()) {
        auto it = queue_.begin();
        if (it->first.first > limit) return nullptr;
        const Clock::TimePoint due = it->first.first;
        auto state = it->second.state;
        queue_.erase(it);
        if (!state->active.load()) continue;
        if (state->repeats)
            queue_.emplace(Key{due + state->interval, sequence_++}, Scheduled{state});
        return state;
    }
    return nullptr;
}

void RunLoop::runTask(const std::shared_ptr<TaskHandle::State>& state) {
    if (!state->repeats) state->active.store(false);
    state->task();
}

bool RunLoop::nextDue(Clock::TimePoint& when) const {
    std::lock_guard lock(mutex_);
    for (const auto& [key, scheduled] : queue_) {
        if (scheduled.state->active.load()) {
            when = key.first;
            return true;
        }
    }
    return false;
}

std::size_t RunLoop::runUntilIdle() {
    std::size_t count = 0;
    while (auto state = takeDue(clock_->now())) {
        runTask(state);
        ++count;
    }
    return count;
}

void RunLoop::runFor(Duration span) {
    const Clock::TimePoint end = clock_->now() + span;
    for (;;) {
        runUntilIdle();
        Clock::TimePoint next{};
        bool hasNext = nextDue(next);
        if (clock_->isVirtual()) {
            if (!hasNext || next > end) {
                advanceVirtualClock(*clock_, end);
                return;
            }
            advanceVirtualClock(*clock_, next);
            continue;
        }
        if (clock_->now() >= end) return;
        std::unique_lock lock(mutex_);
        Clock::TimePoint until = hasNext && next < end ? next : end;
        wake_.wait_for(lock, until - clock_->now());
    }
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = false;
    }
    for (;;) {
        runUntilIdle();
        Clock::TimePoint next{};
        bool hasNext = nextDue(next);
        std::unique_lock lock(mutex_);
        if (stopRequested_) return;
        if (clock_->isVirtual()) {
            lock.unlock();
            // Nothing left to play out on a virtual clock: return instead of
            // waiting for time that never passes on its own.
            if (!hasNext) return;
            advanceVirtualClock(*clock_, next);
            continue;
        }
        if (hasNext)
            wake_.wait_for(lock, next - clock_->now());
        else
            wake_.wait(lock);
        if (stopRequested_) return;
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

std::optional<Clock::TimePoint> RunLoop::nextTaskTime() const {
    Clock::TimePoint when{};
    if (!nextDue(when)) return std::nullopt;
    return when;
}

void RunLoop::setWakeHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    wakeHandler_ = std::move(handler);
}

std::size_t RunLoop::pendingCount() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [key, scheduled] : queue_)
        if (scheduled.state->active.load()) ++n;
    return n;
}

} // namespace vantle
