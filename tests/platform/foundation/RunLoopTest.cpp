/*
 * Checks the order and timing of tasks on a run loop. The fixture's loop runs on a virtual clock
 * that moves as the loop runs, so seconds of delay cost no real time and times can be compared
 * exactly. Only the last test uses the system clock.
 */
#include <RunLoop.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vantle {
namespace {

using namespace std::chrono_literals;

class RunLoopTest : public ::testing::Test {
protected:
    // Must be declared before the loop, which is constructed from it.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    RunLoop loop{clock};
    std::vector<std::string> log;
};

TEST_F(RunLoopTest, DelayedTasksRunInDueOrderAsTheClockAdvances) {
    loop.postAfter(500ms, [&] { log.push_back("0.5s"); });
    loop.postAfter(100ms, [&] { log.push_back("0.1s"); });
    loop.post([&] { log.push_back("now"); });
    loop.postAfter(100ms, [&] { log.push_back("0.1s second"); });
    // The clock has not moved, so only the task without a delay is due.
    EXPECT_EQ(loop.runUntilIdle(), 1u);
    loop.runFor(200ms);
    // Tasks due at the same moment run in the order they were posted.
    EXPECT_EQ(log, (std::vector<std::string>{"now", "0.1s", "0.1s second"}));
    // The clock goes the full 200ms, although the last task was due at 100ms.
    EXPECT_EQ(clock->now().time_since_epoch(), std::chrono::nanoseconds(200ms));
    loop.runFor(1s);
    EXPECT_EQ(log.back(), "0.5s");
}

TEST_F(RunLoopTest, CancelledTasksNeverRun) {
    RunLoop::TaskHandle handle = loop.postAfter(1s, [&] { log.push_back("cancelled"); });
    loop.postAfter(2s, [&] { log.push_back("kept"); });
    EXPECT_TRUE(handle.isActive());
    handle.cancel();
    // Cancelling twice is allowed and changes nothing.
    handle.cancel();
    EXPECT_FALSE(handle.isActive());
    loop.runFor(3s);
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
}

TEST_F(RunLoopTest, RepeatingTimerFiresEveryIntervalUntilCancelled) {
    int fired = 0;
    RunLoop::TaskHandle timer = loop.scheduleTimer(100ms, true, [&] { ++fired; });
    loop.runFor(350ms);
    // Fires at 100, 200 and 300ms; the next would be at 400.
    EXPECT_EQ(fired, 3);
    timer.cancel();
    loop.runFor(1s);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST_F(RunLoopTest, TasksPostedFromTasksAndOtherThreadsRun) {
    loop.post([&] {
        log.push_back("outer");
        loop.post([&] { log.push_back("inner"); });
        // Ends run() below, after the tasks without a delay have had their turn.
        loop.postAfter(10ms, [&] { loop.stop(); });
    });
    std::thread other([&] { loop.post([&] { log.push_back("thread"); }); });
    other.join();
    loop.run();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "outer");
}

TEST_F(RunLoopTest, TellsWhenItsNextLiveTaskIsDueAndWakesItsWaiter) {
    EXPECT_FALSE(loop.nextTaskTime());
    int wakes = 0;
    loop.setWakeHandler([&] { ++wakes; });
    RunLoop::TaskHandle early = loop.postAfter(100ms, [] {});
    loop.postAfter(300ms, [] {});
    // Each post wakes the waiter, even the second, which does not change the next due time.
    EXPECT_EQ(wakes, 2);
    EXPECT_EQ(loop.nextTaskTime(), clock->now() + 100ms);
    early.cancel();
    // The cancelled task no longer counts.
    EXPECT_EQ(loop.nextTaskTime(), clock->now() + 300ms);
    loop.setWakeHandler({});
    loop.post([] {});
    EXPECT_EQ(wakes, 2);
    EXPECT_EQ(loop.nextTaskTime(), clock->now());
}

TEST(RunLoopSystemClock, RunForWaitsForRealDelays) {
    RunLoop loop(Clock::system());
    bool ran = false;
    loop.postAfter(5ms, [&] { ran = true; });
    loop.runFor(200ms);
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace vantle
