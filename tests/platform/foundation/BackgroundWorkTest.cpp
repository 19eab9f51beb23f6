/*
 * Checks two ways to learn that background work is over: BackgroundTasks waits until its open
 * identifiers have ended, and DispatchGroup runs a block on a queue once its leaves match its
 * enters. Promises and futures, not sleeps, carry the order between threads.
 */
#include <BackgroundTasks.h>
#include <DispatchGroup.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace vantle {
namespace {

TEST(BackgroundTasks, IdentifiersAreNeverReusedAndASecondEndChangesNothing) {
    BackgroundTasks tasks;
    const BackgroundTaskIdentifier first = tasks.begin("first");
    tasks.end(first);
    const BackgroundTaskIdentifier second = tasks.begin("second");
    EXPECT_NE(first, kInvalidBackgroundTask);
    EXPECT_NE(second, first);

    // A late second end of the first task must not end the one now open.
    tasks.end(first);
    tasks.end(kInvalidBackgroundTask);
    EXPECT_TRUE(tasks.isOpen(second));
    EXPECT_EQ(tasks.openCount(), 1u);
    tasks.end(second);
    tasks.end(second);
    EXPECT_EQ(tasks.openCount(), 0u);
}

TEST(BackgroundTasks, WaitingEndsWhenTheLastTaskEndsOrTheLimitHasPassed) {
    BackgroundTasks tasks;
    // With nothing open the wait succeeds even with no time allowed; two lines on, the same call
    // fails because tasks are open.
    EXPECT_TRUE(tasks.waitForOpenTasks(std::chrono::milliseconds(0)));

    const BackgroundTaskIdentifier a = tasks.begin();
    const BackgroundTaskIdentifier b = tasks.begin();
    EXPECT_FALSE(tasks.waitForOpenTasks(std::chrono::milliseconds(0)));

    // Set just before the wait begins, so the tasks are not ended until the waiter's thread is
    // running.
    std::promise<void> waiting;
    auto waiter = std::async(std::launch::async, [&] {
        waiting.set_value();
        return tasks.waitForOpenTasks();
    });
    waiting.get_future().wait();
    std::thread([&] {
        tasks.end(a);
        tasks.end(b);
    }).join();
    EXPECT_TRUE(waiter.get());
}

TEST(DispatchGroup, NotifyRunsOnceAfterTheLastLeave) {
    OperationQueue queue("test.group");
    DispatchGroup group;
    constexpr int kPieces = 64;
    std::atomic<int> done{0};
    std::atomic<int> notified{0};
    std::promise<int> seen;

    // All enters come before notify and the first operation. Entering piece by piece could let the
    // count touch zero early and run the block too soon.
    for (int i = 0; i < kPieces; ++i)
        group.enter();
    group.notify(queue, [&] {
        ++notified;
        seen.set_value(done.load());
    });
    for (int i = 0; i < kPieces; ++i)
        queue.addOperation([&] {
            // Counted before leaving, so the block sees all 64. Were the block to run twice,
            // set_value would throw.
            ++done;
            group.leave();
        });
    EXPECT_EQ(seen.get_future().get(), kPieces);
    queue.waitUntilAllOperationsAreFinished();
    // Extra leaves neither run the block again nor let the count go negative.
    group.leave();
    group.leave();
    EXPECT_EQ(notified.load(), 1);
    group.enter();
    // One enter must make the group busy again. Had the extra leaves pushed the count below zero,
    // this wait would succeed.
    EXPECT_FALSE(group.waitFor(std::chrono::milliseconds(0)));
    group.leave();
    EXPECT_TRUE(group.waitFor(std::chrono::milliseconds(0)));
}

TEST(DispatchGroup, NotifyWithNothingOutRunsAtOnceOnTheQueue) {
    DispatchGroup group;
    std::promise<std::thread::id> ran;
    group.notify(globalQueue(), [&] { ran.set_value(std::this_thread::get_id()); });
    // A different thread shows that notify hands the block to the queue and doesn't call it in
    // place.
    EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());
    group.wait();
}

} // namespace
} // namespace vantle
