#pragma once
// Operations run on worker threads, at most a given number at once, started
// in the order they were added.
//
// An operation's main() is its work. cancel() is virtual: the standard one
// marks the operation cancelled, so that one still waiting never runs its
// main() and one running may stop early by asking isCancelled(); an
// operation may instead cancel what it is doing in its own way.
//
// Dropping the queue neither stops nor waits for its operations: the
// workers keep what is queued and run it to the end, so the thread that
// drops a queue (the main thread, usually) never waits on a slow operation.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantle {

class OperationQueue;

class Operation {
public:
    Operation();
    virtual ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    virtual void main() = 0;
    virtual void cancel();

    bool isCancelled() const;
    bool isExecuting() const;
    bool isFinished() const;
    // Blocks until the operation has finished (run, or skipped as cancelled).
    void waitUntilFinished() const;

private:
    friend class OperationQueue;
    struct State;
    std::shared_ptr<State> state_;
};

// An operation made of a function.
class BlockOperation final : public Operation {
public:
    explicit BlockOperation(std::function<void()> block) : block_(std::move(block)) {}
    void main() override {
        if (block_) block_();
    }

private:
    std::function<void()> block_;
};

class OperationQueue {
public:
    explicit OperationQueue(std::string name = {});
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    const std::string& name() const;

    // At most this many operations run at once (at least 1; the default is
    // the number of processors).
    void setMaxConcurrentOperationCount(int count);
    int maxConcurrentOperationCount() const;

    // A suspended queue starts nothing new; what runs goes on.
    void setSuspended(bool suspended);
    bool isSuspended() const;

    void addOperation(std::shared_ptr<Operation> operation);
    void addOperation(std::function<void()> block);

    // cancel() on every operation that has not finished, waiting or running.
    void cancelAllOperations();

    // The operations that have not finished, in the order they were added.
    std::vector<std::shared_ptr<Operation>> operations() const;
    std::size_t operationCount() const;

    // Blocks until every operation added so far has finished.
    void waitUntilAllOperationsAreFinished() const;

private:
    struct State;
    static void startWorkers(const std::shared_ptr<State>& state);
    static void runWorker(const std::shared_ptr<State>& state);
    static std::shared_ptr<Operation> nextOperation(State& state);
    static void runOne(Operation& operation);

    std::shared_ptr<State> state_;
};

} // namespace vantle
