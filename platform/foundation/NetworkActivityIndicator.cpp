/*
 * Keeps an enabled flag and a request count behind one mutex and works out visibility from both
 * whenever it is asked.
 */
#include "NetworkActivityIndicator.h"

namespace vantle {

NetworkActivityIndicatorManager& NetworkActivityIndicatorManager::sharedManager() {
    static NetworkActivityIndicatorManager manager;
    return manager;
}

bool NetworkActivityIndicatorManager::isEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void NetworkActivityIndicatorManager::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    // The count is left alone, so requests begun while disabled show as soon as the flag is
    // enabled.
    enabled_ = enabled;
}

void NetworkActivityIndicatorManager::incrementActivityCount() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void NetworkActivityIndicatorManager::decrementActivityCount() {
    std::lock_guard lock(mutex_);
    // A surplus decrement is dropped, not owed: from 0, a decrement and then an increment give 1.
    if (count_ > 0) --count_;
}

int NetworkActivityIndicatorManager::activityCount() const {
    std::lock_guard lock(mutex_);
    return count_;
}

bool NetworkActivityIndicatorManager::isNetworkActivityIndicatorVisible() const {
    std::lock_guard lock(mutex_);
    return enabled_ && count_ > 0;
}

} // namespace vantle
