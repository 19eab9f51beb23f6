#pragma once
// A queue of tasks run one at a time, in the order they were queued, on a
// thread of its own. Results that the main thread needs are posted to its
// RunLoop by the tasks themselves.
//
// Dropping the queue never waits for it: the tasks already queued still run,
// then its thread ends on its own. That lets a task hold the last reference
// to whatever owns the queue, and it keeps the main thread from ever waiting
// on a slow task at destruction.

#include <functional>
#include <memory>
#include <string>

namespace vantle {

class SerialQueue {
public:
    using Task = std::function<void()>;

    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const;

    // Queues the task and returns at once.
    void async(Task task);
    // Queues the task and waits until it (and so everything queued before
    // it) has run. Called from a task of this queue, it runs the task at
    // once instead of waiting for itself.
    void sync(const Task& task);

    // Whether the calling thread is this queue's thread.
    bool isCurrent() const;

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);
    std::shared_ptr<State> state_;
};

} // namespace vantle
