/*
 * Drives the app through its life: launch builds the delegate and the main window, and the event
 * methods then move state_ between active, inactive and background. An event first calls the
 * delegate and then posts the notification, so observers run after the delegate has reacted. Going
 * to the background sets a deadline, from which scheduleExpiry puts one callback on the main run
 * loop to run the expiration handlers of tasks still open. Becoming active clears both deadline
 * and callback. The delegate registry and the task table each have their own mutex, and neither is
 * held while a factory or handler runs.
 */
#include "UIApplication.h"

#include "UISeconds.h"
#include "UIStoryboard.h"
#include "UIViewController.h"

#include <BundleInfo.h>
#include <Error.h>
#include <Log.h>
#include <NotificationCenter.h>

#include <map>
#include <mutex>

namespace vantle {

namespace {

struct DelegateRegistry {
    std::mutex mutex;
    // The transparent comparator lets launch search with a string_view without first building a
    // std::string.
    std::map<std::string, UIApplication::DelegateFactory, std::less<>> factories;
};

// Built on first use, so a class can be registered from another file's static initialiser whatever
// order those run in.
DelegateRegistry& delegates() {
    static DelegateRegistry r;
    return r;
}

} // namespace

UIApplication& UIApplication::sharedApplication() {
    // Never destroyed, as the app it stands for lives to the process's end:
    // its windows and views must not be torn down after the services they
    // use have gone at exit.
    static UIApplication* application = new UIApplication;
    return *application;
}

// Registering a name a second time replaces the earlier factory.
void UIApplication::registerDelegateClass(std::string name, DelegateFactory factory) {
    DelegateRegistry& r = delegates();
    std::lock_guard lock(r.mutex);
    r.factories.insert_or_assign(std::move(name), std::move(factory));
}

void UIApplication::setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) {
    delegate_ = std::move(delegate);
}

void UIApplication::post(const char* name) {
    NotificationCenter::defaultCenter().post(Notification{name, Value(), Value(), this, {}});
}

void UIApplication::launch(std::string_view delegateClassName, const Dictionary& launchOptions) {
    // The factory is copied out and called after the lock is released. The mutex is not recursive,
    // so a factory that registered another class would otherwise deadlock.
    DelegateFactory factory;
    {
        DelegateRegistry& r = delegates();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(delegateClassName);
        if (it != r.factories.end()) factory = it->second;
    }
    if (!factory)
        throw NamedException("NSInternalInconsistencyException",
                             "Unable to instantiate the UIApplication delegate instance. No class "
                             "named " + std::string(delegateClassName) + " is loaded.");
    setDelegate(factory());
    if (!delegate_)
        throw NamedException("NSInternalInconsistencyException",
                             "The delegate class " + std::string(delegateClassName) +
                                 " made no delegate");

    // The main interface: its window exists before the delegate hears of
    // the launch, and shows after.
    const std::string storyboardName = bundle::infoString("UIMainStoryboardFile");
    if (!storyboardName.empty()) {
        std::shared_ptr<UIStoryboard> storyboard = UIStoryboard::storyboardWithName(storyboardName);
        auto window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
        window->setRootViewController(storyboard->instantiateInitialViewController());
        delegate_->setWindow(window);
    }
    // The delegate may call setDelegate from inside its own callback. This local reference keeps
    // it alive until launch is done with it, and the other event methods hold one for the same
    // reason.
    auto keep = delegate_;
    keep->didFinishLaunchingWithOptions(*this, launchOptions);
    post(UIApplicationDidFinishLaunchingNotification);
    // The window is read only now, so one that the delegate made itself in the launch callback is
    // shown just like the storyboard's. With neither, nothing is shown and the app still becomes
    // active.
    if (keep->window()) keep->window()->makeKeyAndVisible();
    becomeActive();
}

// The last step of both launch and activate. State, deadline and timer are settled before the
// delegate is called, so code there sees an active app with unlimited background time.
void UIApplication::becomeActive() {
    state_ = UIApplicationState::Active;
    backgroundDeadline_.reset();
    expiry_.cancel();
    auto keep = delegate_;
    if (keep) keep->applicationDidBecomeActive(*this);
    post(UIApplicationDidBecomeActiveNotification);
}

void UIApplication::enterBackground() {
    if (state_ == UIApplicationState::Background) return;
    auto keep = delegate_;
    // An app that is inactive has no active state to resign, so it goes straight to the background
    // step. During the resign callback applicationState() still says Active.
    if (state_ == UIApplicationState::Active) {
        if (keep) keep->applicationWillResignActive(*this);
        post(UIApplicationWillResignActiveNotification);
    }
    state_ = UIApplicationState::Background;
    // Set before the delegate is told, so that backgroundTimeRemaining() already counts down from
    // 180 in its callback and a task begun there can schedule its expiry.
    backgroundDeadline_ =
        RunLoop::main().clock().now() + durationFromSeconds(kBackgroundTimeAllowed);
    if (keep) keep->applicationDidEnterBackground(*this);
    post(UIApplicationDidEnterBackgroundNotification);
    // If the delegate or an observer made the app active again meanwhile, the deadline is gone and
    // this does nothing.
    scheduleExpiry();
}

// An app that is already inactive gets neither the foreground nor the resign step and goes
// directly to becomeActive.
void UIApplication::activate() {
    auto keep = delegate_;
    if (state_ == UIApplicationState::Background) {
        if (keep) keep->applicationWillEnterForeground(*this);
        post(UIApplicationWillEnterForegroundNotification);
    } else if (state_ == UIApplicationState::Active) {
        if (keep) keep->applicationWillResignActive(*this);
        post(UIApplicationWillResignActiveNotification);
    }
    state_ = UIApplicationState::Inactive;
    becomeActive();
}

void UIApplication::terminate() {
    auto keep = delegate_;
    if (keep) keep->applicationWillTerminate(*this);
    post(UIApplicationWillTerminateNotification);
}

void UIApplication::receiveLocalNotification(const UILocalNotification& notification) {
    auto keep = delegate_;
    if (keep) keep->didReceiveLocalNotification(*this, notification);
}

void UIApplication::setStatusBarHidden(bool hidden, UIStatusBarAnimation animation) {
    (void)animation;
    statusBarHidden_ = hidden;
}

void UIApplication::setStatusBarStyle(UIStatusBarStyle style, bool animated) {
    (void)animated;
    statusBarStyle_ = style;
}

CGRect UIApplication::statusBarFrame() const {
    if (statusBarHidden_) return {};
    return CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, kStatusBarHeight);
}

// --- Background tasks ------------------------------------------------------------------

UIBackgroundTaskIdentifier UIApplication::beginBackgroundTaskWithExpirationHandler(
    std::function<void()> handler) {
    const UIBackgroundTaskIdentifier identifier = BackgroundTasks::shared().begin("application");
    {
        std::lock_guard lock(tasksMutex_);
        // The handler stays here while BackgroundTasks tracks whether the task is open; the
        // identifier joins the two.
        tasks_.emplace(identifier, Task{std::move(handler), false});
    }
    // A task begun once the time is up expires at once (on the run loop).
    if (state_ == UIApplicationState::Background) scheduleExpiry();
    return identifier;
}

void UIApplication::endBackgroundTask(UIBackgroundTaskIdentifier identifier) {
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.erase(identifier);
    }
    BackgroundTasks::shared().end(identifier);
}

bool UIApplication::isBackgroundTaskOpen(UIBackgroundTaskIdentifier identifier) const {
    return BackgroundTasks::shared().isOpen(identifier);
}

// Fifty seconds after entering the background this gives 130. Past the deadline the difference
// turns negative and is held at 0.
double UIApplication::backgroundTimeRemaining() const {
    if (!backgroundDeadline_) return std::numeric_limits<double>::max();
    const auto left = *backgroundDeadline_ - RunLoop::main().clock().now();
    return std::max(0.0, std::chrono::duration<double>(left).count());
}

// Replaces any callback already waiting, so repeated calls leave one pending. A deadline that has
// passed gives a zero delay: the handlers still run from the run loop, not inside the caller.
void UIApplication::scheduleExpiry() {
    if (!backgroundDeadline_) return;
    expiry_.cancel();
    const auto delay = *backgroundDeadline_ - RunLoop::main().clock().now();
    expiry_ = RunLoop::main().postAfter(std::max(delay, RunLoop::Duration::zero()),
                                        [this] { expireTasks(); });
}

void UIApplication::expireTasks() {
    // Guards the timed path against running handlers for an app that has left the background.
    // expireBackgroundTasks skips this test, since quitting may happen in any state.
    if (state_ != UIApplicationState::Background) return;
    runExpirationHandlers();
}

void UIApplication::expireBackgroundTasks() {
    runExpirationHandlers();
}

// Works in two passes: the first drops entries whose task was ended elsewhere and lists those not
// yet expired, the second runs their handlers one by one. A task begun by a handler is not in this
// list; in the background, beginning it schedules a pass of its own.
void UIApplication::runExpirationHandlers() {
    // Handlers end their tasks (and may begin others): work on a list, and
    // never call one under the lock.
    std::vector<UIBackgroundTaskIdentifier> due;
    {
        std::lock_guard lock(tasksMutex_);
        for (auto it = tasks_.begin(); it != tasks_.end();) {
            if (!BackgroundTasks::shared().isOpen(it->first)) {
                it = tasks_.erase(it); // ended without us
                continue;
            }
            if (!it->second.expired) due.push_back(it->first);
            ++it;
        }
    }
    for (UIBackgroundTaskIdentifier identifier : due) {
        std::function<void()> handler;
        {
            std::lock_guard lock(tasksMutex_);
            auto it = tasks_.find(identifier);
            // Looked up again because an earlier handler may have changed the table. If tasks 1
            // and 2 are due and the handler of 1 ends 2, then 2 is no longer found and is skipped.
            if (it == tasks_.end() || it->second.expired) continue;
            // Marked before the handler is called, so a nested pass started from inside it cannot
            // run it twice. The entry itself stays until the task is ended.
            it->second.expired = true;
            handler = it->second.expirationHandler;
        }
        if (handler) handler();
    }
}

} // namespace vantle
