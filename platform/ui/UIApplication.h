#pragma once
// The running app as the system sees it: its delegate, its state (active,
// inactive, in the background), the status bar, the icon badge and the
// background tasks that may run on after the app left the screen.
//
// The program that hosts the app (a window, a headless script) launches it
// and passes on the system's events: going to the background, becoming
// active again, quitting. Each change tells the delegate and then posts the
// matching notification on the default centre. Main thread only.

#include "UILocalNotification.h"
#include "UIURLOpener.h"
#include "UIWindow.h"

#include <BackgroundTasks.h>
#include <RunLoop.h>
#include <Value.h>
#include <VNGeometry.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace vantle {

inline constexpr const char* UIApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* UIApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* UIApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";

enum class UIApplicationState : int { Active = 0, Inactive = 1, Background = 2 };
enum class UIStatusBarStyle : int { Default = 0, LightContent = 1 };
enum class UIStatusBarAnimation : int { None = 0, Fade = 1, Slide = 2 };

// The app's background tasks are the process's (BackgroundTasks.h): one
// numbering, and one set of open tasks that the program waits for on its
// way out, whichever of the two began them.
using UIBackgroundTaskIdentifier = BackgroundTaskIdentifier;
inline constexpr UIBackgroundTaskIdentifier UIBackgroundTaskInvalid = kInvalidBackgroundTask;

inline constexpr double UIApplicationBackgroundFetchIntervalMinimum = 0;
inline constexpr double UIApplicationBackgroundFetchIntervalNever =
    std::numeric_limits<double>::infinity();

class UIApplication;

class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;

    virtual bool didFinishLaunchingWithOptions(UIApplication& application,
                                               const Dictionary& launchOptions) {
        (void)application;
        (void)launchOptions;
        return true;
    }
    virtual void applicationDidBecomeActive(UIApplication& application) { (void)application; }
    virtual void applicationWillResignActive(UIApplication& application) { (void)application; }
    virtual void applicationDidEnterBackground(UIApplication& application) { (void)application; }
    virtual void applicationWillEnterForeground(UIApplication& application) { (void)application; }
    virtual void applicationWillTerminate(UIApplication& application) { (void)application; }
    virtual void didReceiveLocalNotification(UIApplication& application,
                                             const UILocalNotification& notification) {
        (void)application;
        (void)notification;
    }

    // The app's window: launch puts the main storyboard's window here.
    const std::shared_ptr<UIWindow>& window() const { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) { window_ = std::move(window); }

private:
    std::shared_ptr<UIWindow> window_;
};

class UIApplication {
public:
    // The status bar's height while it shows.
    static constexpr double kStatusBarHeight = 20;
    // How long background tasks may run once the app is in the background.
    static constexpr double kBackgroundTimeAllowed = 180;

    static UIApplication& sharedApplication();

    // Delegate classes by name, for launch.
    using DelegateFactory = std::function<std::shared_ptr<UIApplicationDelegate>()>;
    static void registerDelegateClass(std::string name, DelegateFactory factory);

    UIApplication(const UIApplication&) = delete;
    UIApplication& operator=(const UIApplication&) = delete;

    // Makes the delegate of that class, the initial controller of the main
    // storyboard (Info.plist "UIMainStoryboardFile") in a window of the
    // screen's size, tells the delegate the app finished launching, shows
    // the window and makes the app active. Raises NamedException
    // "NSInternalInconsistencyException" for an unregistered class.
    void launch(std::string_view delegateClassName, const Dictionary& launchOptions = {});

    UIApplicationDelegate* delegate() const { return delegate_.get(); }
    const std::shared_ptr<UIApplicationDelegate>& sharedDelegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate);
    UIApplicationState applicationState() const { return state_; }

    // --- The system's events ------------------------------------------------
    // Active → inactive → background; nothing when already there.
    void enterBackground();
    // From the background through the foreground to active; from active
    // through inactive (a passing system alert) back to active.
    void activate();
    void terminate();
    void receiveLocalNotification(const UILocalNotification& notification);

    // --- Status bar -------------------------------------------------------------
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, UIStatusBarAnimation animation = UIStatusBarAnimation::None);
    UIStatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(UIStatusBarStyle style, bool animated = false);
    // (0, 0, screen width, 20) while shown; empty while hidden.
    CGRect statusBarFrame() const;

    std::int64_t applicationIconBadgeNumber() const { return iconBadgeNumber_; }
    void setApplicationIconBadgeNumber(std::int64_t number) { iconBadgeNumber_ = number; }
    double minimumBackgroundFetchInterval() const { return fetchInterval_; }
    void setMinimumBackgroundFetchInterval(double seconds) { fetchInterval_ = seconds; }

    // --- Background tasks ---------------------------------------------------------
    // Tasks of BackgroundTasks::shared(). Identifiers are never reused. A task
    // still open kBackgroundTimeAllowed seconds after the app went to the
    // background expires: its handler runs on the run loop (once), and the
    // task is expected to end itself there. Ending may happen on any thread.
    UIBackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(
        std::function<void()> handler);
    // Ending an unknown or ended task does nothing.
    void endBackgroundTask(UIBackgroundTaskIdentifier identifier);
    bool isBackgroundTaskOpen(UIBackgroundTaskIdentifier identifier) const;
    // Seconds left in the background; unlimited while in the foreground.
    double backgroundTimeRemaining() const;
    // Time is up at once for every open task that has an expiration handler:
    // the handlers run now, on the calling (main) thread. The program does
    // this as it quits, before it waits for the tasks still open.
    void expireBackgroundTasks();

    // --- Addresses outside the app -------------------------------------------------
    // YES for the schemes some program here serves: http, https, mailto and
    // file. Another app's own scheme (a deep link) is NO, so callers fall back
    // to its web address.
    bool canOpenURL(std::string_view url) const;
    // Hands a URL with a scheme to the opener; NO for text without a scheme
    // or when the opener fails.
    bool openURL(std::string_view url);
    void setURLOpener(std::shared_ptr<UIURLOpener> opener) { urlOpener_ = std::move(opener); }
    const std::shared_ptr<UIURLOpener>& urlOpener() const { return urlOpener_; }

    // --- Windows -----------------------------------------------------------------
    UIWindow* keyWindow() const { return keyWindow_; }
    void setKeyWindow(UIWindow* window) { keyWindow_ = window; }

private:
    UIApplication() = default;
    void post(const char* name);
    void becomeActive();
    void scheduleExpiry();
    void expireTasks();
    void runExpirationHandlers();

    std::shared_ptr<UIApplicationDelegate> delegate_;
    UIApplicationState state_ = UIApplicationState::Inactive;
    bool statusBarHidden_ = false;
    UIStatusBarStyle statusBarStyle_ = UIStatusBarStyle::Default;
    std::int64_t iconBadgeNumber_ = 0;
    double fetchInterval_ = UIApplicationBackgroundFetchIntervalNever;
    UIWindow* keyWindow_ = nullptr;
    std::shared_ptr<UIURLOpener> urlOpener_ = makeDefaultURLOpener(false);

    // The expiration handlers of the tasks begun here; a task ended
    // elsewhere (through BackgroundTasks) leaves its entry behind until the
    // next look.
    struct Task {
        std::function<void()> expirationHandler;
        bool expired = false;
    };
    mutable std::mutex tasksMutex_;
    std::map<UIBackgroundTaskIdentifier, Task> tasks_;
    // While in the background: when the tasks expire.
    std::optional<Clock::TimePoint> backgroundDeadline_;
    RunLoop::TaskHandle expiry_;
};

} // namespace vantle
