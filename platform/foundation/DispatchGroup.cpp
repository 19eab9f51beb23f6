#include "DispatchGroup.h"

namespace vantle {

void DispatchGroup::enter() {
    std::lock_guard lock(mutex_);
    ++outstanding_;
}

void DispatchGroup::leave() {
    std::vector<std::pair<OperationQueue*, std::function<void()>>> ready;
    {
        std::lock_guard lock(mutex_);
        if (outstanding_ == 0) return;
        if (--outstanding_ > 0) return;
        ready.swap(waiting_);
        empty_.notify_all();
    }
    for (auto& [queue, block] : ready)
        queue->addOperation(std::move(block));
}

void DispatchGroup::wait() {
    std::unique_lock lock(mutex_);
    empty_.wait(lock, [&] { return outstanding_ == 0; });
}

bool DispatchGroup::waitFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return empty_.wait_for(lock, limit, [&] { return outstanding_ == 0; });
}

void DispatchGroup::notify(OperationQueue& queue, std::function<void()> block) {
    {
        std::lock_guard lock(mutex_);
        if (outstanding_ > 0) {
            waiting_.emplace_back(&queue, std::move(block));
            return;
        }
    }
    queue.addOperation(std::move(block));
}

OperationQueue& globalQueue() {
    static OperationQueue queue("com.vantle.global.default");
    return queue;
}

} // namespace vantle
