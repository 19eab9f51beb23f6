/*
 * Runs queued operations on detached threads that are started on demand. Adding an operation,
 * changing the limit or resuming calls startWorkers; each worker then alternates between
 * nextOperation and runOne and ends when it may start nothing more. The workers share ownership of
 * the queue's state, so it outlives the queue object. The queue's mutex guards its lists and
 * worker count, each operation's own mutex guards its flags, and main() runs with neither held.
 */
#include "OperationQueue.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vantle {

struct Operation::State {
    mutable std::mutex mutex;
    mutable std::condition_variable finishedChanged;
    bool cancelled = false;
    bool executing = false;
    bool finished = false;
};

Operation::Operation() : state_(std::make_shared<State>()) {}
Operation::~Operation() = default;

void Operation::cancel() {
    std::lock_guard lock(state_->mutex);
    state_->cancelled = true;
}

bool Operation::isCancelled() const {
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

bool Operation::isExecuting() const {
    std::lock_guard lock(state_->mutex);
    return state_->executing;
}

bool Operation::isFinished() const {
    std::lock_guard lock(state_->mutex);
    return state_->finished;
}

void Operation::waitUntilFinished() const {
    std::unique_lock lock(state_->mutex);
    // Returns at once if the flag is already set. Only runOne sets it, so an operation that was
    // never added to a queue would block here for good.
    state_->finishedChanged.wait(lock, [&] { return state_->finished; });
}

struct OperationQueue::State {
    std::string name;
    mutable std::mutex mutex;
    mutable std::condition_variable allFinished;
    std::deque<std::shared_ptr<Operation>> waiting;
    std::vector<std::shared_ptr<Operation>> running;
    int maxConcurrent = 1;
    // Threads started and not yet told to end by nextOperation. It can exceed running.size(),
    // since a worker between two operations still counts.
    int workers = 0;
    bool suspended = false;
};

namespace {

int defaultConcurrency() {
    unsigned n = std::thread::hardware_concurrency();
    // The library returns 0 when it cannot tell the number of processors.
    return n == 0 ? 1 : static_cast<int>(n);
}

} // namespace

std::shared_ptr<Operation> OperationQueue::nextOperation(State& state) {
    std::lock_guard lock(state.mutex);
    if (state.waiting.empty() || state.suspended ||
        static_cast<int>(state.running.size()) >= state.maxConcurrent) {
        // The decision to end and the lower count share one locked step with the check. An
        // addOperation therefore either queues its work before the check or sees the reduced count
        // and starts a thread; otherwise work could wait with no worker left.
        --state.workers;
        state.allFinished.notify_all();
        return nullptr;
    }
    std::shared_ptr<Operation> operation = std::move(state.waiting.front());
    state.waiting.pop_front();
    // The move from waiting to running happens under one lock, so operations() and the waiters
    // never find the operation in neither list.
    state.running.push_back(operation);
    return operation;
}

void OperationQueue::runWorker(const std::shared_ptr<State>& state) {
    while (std::shared_ptr<Operation> operation = nextOperation(*state)) {
        runOne(*operation);
        std::lock_guard lock(state->mutex);
        auto& running = state->running;
        running.erase(std::remove(running.begin(), running.end(), operation), running.end());
        state->allFinished.notify_all();
    }
}

// Called with the queue's lock held.
void OperationQueue::startWorkers(const std::shared_ptr<State>& state) {
    if (state->suspended) return;
    // With a limit of 4, 1 running and 2 waiting, wanted is 3; if one worker exists, two more are
    // started.
    const int wanted = std::min<int>(
        state->maxConcurrent, static_cast<int>(state->running.size() + state->waiting.size()));
    while (state->workers < wanted) {
        ++state->workers;
        // The thread gets its own reference to the state. The caller still holds the queue's lock,
        // so the new worker blocks in nextOperation until the caller lets go.
        std::thread worker([state] { runWorker(state); });
        if (!state->name.empty()) {
            // Linux allows 16 bytes for a thread name including the terminator, and a longer one
            // is refused rather than cut.
            std::string name = state->name.substr(0, 15);
            ::pthread_setname_np(worker.native_handle(), name.c_str());
        }
        // Comes after the naming, because a detached std::thread no longer gives access to the
        // handle.
        worker.detach();
    }
}

void OperationQueue::runOne(Operation& operation) {
    Operation::State& state = *operation.state_;
    bool run = false;
    {
        std::lock_guard lock(state.mutex);
        // Decided under the operation's lock: a cancel before this point skips main(), a later one
        // only sets the flag for main() to ask about.
        run = !state.cancelled;
        state.executing = run;
    }
    if (run) {
        try {
            operation.main();
        } catch (...) {
            // An operation's failure is its own to report; the worker must
            // survive it to run the others.
        }
    }
    std::lock_guard lock(state.mutex);
    state.executing = false;
    // Set for skipped and throwing operations too, so waitUntilFinished wakes in those cases as
    // well.
    state.finished = true;
    state.finishedChanged.notify_all();
}

OperationQueue::OperationQueue(std::string name) : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
    state_->maxConcurrent = defaultConcurrency();
}

// The workers hold the state; they finish what waits and end by themselves.
OperationQueue::~OperationQueue() = default;

const std::string& OperationQueue::name() const {
    return state_->name;
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
    std::lock_guard lock(state_->mutex);
    // Lowering the limit stops nothing that runs; surplus workers end as they finish. Going from 4
    // to 2 with four running, the first two to finish find 3 and then 2 still running and end,
    // while the third finds 1 and carries on.
    state_->maxConcurrent = std::max(1, count);
    startWorkers(state_);
}

int OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->maxConcurrent;
}

void OperationQueue::setSuspended(bool suspended) {
    std::lock_guard lock(state_->mutex);
    state_->suspended = suspended;
    // Matters when resuming; while suspended, startWorkers returns at once.
    startWorkers(state_);
}

bool OperationQueue::isSuspended() const {
    std::lock_guard lock(state_->mutex);
    return state_->suspended;
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
    if (!operation) return;
    std::lock_guard lock(state_->mutex);
    state_->waiting.push_back(std::move(operation));
    startWorkers(state_);
}

void OperationQueue::addOperation(std::function<void()> block) {
    addOperation(std::make_shared<BlockOperation>(std::move(block)));
}

void OperationQueue::cancelAllOperations() {
    // cancel() may do real work (stop a transfer), so it runs outside the lock.
    for (const std::shared_ptr<Operation>& operation : operations()) operation->cancel();
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::shared_ptr<Operation>> all(state_->running.begin(), state_->running.end());
    all.insert(all.end(), state_->waiting.begin(), state_->waiting.end());
    return all;
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->running.size() + state_->waiting.size();
}

void OperationQueue::waitUntilAllOperationsAreFinished() const {
    std::unique_lock lock(state_->mutex);
    state_->allFinished.wait(lock, [&] {
        // A suspended queue counts as done once nothing runs, even with operations waiting. The
        // lists are read live, so work added during the wait is waited for too.
        return state_->running.empty() && (state_->waiting.empty() || state_->suspended);
    });
}

} // namespace vantle
