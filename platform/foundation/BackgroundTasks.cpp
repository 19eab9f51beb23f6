#include "BackgroundTasks.h"

#include <algorithm>

namespace vantle {

BackgroundTasks& BackgroundTasks::shared() {
    static BackgroundTasks registry;
    return registry;
}

BackgroundTaskIdentifier BackgroundTasks::begin(const std::string&) {
    std::lock_guard lock(mutex_);
    const BackgroundTaskIdentifier identifier = ++last_;
    open_.insert(identifier);
    return identifier;
}

void BackgroundTasks::end(BackgroundTaskIdentifier identifier) {
    std::lock_guard lock(mutex_);
    if (open_.erase(identifier) > 0 && open_.empty()) allEnded_.notify_all();
}

bool BackgroundTasks::isOpen(BackgroundTaskIdentifier identifier) const {
    std::lock_guard lock(mutex_);
    return open_.count(identifier) > 0;
}

std::size_t BackgroundTasks::openCount() const {
    std::lock_guard lock(mutex_);
    return open_.size();
}

bool BackgroundTasks::waitForOpenTasks(std::chrono::milliseconds limit) {
    limit =
        std::clamp<std::chrono::milliseconds>(limit, std::chrono::milliseconds(0), kMaximumWait);
    std::unique_lock lock(mutex_);
    return allEnded_.wait_for(lock, limit, [&] { return open_.empty(); });
}

} // namespace vantle
