#include "SerialQueue.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace vantle {

struct SerialQueue::State {
    std::string label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    bool closing = false;
    std::thread::id threadId;
};

SerialQueue::SerialQueue(std::string label) : state_(std::make_shared<State>()) {
    state_->label = std::move(label);
    std::thread thread([state = state_] { run(state); });
    {
        std::lock_guard lock(state_->mutex);
        state_->threadId = thread.get_id();
    }
    // Thread names are limited to 15 bytes; the end of a reverse-DNS label
    // is the part that tells queues apart.
    std::string name = state_->label.size() > 15 ? state_->label.substr(state_->label.size() - 15)
                                                 : state_->label;
    if (!name.empty()) ::pthread_setname_np(thread.native_handle(), name.c_str());
    thread.detach();
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(state_->mutex);
        state_->closing = true;
    }
    state_->wake.notify_all();
}

const std::string& SerialQueue::label() const {
    return state_->label;
}

void SerialQueue::async(Task task) {
    if (!task) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->tasks.push_back(std::move(task));
    }
    state_->wake.notify_all();
}

void SerialQueue::sync(const Task& task) {
    if (!task) return;
    if (isCurrent()) {
        task();
        return;
    }
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        std::exception_ptr failure;
    };
    auto done = std::make_shared<Done>();
    async([&task, done] {
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(done->mutex);
        done->failure = failure;
        done->done = true;
        done->cv.notify_all();
    });
    std::unique_lock lock(done->mutex);
    done->cv.wait(lock, [&] { return done->done; });
    // What the task threw is the caller's to see, as if it had run here.
    if (done->failure) std::rethrow_exception(done->failure);
}

bool SerialQueue::isCurrent() const {
    std::lock_guard lock(state_->mutex);
    return state_->threadId == std::this_thread::get_id();
}

void SerialQueue::run(const std::shared_ptr<State>& state) {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return !state->tasks.empty() || state->closing; });
            if (state->tasks.empty()) return;
            task = std::move(state->tasks.front());
            state->tasks.pop_front();
        }
        try {
            task();
        } catch (...) {
            // A task that throws must not take the queue's thread down with
            // it; whoever needs its failure catches it inside the task.
        }
        // Destroyed here, on the queue's thread, so that what the task held
        // goes away before the next one starts.
        task = nullptr;
    }
}

} // namespace vantle
