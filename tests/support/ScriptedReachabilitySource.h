#pragma once
// Routes a test sets by hand, for a reachability monitor: each change wakes
// the notifier, and set() returns once the notifier has read it (and run
// any handler). Header only: a test that uses it links the network layer.

#include <Reachability.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace vantle::test {

class ScriptedReachabilitySource : public ReachabilitySource {
public:
    std::vector<std::string> defaultRouteInterfaces() override {
        std::lock_guard lock(mutex_);
        return routes_;
    }
    void waitForChange(std::chrono::milliseconds timeout) override {
        std::unique_lock lock(mutex_);
        consumed_ = generation_;
        changed_.notify_all();
        changed_.wait_for(lock, timeout, [&] { return generation_ != consumed_ || interrupted_; });
    }
    void interrupt() override {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
        changed_.notify_all();
    }
    // With awaitNotifier, returns once a running notifier has read the change.
    void set(std::vector<std::string> routes, bool awaitNotifier = true) {
        std::unique_lock lock(mutex_);
        routes_ = std::move(routes);
        const int mine = ++generation_;
        changed_.notify_all();
        if (awaitNotifier) {
            ASSERT_TRUE(changed_.wait_for(lock, std::chrono::seconds(10),
                                          [&] { return consumed_ >= mine; }));
        }
    }
    // Returns once the notifier has taken its first reading.
    void awaitStart() {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(changed_.wait_for(lock, std::chrono::seconds(10), [&] { return consumed_ >= 0; }));
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> routes_;
    int generation_ = 0;
    int consumed_ = -1;
    bool interrupted_ = false;
};

} // namespace vantle::test
