#include "AppDelegate.h"

#include <BundleInfo.h>
#include <CrashReporter.h>
#include <Log.h>
#include <FeedbackService.h>
#include <NetworkActivityIndicator.h>
#include <NotificationCenter.h>
#include <PersonalizationManager.h>
#include <Paths.h>
#include <RunLoop.h>
#include <UIImage.h>
#include <UINavigationController.h>
#include <URLCache.h>
#include <VantleProcess.h>
#include <VantleSettingsManager.h>

namespace vantle {

namespace {

constexpr std::uint64_t kURLCacheMemoryBytes = 4 * 1024 * 1024;
constexpr std::uint64_t kURLCacheDiskBytes = 64 * 1024 * 1024;

} // namespace

AppDelegate::AppDelegate() : stack_(std::make_shared<CoreDataStack>()) {
    // Every user of the store reaches it through this stack from now on.
    CoreDataStack::setShared(stack_);
}

AppDelegate::~AppDelegate() {
    if (reach_) reach_->stopNotifier();
    // The word lists go with this delegate: no import may reach them after.
    if (dictionaryManager_) PersonalizationManager::sharedManager().setDictionaryManager(nullptr);
}

AppDelegate* AppDelegate::appDelegate() {
    return dynamic_cast<AppDelegate*>(UIApplication::sharedApplication().delegate());
}

std::shared_ptr<ManagedObjectContext> AppDelegate::context() {
    if (AppDelegate* delegate = appDelegate()) return delegate->managedObjectContext();
    return CoreDataStack::context();
}

std::filesystem::path AppDelegate::applicationDocumentsDirectory() {
    return paths::documentsDirectory();
}

std::filesystem::path AppDelegate::applicationCachesDirectory() {
    return paths::cachesDirectory();
}

std::shared_ptr<AbstractLogger> AppDelegate::makeSystemLogSink() {
    return std::make_shared<SyslogLogger>();
}

std::shared_ptr<ConsoleLogger> AppDelegate::makeConsoleSink() {
    return std::make_shared<ConsoleLogger>();
}

bool AppDelegate::didFinishLaunchingWithOptions(UIApplication& application, const Dictionary&) {
    // 1. Logging to the system log and the console, the console in colour.
    Logger::addLogger(makeSystemLogSink());
    std::shared_ptr<ConsoleLogger> console = makeConsoleSink();
    console->setColorsEnabled(true);
    Logger::addLogger(console);

    // 2. Background fetches as often as the system allows.
    application.setMinimumBackgroundFetchInterval(UIApplicationBackgroundFetchIntervalMinimum);

    // 3. The keychain store of the app's service.
    keychain_ = std::make_shared<KeychainStore>(bundle::infoString("CFBundleIdentifier"),
                                                std::nullopt, KeychainAccessibility::Always);

    // 4. The navigation bars' look.
    configureAppearance();

    // 5. The activity flag follows the HTTP client.
    NetworkActivityIndicatorManager::sharedManager().setEnabled(true);

    // 6. The shared URL cache.
    URLCache::setSharedURLCache(
        std::make_shared<URLCache>(kURLCacheMemoryBytes, kURLCacheDiskBytes, "nsurlcache"));

    // 7. The crash reporter, with the bundle's version as a key. The API key
    // is handed over, never logged.
    CrashReporter::shared()->startWithAPIKey(bundle::infoString(kVNCrashReporterAPIKeyInfoKey));
    CrashReporter::shared()->setCustomKey("Version", bundle::infoString("CFBundleVersion"));

    // 8. The feedback service.
    FeedbackConfiguration feedback;
    feedback.site = bundle::infoString(kVNFeedbackSiteInfoKey);
    if (auto topic = bundle::objectForInfoDictionaryKey(kVNFeedbackTopicInfoKey))
        feedback.topicId = topic->integerValue();
    if (auto forum = bundle::objectForInfoDictionaryKey(kVNFeedbackForumInfoKey))
        feedback.forumId = forum->integerValue();
    FeedbackService::shared().initialize(std::move(feedback));

    // 9. The status bar shows.
    application.setStatusBarHidden(false);

    // 10. Reachability notices.
    setupReachability();

    // 11. The settings suite shared with the keyboard.
    vantleDefaults_ = UserDefaults::suite(VANTLE_APP_GROUP);

    // 12. The app's one word-list manager; personalization imports into it.
    dictionaryManager_ = std::make_unique<VNDictionaryManager>();
    PersonalizationManager::sharedManager().setDictionaryManager(dictionaryManager_.get());

    // 13. The first run.
    configureFirstRun();

    // 14. Every observer applies the settings once.
    VantleSettingsManager::sharedSettingsManager().loadSettings();
    return true;
}

void AppDelegate::configureAppearance() {
    UINavigationBarAppearance& bars = UINavigationBar::appearance();
    bars.translucent = false;
    std::shared_ptr<UIImage> back = UIImage::imageNamed("BackIcon");
    bars.backIndicatorImage = back;
    bars.backIndicatorTransitionMaskImage = back;
    // The feedback service's own screens keep the platform's chevron.
    UINavigationBarAppearance& feedback =
        UINavigationBar::appearanceWhenContainedIn(kFeedbackNavigationControllerClass);
    feedback.backIndicatorImage = std::shared_ptr<UIImage>();
    feedback.backIndicatorTransitionMaskImage = std::shared_ptr<UIImage>();
}

void AppDelegate::setupReachability() {
    reach_ = Reachability::reachabilityForInternetConnection();
    reach_->setReachableOnWWAN(true);
    std::weak_ptr<AppDelegate> weakSelf = weak_from_this();
    std::weak_ptr<Reachability> weakReach = reach_;
    auto handler = [weakSelf, weakReach](const char* name) {
        // On the monitor's thread: the post happens on the main run loop.
        return [weakSelf, weakReach, name](Reachability&) {
            RunLoop::main().post([weakSelf, weakReach, name] {
                auto self = weakSelf.lock();
                auto reach = weakReach.lock();
                if (!self || !reach) return;
                Notification notification{name, Value(), Value(), self.get()};
                notification.userInfoObjects.emplace("reach", reach);
                NotificationCenter::defaultCenter().post(notification);
            });
        };
    };
    reach_->reachableBlock = handler(kVNReachabilityReachableNotification);
    reach_->unreachableBlock = handler(kVNReachabilityUnreachableNotification);
    reach_->startNotifier();
}

void AppDelegate::configureFirstRun() {
    UserDefaults& standard = UserDefaults::standard();
    if (standard.boolForKey(kVNAlreadyBeenRun)) return;
    if (MaybeError error = standard.setObject(kVNAlreadyBeenRun, true))
        log(LogLevel::Error, "app", "the first run could not be recorded: " + error->description);
    standard.synchronize();
}

void AppDelegate::didReceiveLocalNotification(UIApplication& application, const UILocalNotification&) {
    // Whatever the state, the icon shows there is something new.
    (void)application.applicationState();
    application.setApplicationIconBadgeNumber(1);
}

void AppDelegate::applicationDidEnterBackground(UIApplication& application) {
    std::weak_ptr<AppDelegate> weakSelf = weak_from_this();
    backgroundTask_ = application.beginBackgroundTaskWithExpirationHandler([weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        UIApplication::sharedApplication().endBackgroundTask(self->backgroundTask_);
        self->backgroundTask_ = UIBackgroundTaskInvalid;
    });
}

void AppDelegate::applicationWillEnterForeground(UIApplication&) {}

void AppDelegate::applicationWillTerminate(UIApplication&) {
    saveContext();
    // The process ends here: the monitor's thread must not outlast what it uses.
    if (reach_) reach_->stopNotifier();
}

} // namespace vantle
