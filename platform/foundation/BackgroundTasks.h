#pragma once
// Work the program asks to finish before it quits: each piece opens a task
// and ends it when done, and the program, on its way out, waits a bounded
// time for the tasks still open. Identifiers are never reused, so ending a
// task twice, or ending one that a later task might have taken the number
// of, can never end the wrong one.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

namespace vantle {

using BackgroundTaskIdentifier = std::uint64_t;
// No task has this identifier; ending it does nothing.
inline constexpr BackgroundTaskIdentifier kInvalidBackgroundTask = 0;

class BackgroundTasks {
public:
    // Waiting on the way out never takes longer than this.
    static constexpr std::chrono::seconds kMaximumWait{30};

    // The process's registry.
    static BackgroundTasks& shared();

    BackgroundTasks() = default;
    BackgroundTasks(const BackgroundTasks&) = delete;
    BackgroundTasks& operator=(const BackgroundTasks&) = delete;

    // Any thread. The name is for developers only.
    BackgroundTaskIdentifier begin(const std::string& name = {});
    // Ending a task that has ended already, or was never opened, does nothing.
    void end(BackgroundTaskIdentifier identifier);

    bool isOpen(BackgroundTaskIdentifier identifier) const;
    std::size_t openCount() const;

    // Blocks until no task is open or the limit (at most kMaximumWait) has
    // passed; true when none is open.
    bool waitForOpenTasks(std::chrono::milliseconds limit = kMaximumWait);

private:
    mutable std::mutex mutex_;
    std::condition_variable allEnded_;
    BackgroundTaskIdentifier last_ = kInvalidBackgroundTask;
    std::set<BackgroundTaskIdentifier> open_;
};

} // namespace vantle
