/*
 * Checks that the personalization manager shares the delegate's word lists, and that quitting
 * expires tasks with a handler but waits for a worker's task to end.
 */
#include "AppTestSupport.h"

#include <BackgroundTasks.h>
#include <PersonalizationManager.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vantle::test {
namespace {

TEST_F(AppTest, PersonalizationImportsIntoTheAppDelegatesWordLists) {
    keyboardIsSetUp(true, true);
    host.launch();
    EXPECT_EQ(PersonalizationManager::sharedManager().dictionaryManager(),
              delegate().dictionaryManager());
    EXPECT_TRUE(delegate().dictionaryManager());
}

TEST_F(AppTest, QuittingTellsTheTasksThatCanBeToldAndWaitsForTheOthers) {
    keyboardIsSetUp(true, true);
    host.launch();
    UIBackgroundTaskIdentifier told = UIBackgroundTaskInvalid;
    int expirations = 0;
    // Captures told by reference, because the identifier is known only after this call returns.
    told = app().beginBackgroundTaskWithExpirationHandler([&] {
        ++expirations;
        app().endBackgroundTask(told);
    });
    const BackgroundTaskIdentifier work = BackgroundTasks::shared().begin("a worker's");

    // The worker ends its task once the app is waiting for it, not before.
    std::mutex mutex;
    std::condition_variable changed;
    bool waiting = false;
    // The count is 1, not 2: the task with a handler has ended by then, leaving the worker's.
    setLogSink([&](LogLevel, std::string_view, std::string_view message) {
        if (message.find("Waiting for 1 background tasks") == std::string_view::npos) return;
        std::lock_guard lock(mutex);
        waiting = true;
        changed.notify_all();
    });
    std::thread worker([&] {
        std::unique_lock lock(mutex);
        // The time limit lets the worker end its task even if the message never comes, so the test
        // fails on waiting and doesn't hang.
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return waiting; });
        BackgroundTasks::shared().end(work);
    });
    EXPECT_TRUE(host.quit());
    worker.join();
    EXPECT_EQ(expirations, 1);
    EXPECT_TRUE(waiting);
    EXPECT_EQ(BackgroundTasks::shared().openCount(), 0u);
}

} // namespace
} // namespace vantle::test
