/*
 * Takes UIApplication through launch, background and foreground, termination, background tasks and
 * the status bar. The fixture writes a small bundle to a temporary directory, registers the
 * classes it names and subscribes to the lifecycle notifications. The delegate, the root
 * controller and the observers all write into one log, so a single comparison shows how callbacks
 * and notifications interleave. Time passes only when a test runs the main loop with advance() or
 * settle().
 */
#include "AppSideTestSupport.h"

#include <NotificationCenter.h>
#include <Paths.h>
#include <PropertyList.h>
#include <TempDir.h>
#include <UIApplication.h>
#include <UIStoryboard.h>

namespace vantle::test {
namespace {

// Delegate and RootScene come from factories without arguments and cannot be handed a log, so they
// reach the running fixture's through this pointer. SetUp must set it before a launch, as they use
// it unchecked.
std::vector<std::string>* journal = nullptr;

class Delegate : public UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(UIApplication& app, const Dictionary&) override {
        // Records what exists at this very moment of the launch: the window should be made but not
        // yet key.
        journal->push_back(std::string("didFinishLaunching, window ") + (window() ? "made" : "none") +
                           ", key " + (app.keyWindow() ? "yes" : "no"));
        return true;
    }
    void applicationDidBecomeActive(UIApplication&) override { journal->push_back("didBecomeActive"); }
    void applicationWillResignActive(UIApplication&) override { journal->push_back("willResignActive"); }
    void applicationDidEnterBackground(UIApplication&) override { journal->push_back("didEnterBackground"); }
    void applicationWillEnterForeground(UIApplication&) override { journal->push_back("willEnterForeground"); }
    void applicationWillTerminate(UIApplication&) override { journal->push_back("willTerminate"); }
};

class RootScene : public UIViewController {
public:
    void viewDidLoad() override { journal->push_back("root viewDidLoad"); }
    void viewWillAppear(bool) override { journal->push_back("root willAppear"); }
    void viewDidAppear(bool) override { journal->push_back("root didAppear"); }
};

class ApplicationTest : public AppSideTest {
protected:
    void SetUp() override {
        AppSideTest::SetUp();
        journal = &log;
        // A true result means failure here, and the assertion stops the set-up, since a launch
        // needs this entry to find its main interface.
        ASSERT_FALSE(plist::writeFile(Value(Dictionary{{"UIMainStoryboardFile", "Main"}}),
                                      bundle.path() / "Info.plist"));
        // The names form a chain: the plist's "Main" picks this file, whose initial scene "Root"
        // asks for the class "RootScene", registered below. A change to one name has to be made at
        // both ends.
        bundle.write("Main.storyboard.json",
                     R"({"initialViewController": "Root", "scenes": [{"identifier": "Root", "class": "RootScene"}]})");
        paths::setBundleResourcesDirectory(bundle.path());
        UIStoryboard::registerClass("RootScene", [] { return std::make_shared<RootScene>(); });
        UIApplication::registerDelegateClass("Delegate", [] { return std::make_shared<Delegate>(); });
        for (const char* name :
             {UIApplicationDidFinishLaunchingNotification, UIApplicationDidBecomeActiveNotification,
              UIApplicationWillResignActiveNotification, UIApplicationDidEnterBackgroundNotification,
              UIApplicationWillEnterForegroundNotification, UIApplicationWillTerminateNotification})
            NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification& n) {
                // Cuts the 13 characters of "UIApplication" from the front and the 12 of
                // "Notification" from the end, so UIApplicationDidBecomeActiveNotification leaves
                // "DidBecomeActive".
                log.push_back("posted " + n.name.substr(13, n.name.size() - 13 - 12));
            });
    }
    void TearDown() override {
        // The observers capture this fixture, so they must go before it does.
        NotificationCenter::defaultCenter().removeObserver(this);
        AppSideTest::TearDown();
    }
    // Bound while the fixture is constructed, before the base SetUp installs the virtual clock.
    // Getting the application must therefore not create the main run loop, or the clock check
    // there would fail.
    UIApplication& app = UIApplication::sharedApplication();
    TempDir bundle;
    std::vector<std::string> log;
};

TEST_F(ApplicationTest, LaunchMakesTheMainInterfaceTellsTheDelegateShowsItAndBecomesActive) {
    app.launch("Delegate");
    settle();
    // The delegate hears of the launch before the root's view loads, and each delegate call comes
    // before the notification of the same event.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "didFinishLaunching, window made, key no", "posted DidFinishLaunching",
                       "root viewDidLoad", "root willAppear", "didBecomeActive", "posted DidBecomeActive",
                       "root didAppear"}));
    EXPECT_EQ(app.applicationState(), UIApplicationState::Active);
    ASSERT_TRUE(app.keyWindow());
    EXPECT_EQ(app.keyWindow()->rootViewController()->storyboardIdentifier(), "Root");
    // An unregistered delegate name throws instead of launching without a delegate.
    EXPECT_THROW(app.launch("NoSuchDelegate"), NamedException);
}

TEST_F(ApplicationTest, TheAppGoesToTheBackgroundAndComesBackThroughTheForeground) {
    app.launch("Delegate");
    settle();
    log.clear();
    app.enterBackground();
    app.enterBackground(); // already there
    EXPECT_EQ(app.applicationState(), UIApplicationState::Background);
    app.activate();
    app.activate(); // active already: a pass through inactive
    app.terminate();
    // By call: four entries for the first enterBackground and none for the second, four for the
    // return to the front, four for the repeated activate, and two for terminate.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "willResignActive", "posted WillResignActive", "didEnterBackground",
                       "posted DidEnterBackground", "willEnterForeground", "posted WillEnterForeground",
                       "didBecomeActive", "posted DidBecomeActive", "willResignActive",
                       "posted WillResignActive", "didBecomeActive", "posted DidBecomeActive",
                       "willTerminate", "posted WillTerminate"}));
}

TEST_F(ApplicationTest, BackgroundTasksExpireOnTheRunLoopOnceTheirTimeInTheBackgroundIsUp) {
    std::vector<UIBackgroundTaskIdentifier> expired;
    // Declared ahead because the handlers capture them by reference and read them when they fire,
    // long after begin has returned and the assignment is done.
    UIBackgroundTaskIdentifier first = 0, second = 0;
    first = app.beginBackgroundTaskWithExpirationHandler([&] {
        expired.push_back(first);
        app.endBackgroundTask(first);
    });
    second = app.beginBackgroundTaskWithExpirationHandler([&] { expired.push_back(second); });
    EXPECT_NE(first, second);
    EXPECT_NE(first, UIBackgroundTaskInvalid);

    // In the foreground time does not run out.
    advance(400);
    EXPECT_TRUE(expired.empty());
    app.enterBackground();
    // Stops one second short of the limit; the advance(2) further down then passes it by one
    // second.
    advance(UIApplication::kBackgroundTimeAllowed - 1);
    EXPECT_TRUE(expired.empty());
    EXPECT_NEAR(app.backgroundTimeRemaining(), 1, 1e-6);
    const UIBackgroundTaskIdentifier ended = app.beginBackgroundTaskWithExpirationHandler(
        [&] { ADD_FAILURE() << "an ended task expired"; });
    app.endBackgroundTask(ended);
    app.endBackgroundTask(ended); // again: nothing
    advance(2);
    // Handlers run in the order in which the tasks were begun.
    EXPECT_EQ(expired, (std::vector<UIBackgroundTaskIdentifier>{first, second}));
    EXPECT_FALSE(app.isBackgroundTaskOpen(first));
    EXPECT_TRUE(app.isBackgroundTaskOpen(second)); // expired, but its handler did not end it

    // One begun after the time is up expires at once, on the run loop.
    UIBackgroundTaskIdentifier late = 0;
    // Even with the time used up, begin does not call the handler itself. The count stays at 2
    // until settle() runs the loop, and by then late holds its identifier.
    late = app.beginBackgroundTaskWithExpirationHandler([&] { expired.push_back(late); });
    EXPECT_GT(late, ended); // never reused
    EXPECT_EQ(expired.size(), 2u);
    settle();
    EXPECT_EQ(expired.back(), late);
}

TEST_F(ApplicationTest, TheStatusBarIsTwentyPointsAcrossTheScreenWhileItShows) {
    EXPECT_EQ(app.statusBarFrame(), CGRectMake(0, 0, 320, 20));
    app.setStatusBarHidden(true);
    // A hidden bar has an empty rectangle, not one of full width and no height.
    EXPECT_EQ(app.statusBarFrame(), CGRect{});
    app.setStatusBarStyle(UIStatusBarStyle::LightContent, true);
    EXPECT_EQ(app.statusBarStyle(), UIStatusBarStyle::LightContent);
}

} // namespace
} // namespace vantle::test
