#pragma once
// The main thread's loop: tasks posted to run next, tasks after a delay
// (cancellable) and timers, all timed by the loop's Clock. Posting is safe
// from any thread; tasks run on the thread that runs the loop, in order of
// due time, and tasks due at the same time in the order they were posted.

#include "Clock.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace vantle {

class RunLoop {
public:
    using Task = std::function<void()>;
    using Duration = Clock::Duration;

    // A scheduled task or timer. Cancelling is idempotent and safe after the
    // task ran or the loop went away.
    class TaskHandle {
    public:
        TaskHandle() = default;
        void cancel();
        // True until the task ran (a one-shot) or was cancelled.
        bool isActive() const;

    private:
        friend class RunLoop;
        struct State;
        explicit TaskHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    explicit RunLoop(std::shared_ptr<Clock> clock = Clock::current());
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The process's main loop, on the process's clock.
    static RunLoop& main();

    Clock& clock() const { return *clock_; }

    void post(Task task);
    TaskHandle postAfter(Duration delay, Task task);
    // A timer fires every interval until cancelled (repeats) or once.
    TaskHandle scheduleTimer(Duration interval, bool repeats, Task task);

    // Runs every task that is due now, including tasks they post that are
    // due now as well; returns how many ran.
    std::size_t runUntilIdle();

    // Runs the loop for a span of the clock's time. On a virtual clock the
    // clock is moved forward from task to task, so delays play out at once.
    void runFor(Duration span);

    // Runs until stop() is called (from a task or another thread).
    void run();
    void stop();

    std::size_t pendingCount() const;

    // When the earliest pending task is due (it may be due already); none
    // when nothing is pending. A loop that waits on something else (a
    // window's event queue) waits no longer than this.
    std::optional<Clock::TimePoint> nextTaskTime() const;
    // Called on the posting thread whenever a task is scheduled, so such a
    // loop can be woken; an empty handler removes it.
    void setWakeHandler(std::function<void()> handler);

private:
    struct Scheduled {
        std::shared_ptr<TaskHandle::State> state;
    };
    using Key = std::pair<Clock::TimePoint, std::uint64_t>;

    TaskHandle schedule(Clock::TimePoint due, Duration interval, bool repeats, Task task);
    // Takes the first task due at or before `limit`, or none.
    std::shared_ptr<TaskHandle::State> takeDue(Clock::TimePoint limit);
    void runTask(const std::shared_ptr<TaskHandle::State>& state);
    bool nextDue(Clock::TimePoint& when) const;

    std::shared_ptr<Clock> clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Key, Scheduled> queue_;
    std::uint64_t sequence_ = 0;
    bool stopRequested_ = false;
    std::function<void()> wakeHandler_;
};

} // namespace vantle
