/*
 * Launches the app with a delegate whose two log sinks a test can read, then checks the state that
 * start-up leaves in the delegate and the process's shared objects. The fixture makes the sinks,
 * registers the delegate class and starts observing before a test calls launch, so nothing posted
 * or logged during launch is missed. A test then calls settle before it reads results. Two tests
 * leave the launch out and feed a logger directly, and the last one runs the app as separate
 * processes and compares the preferences file between runs.
 */
#include "AppTestSupport.h"

#include <BundleInfo.h>
#include <CrashReportLogger.h>
#include <CoreDataStack.h>
#include <FeedbackService.h>
#include <KeychainStore.h>
#include <NetworkActivityIndicator.h>
#include <NotificationCenter.h>
#include <URLCache.h>
#include <UserDefaults.h>
#include <VantleSettingsManager.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <any>
#include <thread>

namespace vantle::test {
namespace {

// The app's delegate with the log sinks a test can read: a recording one
// for the system log, a real console on a pipe.
class TestAppDelegate : public AppDelegate {
public:
    // Static because the registered factory takes no arguments: the fixture has no other way to
    // hand its sinks to a delegate it doesn't build itself.
    static inline std::shared_ptr<RecordingLogger> systemLog;
    static inline std::shared_ptr<ConsoleLogger> console;

protected:
    std::shared_ptr<AbstractLogger> makeSystemLogSink() override { return systemLog; }
    std::shared_ptr<ConsoleLogger> makeConsoleSink() override { return console; }
};

// Relies on the read end being non-blocking: once the pipe is empty, read returns -1 and the loop
// ends, although the write end is still open. On a blocking pipe the last read would wait forever.
std::string drain(int fd) {
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

class LaunchTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // A failed assertion here keeps the test body from running. Close-on-exec keeps both ends
        // out of programs executed by this process.
        ASSERT_EQ(::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC), 0);
        // New sinks for each test, so text recorded by an earlier one can't satisfy a check.
        TestAppDelegate::systemLog = std::make_shared<RecordingLogger>();
        TestAppDelegate::console = std::make_shared<ConsoleLogger>(pipe_[1]);
        // The name has to match the one the tests pass to launch.
        UIApplication::registerDelegateClass("TestAppDelegate",
                                             [] { return std::make_shared<TestAppDelegate>(); });
        // Added before launch, because the settings notice under test is posted during it. The key
        // is this, and TearDown removes the observer by the same key.
        NotificationCenter::defaultCenter().addObserver(
            this, VANTLE_SETTINGS_DidChangeNotification,
            [this](const Notification& n) { settingsNotices.push_back(n.object); });
    }
    void TearDown() override {
        // The observer writes to a member of the fixture, so it must be gone before the fixture is
        // destroyed.
        NotificationCenter::defaultCenter().removeObserver(this);
        ::close(pipe_[0]);
        ::close(pipe_[1]);
        AppTest::TearDown();
    }
    int pipe_[2] = {-1, -1};
    // The object of each settings notice in order of arrival, one entry per notice, so the size
    // tells how often it was posted.
    std::vector<Value> settingsNotices;
};

TEST_F(LaunchTest, LaunchSetsUpEachServiceOnceAndShowsTheTabContainer) {
    // Set up, so that no tutorial comes over the status bar.
    keyboardIsSetUp(true, true);
    app().launch("TestAppDelegate");
    settle();
    // The cast succeeds only if launch built the registered subclass and not the plain delegate.
    auto* launched = dynamic_cast<TestAppDelegate*>(AppDelegate::appDelegate());
    ASSERT_TRUE(launched);

    // 1. Two sinks, the console asked for colours (none on a pipe).
    const auto loggers = Logger::allLoggers();
    // Fatal on a mismatch, since the next lines index both elements.
    ASSERT_EQ(loggers.size(), 2u);
    EXPECT_EQ(loggers[0], TestAppDelegate::systemLog);
    EXPECT_EQ(loggers[1], TestAppDelegate::console);
    // This is only the request for colours. Whether escapes are really written is settled by the
    // check on the drained text below.
    EXPECT_TRUE(TestAppDelegate::console->colorsEnabled());
    // One call has to arrive twice: as bare text in the recording sink, and with level and tag on
    // the pipe. The pipe is searched, not compared whole, so lines logged during launch don't
    // matter.
    log(LogLevel::Error, "test", "through both sinks");
    EXPECT_EQ(TestAppDelegate::systemLog->texts().back(), "through both sinks");
    const std::string console = drain(pipe_[0]);
    EXPECT_NE(console.find("[error] test: through both sinks\n"), std::string::npos);
    EXPECT_EQ(console.find('\x1b'), std::string::npos);

    // 2, 3. Fetching as often as allowed; the keychain of the app's service.
    EXPECT_EQ(app().minimumBackgroundFetchInterval(), UIApplicationBackgroundFetchIntervalMinimum);
    ASSERT_TRUE(launched->keychain());
    EXPECT_EQ(launched->keychain()->service(), "com.morravine.Vantle");
    EXPECT_EQ(launched->keychain()->accessGroup(), std::nullopt);
    EXPECT_EQ(launched->keychain()->accessibility(), KeychainAccessibility::Always);

    // 4. The bars' look; the feedback service's bars keep the platform's chevron.
    EXPECT_EQ(UINavigationBar::appearance().translucent, false);
    // Without the image, both sides of the next comparisons could be null and still agree.
    ASSERT_TRUE(UIImage::imageNamed("BackIcon"));
    EXPECT_EQ(UINavigationBar::appearance().backIndicatorImage, UIImage::imageNamed("BackIcon"));
    EXPECT_EQ(UINavigationBar::appearance().backIndicatorTransitionMaskImage, UIImage::imageNamed("BackIcon"));
    // An optional that holds a null pointer, not an empty optional: the image is explicitly set to
    // none for this container, which differs from never having been set.
    EXPECT_EQ(UINavigationBar::appearanceWhenContainedIn(kFeedbackNavigationControllerClass).backIndicatorImage,
              std::optional<std::shared_ptr<UIImage>>(nullptr));

    // 5, 6. The activity flag; the URL cache.
    EXPECT_TRUE(NetworkActivityIndicatorManager::sharedManager().isEnabled());
    // 4 × 1024 × 1024 bytes in memory, and below 64 × 1024 × 1024 on disk.
    EXPECT_EQ(URLCache::sharedURLCache()->memoryCapacity(), 4194304u);
    EXPECT_EQ(URLCache::sharedURLCache()->diskCapacity(), 67108864u);
    EXPECT_EQ(URLCache::sharedURLCache()->diskPath(), "nsurlcache");

    // 7, 8. The crash reporter and the feedback service, from the bundle's settings.
    const std::string key = bundle::infoString(kVNCrashReporterAPIKeyInfoKey);
    // Only the form is checked, 40 lower-case hex digits, so an empty entry fails here before it
    // is compared with the reporter's key.
    EXPECT_EQ(key.size(), 40u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(crashes->started());
    EXPECT_EQ(crashes->apiKey(), key);
    EXPECT_EQ(crashes->customKeys().at("Version"), bundle::infoString("CFBundleVersion"));
    ASSERT_TRUE(FeedbackService::shared().configuration());
    EXPECT_EQ(FeedbackService::shared().configuration()->site, bundle::infoString(kVNFeedbackSiteInfoKey));
    EXPECT_GT(FeedbackService::shared().configuration()->topicId, 0);

    // 9, 10, 11, 12. Status bar, reachability, the shared suite, the word lists.
    EXPECT_FALSE(app().isStatusBarHidden());
    ASSERT_TRUE(launched->reach());
    EXPECT_TRUE(launched->reach()->isNotifying());
    EXPECT_TRUE(launched->reach()->reachableOnWWAN());
    EXPECT_EQ(launched->vantleDefaults(), UserDefaults::suite(VANTLE_APP_GROUP));
    EXPECT_TRUE(launched->dictionaryManager());

    // 13, 14. The first run recorded; one settings notice with every setting.
    EXPECT_TRUE(UserDefaults::standard().boolForKey(kVNAlreadyBeenRun));
    // Exactly one: a notice per setting would give as many entries as there are settings.
    ASSERT_EQ(settingsNotices.size(), 1u);
    EXPECT_EQ(settingsNotices[0],
              Value(VantleSettingsManager::sharedSettingsManager().defaults().dictionaryRepresentation()));
    // Two empty dictionaries would also be equal, so one known key is looked for.
    EXPECT_TRUE(settingsNotices[0].find(VANTLE_SETTINGS_THEME));

    // The storyboard's tab container shows, the navigation bar hidden; the
    // store is the delegate's and opens on first use.
    auto* navigation = dynamic_cast<UINavigationController*>(app().keyWindow()->rootViewController().get());
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(dynamic_cast<VNTabBarViewController*>(navigation->topViewController()));
    EXPECT_EQ(CoreDataStack::shared(), launched->coreDataStack());
    // Must come before the file check, as asking for the context is what opens the store.
    EXPECT_TRUE(AppDelegate::context());
    EXPECT_TRUE(std::filesystem::exists(AppDelegate::applicationDocumentsDirectory() / "VantleContainer.sqlite"));

    // The settings of the build are handed over, never logged.
    for (const auto& line : logged) {
        // An empty search string is found at position 0 of any line, so a setting that came out
        // empty would fail here too.
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find(bundle::infoString(kVNFeedbackSiteInfoKey)), std::string::npos) << line;
    }
}

// Brackets make formatted text differ from raw text, so a breadcrumb shows which of the two was
// recorded.
class Bracketing : public LogFormatter {
public:
    std::string formatLogMessage(const LogMessage& message) override { return "<" + message.text + ">"; }
};

TEST_F(AppTest, TheCrashReportLoggerLeavesEachMessageAsABreadcrumb) {
    const auto& sink = CrashReportLogger::sharedInstance();
    EXPECT_EQ(sink, CrashReportLogger::sharedInstance());
    EXPECT_TRUE(Logger::allLoggers().empty()); // no start-up step adds it
    sink->logMessage({LogLevel::Info, "app", "plain", {}});
    sink->logMessage({LogLevel::Info, "app", "", {}}); // nothing to say: no breadcrumb
    // Set between messages: "plain" was left before it and stays bare, while "formatted" comes out
    // as "<formatted>".
    sink->setLogFormatter(std::make_shared<Bracketing>());
    sink->logMessage({LogLevel::Warning, "app", "formatted", {}});
    EXPECT_EQ(crashes->breadcrumbs(), (std::vector<std::string>{"plain", "<formatted>"}));
}

// A pseudo-terminal stands in for a screen: the logger writes to one side, which counts as a
// terminal, and the test reads the other. Access has to be granted and unlocked before the second
// side can be opened.
TEST(ConsoleLogger, ColoursGoOnlyToATerminal) {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const int screen = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(screen, 0);
    ConsoleLogger coloured(screen);
    coloured.setColorsEnabled(true);
    EXPECT_TRUE(coloured.usesColors());
    coloured.logMessage({LogLevel::Error, "app", "red", {}});
    char buffer[128] = {};
    const ssize_t n = ::read(terminal, buffer, sizeof buffer - 1);
    ASSERT_GT(n, 0);
    // Code 31 is red and 0 resets. Position 0 means nothing precedes the escape. The line end is
    // left out, as a terminal may turn a newline into carriage return and newline.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)).find("\x1b[31m[error] app: red\x1b[0m"), 0u);
    ConsoleLogger plain(screen); // on a terminal, but not asked for colours
    EXPECT_FALSE(plain.usesColors());
    ::close(screen);
    ::close(terminal);
}

TEST_F(LaunchTest, LosingAndRegainingTheNetworkPostsOneOfEachOnTheMainRunLoop) {
    app().launch("TestAppDelegate");
    settle();
    // The monitor works on a thread of its own, so the test waits for it to start before changing
    // the routes.
    routes->awaitStart();
    const auto testThread = std::this_thread::get_id();
    std::vector<std::string> heard;
    const void* reachPosted = nullptr;
    const void* sender = nullptr;
    // Added after launch has settled, so notices from start-up itself are not counted in heard.
    for (const char* name : {kVNReachabilityReachableNotification, kVNReachabilityUnreachableNotification})
        NotificationCenter::defaultCenter().addObserver(this, name, [&](const Notification& n) {
            heard.push_back(n.name);
            sender = n.sender;
            // The cast throws if the entry holds anything but a shared pointer to Reachability.
            // Only the address is kept, for the comparison at the end.
            reachPosted = std::any_cast<std::shared_ptr<Reachability>>(n.userInfoObjects.at("reach")).get();
            EXPECT_EQ(std::this_thread::get_id(), testThread);
        });
    routes->set({"eth0"});
    EXPECT_TRUE(heard.empty()); // posted on the main run loop, not from the monitor's thread
    settle();
    // A second interface leaves the network reachable, so no notice is due. The three route sets
    // give reachable, nothing, unreachable.
    routes->set({"eth0", "wlan0"});
    settle();
    routes->set({});
    settle();
    EXPECT_EQ(heard, (std::vector<std::string>{kVNReachabilityReachableNotification,
                                               kVNReachabilityUnreachableNotification}));
    EXPECT_EQ(sender, &delegate());
    EXPECT_EQ(reachPosted, delegate().reach().get());
}

TEST_F(LaunchTest, ALocalNotificationBadgesTheIconAndABackgroundTaskEndsItselfWhenTimeIsUp) {
    app().launch("TestAppDelegate");
    settle();
    app().receiveLocalNotification(UILocalNotification{});
    EXPECT_EQ(app().applicationIconBadgeNumber(), 1);

    app().enterBackground();
    // Copied now, because the delegate resets its own identifier to invalid when the task expires,
    // and the old one is still needed to ask whether the task is open.
    const UIBackgroundTaskIdentifier task = delegate().backgroundTask();
    EXPECT_TRUE(app().isBackgroundTaskOpen(task));
    // Just past the allowed time, so the expiration has to have run.
    advance(UIApplication::kBackgroundTimeAllowed + 1);
    EXPECT_FALSE(app().isBackgroundTaskOpen(task));
    EXPECT_EQ(delegate().backgroundTask(), UIBackgroundTaskInvalid);
}

TEST_F(LaunchTest, ASecondLaunchInANewProcessLeavesTheStandardStoreAlone) {
    ASSERT_EQ(runApp(home, "state\n").status, 0);
    const auto store = home / "com.morravine.Vantle" / "Preferences" / "com.morravine.Vantle.plist";
    const std::string first = readFile(store);
    // Makes sure the first run really wrote its flag, as two empty files would also compare equal.
    ASSERT_NE(first.find("kVNAlreadyBeenRun"), std::string::npos);
    struct stat before {};
    ASSERT_EQ(::stat(store.c_str(), &before), 0);
    ASSERT_EQ(runApp(home, "state\n").status, 0);
    struct stat after {};
    ASSERT_EQ(::stat(store.c_str(), &after), 0);
    EXPECT_EQ(readFile(store), first);
    // Replacing the file would change its inode, and writing it in place would change its
    // modification time, so the two checks cover both ways of saving.
    EXPECT_EQ(after.st_ino, before.st_ino); // not even rewritten with the same bytes
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

} // namespace
} // namespace vantle::test
