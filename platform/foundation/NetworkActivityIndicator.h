#pragma once
// The network-activity flag: while enabled, requests in flight count up
// and down, and the flag shows while any is in flight. Nothing draws it
// here; it is the state a status bar would show.

#include <mutex>

namespace vantle {

class NetworkActivityIndicatorManager {
public:
    static NetworkActivityIndicatorManager& sharedManager();

    bool isEnabled() const;
    void setEnabled(bool enabled);
    void incrementActivityCount();
    void decrementActivityCount(); // never below zero
    int activityCount() const;
    bool isNetworkActivityIndicatorVisible() const;

private:
    NetworkActivityIndicatorManager() = default;
    mutable std::mutex mutex_;
    bool enabled_ = false;
    int count_ = 0;
};

} // namespace vantle
