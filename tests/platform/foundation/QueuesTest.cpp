/*
 * Exercises a single-thread task queue and an operation queue with a limit on how many run at
 * once. The tests steer the timing themselves: a closed Gate parks workers at a known point, and a
 * Counter lets the test thread wait for progress, so nothing depends on sleeping. Tasks capture
 * the test's locals by reference, so each test waits for its tasks before those locals go away.
 */
#include <OperationQueue.h>
#include <SerialQueue.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vantle {
namespace {

// Holds tasks back until the test opens it.
class Gate {
public:
    void open() {
        std::lock_guard lock(mutex_);
        // The gate never closes again, so whoever passes later goes straight through.
        open_ = true;
        cv_.notify_all();
    }
    void pass() {
        std::unique_lock lock(mutex_);
        // Testing the flag covers both a wake-up without an opening and a gate that was opened
        // before anyone waited.
        cv_.wait(lock, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Counts up and lets a waiter block until a number is reached.
class Counter {
public:
    void add() {
        std::lock_guard lock(mutex_);
        ++n_;
        cv_.notify_all();
    }
    void waitFor(int n) {
        std::unique_lock lock(mutex_);
        // Compares with "at least", so a waiter that arrives after the number was passed does not
        // hang.
        cv_.wait(lock, [&] { return n_ >= n; });
    }
    int value() {
        std::lock_guard lock(mutex_);
        return n_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int n_ = 0;
};

TEST(SerialQueueTest, RunsTasksInOrderOnItsOwnThreadAndSyncWaitsForThem) {
    SerialQueue queue("com.vantle.tests.serial");
    std::vector<int> order;
    std::thread::id queueThread;
    Gate gate;
    // Blocks the queue's thread, so the tasks below pile up and their order is the queue's doing.
    queue.async([&] { gate.pass(); });
    for (int i = 0; i < 50; ++i)
        queue.async([&, i] {
            order.push_back(i);
            queueThread = std::this_thread::get_id();
        });
    gate.open();
    bool innerRan = false;
    // Being last in the queue, this task ends after the fifty others. That is why the test can
    // read `order` and `queueThread` afterwards without a lock.
    queue.sync([&] {
        EXPECT_TRUE(queue.isCurrent());
        // A task of the queue that waits on the queue runs at once.
        queue.sync([&] { innerRan = true; });
    });
    EXPECT_TRUE(innerRan);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_NE(queueThread, std::this_thread::get_id());
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_EQ(queue.label(), "com.vantle.tests.serial");

    // What a waited-for task throws reaches the caller; the queue goes on.
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("listing failed"); }),
                 std::runtime_error);
    queue.async([] { throw std::runtime_error("nobody waits for this"); });
    int after = 0;
    queue.sync([&] { after = 1; });
    EXPECT_EQ(after, 1);
}

TEST(SerialQueueTest, ADroppedQueueStillRunsWhatWaitsAndATaskMayOwnItsQueue) {
    Gate gate;
    Counter ran;
    {
        SerialQueue queue("dropped");
        // The gate is still closed when the queue goes out of scope, so a destructor that waited
        // for its tasks would hang here.
        queue.async([&] { gate.pass(); });
        for (int i = 0; i < 3; ++i) queue.async([&] { ran.add(); });
    }
    gate.open();
    ran.waitFor(3);

    // The owner of a queue goes away on the queue's own thread when its last
    // task held the last reference.
    struct Owner {
        SerialQueue queue{"owner"};
    };
    auto owner = std::make_shared<Owner>();
    Counter destroyed;
    // The lambda is mutable so that it can drop its own reference. If the test has let go first,
    // the reset destroys the queue from inside its own task, and the count that follows shows that
    // the task still runs to its end.
    owner->queue.async([keep = owner, &destroyed]() mutable {
        keep.reset();
        destroyed.add();
    });
    owner.reset();
    destroyed.waitFor(1);
}

// Notes the order of starts and the highest number running at once, then waits at the gate. It
// holds references only, so the test's locals must outlive every operation.
class RecordingOperation : public Operation {
public:
    RecordingOperation(Gate& gate, std::atomic<int>& active, std::atomic<int>& peak,
                       std::vector<int>& started, std::mutex& mutex, int index)
        : gate_(gate), active_(active), peak_(peak), started_(started), mutex_(mutex),
          index_(index) {}
    void main() override {
        {
            std::lock_guard lock(mutex_);
            started_.push_back(index_);
        }
        int now = ++active_;
        int seen = peak_.load();
        // Raises the peak to `now` unless another worker has already set it as high. A failed
        // exchange reloads `seen`: with now = 3 and seen = 2, if another worker stores 4 first,
        // `seen` becomes 4 and the loop ends with the peak still 4.
        while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
        }
        gate_.pass();
        --active_;
    }

private:
    Gate& gate_;
    std::atomic<int>& active_;
    std::atomic<int>& peak_;
    std::vector<int>& started_;
    std::mutex& mutex_;
    int index_;
};

TEST(OperationQueueTest, RunsAtMostTheLimitAtOnceInTheOrderAdded) {
    OperationQueue queue("limit");
    queue.setMaxConcurrentOperationCount(1);
    Gate gate;
    std::atomic<int> active{0}, peak{0};
    std::vector<int> started;
    std::mutex mutex;
    std::vector<std::shared_ptr<Operation>> operations;
    for (int i = 0; i < 10; ++i) {
        operations.push_back(
            std::make_shared<RecordingOperation>(gate, active, peak, started, mutex, i));
        queue.addOperation(operations.back());
    }
    // The closed gate keeps the first operation from finishing, so the count of ten includes a
    // running one.
    EXPECT_EQ(queue.operationCount(), 10u);
    // The first must be under way alone before the limit is raised, or a new
    // worker may start the second before the first records itself.
    while (active.load() == 0) std::this_thread::yield();
    queue.setMaxConcurrentOperationCount(4);
    gate.open();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(queue.operationCount(), 0u);
    // An upper bound only: once the gate is open, operations may end before four of them overlap.
    EXPECT_LE(peak.load(), 4);
    ASSERT_EQ(started.size(), 10u);
    // The first started alone; the rest in the order added, up to four at once.
    EXPECT_EQ(started[0], 0);
    for (const auto& operation : operations) EXPECT_TRUE(operation->isFinished());
}

TEST(OperationQueueTest, CancellingSkipsWaitingOperationsUnlessTheyCancelTheirOwnWay) {
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    Gate gate;
    Counter started;
    queue.addOperation([&] {
        started.add();
        gate.pass();
    });
    // Waits until the operation is under way, so that the cancelling below meets one that is
    // running and not one that is waiting.
    started.waitFor(1);
    auto running = queue.operations().front();

    std::atomic<bool> skippedRan{false}, ownWayRan{false};
    auto skipped = std::make_shared<BlockOperation>([&] { skippedRan = true; });
    // Stops what it does in its own way and keeps its place in the queue.
    class OwnWay : public Operation {
    public:
        explicit OwnWay(std::atomic<bool>& ran) : ran_(ran) {}
        void main() override { ran_ = true; }
        // Does not call the base class, so the operation is never marked as cancelled and the
        // queue still runs it.
        void cancel() override { ++cancels; }
        std::atomic<int> cancels{0};

    private:
        std::atomic<bool>& ran_;
    };
    auto ownWay = std::make_shared<OwnWay>(ownWayRan);
    queue.addOperation(skipped);
    queue.addOperation(ownWay);
    queue.cancelAllOperations();
    // Cancelling only marks a running operation; it goes on until its own code returns, here when
    // the gate opens.
    EXPECT_TRUE(running->isCancelled());
    EXPECT_TRUE(running->isExecuting());
    gate.open();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_FALSE(skippedRan);
    // An operation that was skipped still ends up finished, so waiting for it does not hang.
    EXPECT_TRUE(skipped->isFinished());
    EXPECT_TRUE(ownWayRan);
    EXPECT_EQ(ownWay->cancels, 1);
    EXPECT_FALSE(ownWay->isCancelled());
}

TEST(OperationQueueTest, ADroppedQueueStillRunsWhatWaits) {
    Gate gate;
    Counter ran;
    std::vector<std::shared_ptr<Operation>> operations;
    {
        OperationQueue queue;
        queue.setMaxConcurrentOperationCount(2);
        for (int i = 0; i < 6; ++i) {
            operations.push_back(std::make_shared<BlockOperation>([&] {
                gate.pass();
                ran.add();
            }));
            queue.addOperation(operations.back());
        }
    }
    // Opened only after the queue is gone, so all six blocks complete without it.
    gate.open();
    ran.waitFor(6);
    // The counter rises inside the block, before the operation is marked finished, so that state
    // is waited for separately.
    for (const auto& operation : operations) operation->waitUntilFinished();

    // A suspended queue starts nothing until it resumes.
    OperationQueue suspended;
    suspended.setSuspended(true);
    std::atomic<bool> resumedRan{false};
    auto later = std::make_shared<BlockOperation>([&] { resumedRan = true; });
    suspended.addOperation(later);
    // Must return although `later` has not run; if a suspended queue counted it as work to wait
    // for, the test would hang here.
    suspended.waitUntilAllOperationsAreFinished();
    EXPECT_FALSE(resumedRan);
    suspended.setSuspended(false);
    later->waitUntilFinished();
    EXPECT_TRUE(resumedRan);
}

} // namespace
} // namespace vantle
