#pragma once
// A count of pieces of work that are still out, for waiting on a set of
// asynchronous calls: each piece enters before it starts and leaves when it
// is done. Blocks handed to notify() are queued once the count is back at
// zero, so nothing has to hold a worker thread while it waits.
//
// globalQueue() is the process's concurrent queue of default priority, for
// background work that has no queue of its own.

#include "OperationQueue.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace vantle {

class DispatchGroup {
public:
    DispatchGroup() = default;
    DispatchGroup(const DispatchGroup&) = delete;
    DispatchGroup& operator=(const DispatchGroup&) = delete;

    void enter();
    // A leave without its enter is ignored: the count never goes below zero.
    void leave();

    // Blocks until every piece has left.
    void wait();
    // The same within a limit; false when pieces were still out.
    bool waitFor(std::chrono::milliseconds limit);

    // Adds the block to the queue when every piece has left (at once when
    // none is out). The queue must live until then.
    void notify(OperationQueue& queue, std::function<void()> block);

private:
    std::mutex mutex_;
    std::condition_variable empty_;
    long outstanding_ = 0;
    std::vector<std::pair<OperationQueue*, std::function<void()>>> waiting_;
};

// The concurrent queue of default priority.
OperationQueue& globalQueue();

} // namespace vantle
