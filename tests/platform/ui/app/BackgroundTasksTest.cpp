/*
 * Checks that UIApplication and BackgroundTasks work on one set of tasks: a task begun through
 * either can be queried and ended through the other, even from another thread. It also checks that
 * expiring by hand calls each open task's handler once and closes nothing on its own.
 */
#include "AppSideTestSupport.h"

#include <BackgroundTasks.h>
#include <UIApplication.h>

#include <thread>

namespace vantle::test {
namespace {

class BackgroundTasksTest : public AppSideTest {
protected:
    UIApplication& app = UIApplication::sharedApplication();
    BackgroundTasks& tasks = BackgroundTasks::shared();
};

TEST_F(BackgroundTasksTest, TheApplicationsTasksAreTheProcesssOnesWhoeverBeganOrEndsThem) {
    int expired = 0;
    const UIBackgroundTaskIdentifier mine =
        app.beginBackgroundTaskWithExpirationHandler([&] { ++expired; });
    const BackgroundTaskIdentifier theirs = tasks.begin("a worker's");
    // One numbering: neither side hands out a number the other holds.
    EXPECT_NE(mine, theirs);
    EXPECT_TRUE(tasks.isOpen(mine));
    EXPECT_TRUE(app.isBackgroundTaskOpen(theirs));
    EXPECT_EQ(tasks.openCount(), 2u);

    // A worker thread ends the app's task; the app ends the worker's.
    std::thread([&] { tasks.end(mine); }).join();
    // The join above has already waited for the worker, so both ends are done before the checks.
    app.endBackgroundTask(theirs);
    EXPECT_FALSE(app.isBackgroundTaskOpen(mine));
    EXPECT_EQ(tasks.openCount(), 0u);

    // A task ended that way does not expire later.
    app.enterBackground();
    // One second past the limit, when the handler would have run had the task still been open.
    advance(UIApplication::kBackgroundTimeAllowed + 1);
    EXPECT_EQ(expired, 0);
}

TEST_F(BackgroundTasksTest, ExpiringAtOnceTellsOnlyTheOpenTasksThatCanBeToldAndEachOnce) {
    std::vector<UIBackgroundTaskIdentifier> told;
    // Declared first so that the handler can capture it by reference and end its own task.
    UIBackgroundTaskIdentifier endsItself = 0;
    endsItself = app.beginBackgroundTaskWithExpirationHandler([&] {
        told.push_back(endsItself);
        app.endBackgroundTask(endsItself);
    });
    UIBackgroundTaskIdentifier staysOpen = 0;
    staysOpen = app.beginBackgroundTaskWithExpirationHandler([&] { told.push_back(staysOpen); });
    const UIBackgroundTaskIdentifier ended =
        app.beginBackgroundTaskWithExpirationHandler([&] { ADD_FAILURE() << "an ended task expired"; });
    tasks.end(ended);
    // With no handler there is nobody to tell, so this task simply stays open.
    const BackgroundTaskIdentifier withoutHandler = tasks.begin();

    app.expireBackgroundTasks();
    // No settle() comes first: expiring by hand runs the handlers within the call.
    EXPECT_EQ(told, (std::vector<UIBackgroundTaskIdentifier>{endsItself, staysOpen}));
    app.expireBackgroundTasks(); // told already
    EXPECT_EQ(told.size(), 2u);
    EXPECT_FALSE(tasks.isOpen(endsItself));
    EXPECT_TRUE(tasks.isOpen(staysOpen));
    EXPECT_TRUE(tasks.isOpen(withoutHandler));
}

} // namespace
} // namespace vantle::test
