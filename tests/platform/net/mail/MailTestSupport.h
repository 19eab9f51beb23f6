#pragma once
// What the mail tests share: a callback queue the test drains itself, and
// ways to run an operation to its completion and count how often it came.

#include "IMAPSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vantle::test {

// A callback queue whose tasks run on the test's thread when it drains them.
class CallbackInbox {
public:
    CallbackQueue queue() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            wake_.notify_all();
        };
    }

    // Runs tasks as they come until `done` holds; false when it did not
    // within the limit (a hang guard only: nothing waits for it to pass).
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                if (!wake_.wait_until(lock, deadline, [&] { return !tasks_.empty(); })) return false;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
        return true;
    }

    // Runs whatever has been posted already.
    void drain() {
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex_);
                if (tasks_.empty()) return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
};

template <class T>
struct Outcome {
    MaybeError error;
    T value{};
    int calls = 0;
    std::thread::id thread;
};

struct Nothing {};

// Starts an operation and records its completions.
template <class T, class Operation>
std::shared_ptr<Outcome<T>> startRecording(const std::shared_ptr<Operation>& operation) {
    auto outcome = std::make_shared<Outcome<T>>();
    if constexpr (std::is_same_v<T, Nothing>) {
        operation->start([outcome](const MaybeError& error) {
            outcome->error = error;
            ++outcome->calls;
            outcome->thread = std::this_thread::get_id();
        });
    } else {
        operation->start([outcome](const MaybeError& error, T value) {
            outcome->error = error;
            outcome->value = std::move(value);
            ++outcome->calls;
            outcome->thread = std::this_thread::get_id();
        });
    }
    return outcome;
}

// Starts an operation and runs the inbox until it completed.
template <class T, class Operation>
Outcome<T> complete(CallbackInbox& inbox, const std::shared_ptr<Operation>& operation) {
    auto outcome = startRecording<T>(operation);
    EXPECT_TRUE(inbox.runUntil([&] { return outcome->calls > 0; })) << "no completion";
    return *outcome;
}

} // namespace vantle::test
