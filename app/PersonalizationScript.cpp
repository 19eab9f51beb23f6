/*
 * Adds two script commands and two state fields that drive and report the personalization screen.
 * The code keeps no pointer to the screen: every helper starts from the application's root
 * controller and searches again, because the run loop may push, pop or present controllers between
 * two looks. Opening goes through the menu's segue or a direct push, and waiting polls one
 * condition while the run loop turns. Failures come back as errors built in one place, and an
 * empty result means success.
 */
#include "PersonalizationScript.h"

#include "VNTabBarViewController.h"
#include "VantleAppHost.h"

#include <PersonalizationTableViewController.h>

#include <BackgroundTasks.h>
#include <RunLoop.h>
#include <UIApplication.h>
#include <UINavigationController.h>
#include <UISeconds.h>
#include <UIStoryboard.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vantle {

namespace {

constexpr const char* kSegue = "ShowPersonalization";
constexpr const char* kScene = "PersonalizationTableViewController";
constexpr double kDefaultWaitSeconds = 60;
// How far the run loop's clock moves, at most, between two looks.
constexpr double kWaitStepSeconds = 0.01;

using Source = PersonalizationTableViewController::Source;

Error scriptError(std::string description) {
    return Error{"vantle.app.script", 2, std::move(description), ""};
}

UIViewController* rootController() {
    UIApplicationDelegate* delegate = UIApplication::sharedApplication().delegate();
    return delegate && delegate->window() ? delegate->window()->rootViewController().get() : nullptr;
}

// Searches the whole navigation stack, so the screen also counts as open when another controller
// lies on top of it. Null means that the root is no navigation controller or that the stack does
// not hold the screen.
PersonalizationTableViewController* openScreen() {
    auto* navigation = dynamic_cast<UINavigationController*>(rootController());
    if (!navigation) return nullptr;
    for (const auto& controller : navigation->viewControllers())
        if (auto* screen = dynamic_cast<PersonalizationTableViewController*>(controller.get()))
            return screen;
    return nullptr;
}

// An alert counts only once it is settled: while it is still coming in or already going out the
// result is null. A wait for an alert therefore ends after its presentation has finished.
PersonalizationAlertController* alertOnScreen() {
    UIViewController* root = rootController();
    auto* alert = root ? dynamic_cast<PersonalizationAlertController*>(root->presentedViewController())
                       : nullptr;
    return alert && !alert->isBeingPresented() && !alert->isBeingDismissed() ? alert : nullptr;
}

std::optional<Source> sourceNamed(const std::string& name) {
    if (name == "facebook") return Source::Facebook;
    if (name == "google") return Source::Google;
    if (name == "twitter") return Source::Twitter;
    return std::nullopt;
}

// Reads the state from what the row shows, not from a stored status. The spinner separates running
// from ended, and a hidden status label can never count as updated or failed, even if it still
// holds old text. An unknown state name gives false.
bool rowIs(const PersonalizationTableViewController::Row& row, const std::string& state) {
    const bool status = !row.statusLabel->isHidden();
    const std::string& text = row.statusLabel->text();
    if (state == "running") return row.activityIndicator->isAnimating() && text == kPersonalizingText;
    if (state == "idle") return !row.button->isHidden() && !status && !row.activityIndicator->isAnimating();
    const bool ended = status && !row.activityIndicator->isAnimating();
    // Tests for a prefix only, so whatever follows it in the label does not matter.
    if (state == "updated") return ended && text.rfind(kUpdatedOnFormat, 0) == 0;
    if (state == "failed") return ended && text == kFailedPersonalizationText;
    return false;
}

// Runs the main run loop until `reached` says so or the seconds have
// passed (on the wall clock: the app's work is real).
MaybeError waitUntil(const std::function<bool()>& reached, double seconds, const std::string& what) {
    struct Wake {
        std::mutex mutex;
        std::condition_variable posted;
        bool woken = false;
    };
    // Shared with the handler, so a copy of the handler that is still running elsewhere keeps the
    // mutex and the condition alive after this function returns.
    auto wake = std::make_shared<Wake>();
    RunLoop& loop = RunLoop::main();
    loop.setWakeHandler([wake] {
        std::lock_guard lock(wake->mutex);
        wake->woken = true;
        wake->posted.notify_all();
    });
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    // The outcome starts as the timeout error and is cleared only when the condition is met.
    // Seconds are cut to a whole number in the text, so 2.5 reads as 2 s.
    MaybeError outcome = scriptError("still waiting for " + what + " after " +
                                     std::to_string(static_cast<int>(seconds)) + " s");
    for (;;) {
        // The loop runs one step before the first look and the deadline is tested after it, so a
        // wait of 0 seconds still checks the condition once.
        loop.runFor(durationFromSeconds(kWaitStepSeconds));
        if (reached()) {
            outcome.reset();
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::unique_lock lock(wake->mutex);
        // Sleeps 10 ms at most, or less when work is posted. The flag catches a wake that came
        // before the sleep began: the predicate is then already true and the wait returns at once.
        wake->posted.wait_for(lock, std::chrono::milliseconds(10), [&] { return wake->woken; });
        wake->woken = false;
    }
    // The handler is taken off on both ways out of the loop, success and timeout.
    loop.setWakeHandler({});
    return outcome;
}

MaybeError open(VantleAppHost& host, const std::vector<std::string>&) {
    VNTabBarViewController* tabs = host.tabBarController();
    if (!tabs) return scriptError("the app shows no tab container");
    // Opening twice is no error: a screen already on the stack is left where it is and nothing is
    // pushed.
    if (openScreen()) return std::nullopt;
    std::shared_ptr<UIViewController> menu = tabs->menuViewController();
    bool segue = false;
    if (menu)
        for (const auto& s : menu->segueTemplates())
            segue = segue || s.identifier == kSegue;
    if (segue) {
        menu->performSegueWithIdentifier(kSegue);
    } else {
        // Until the menu has its row, the screen comes the way the row's segue brings it.
        UINavigationController* navigation = tabs->navigationController();
        std::shared_ptr<UIStoryboard> storyboard = tabs->storyboard();
        if (!navigation || !storyboard || !storyboard->containsScene(kScene))
            return scriptError("the personalization screen cannot be opened");
        navigation->pushViewController(storyboard->instantiateViewControllerWithIdentifier(kScene), true);
    }
    // The push plays out before the next line.
    RunLoop::main().runFor(durationFromSeconds(UINavigationController::kTransitionDuration + 0.05));
    // Neither the segue nor the push reports a result here, so the stack is searched again to
    // learn whether the screen arrived.
    if (!openScreen()) return scriptError("the personalization screen did not open");
    return std::nullopt;
}

// The seconds sit at a different index in each form: "alert 5" has them at 1, "google updated 5"
// at 2. The first argument is read unchecked, which relies on the minimum of one given at
// registration.
MaybeError wait(VantleAppHost&, const std::vector<std::string>& arguments) {
    const bool alert = arguments[0] == "alert";
    const std::size_t secondsAt = alert ? 1 : 2;
    if (!alert && arguments.size() < 2)
        return scriptError("\"personalization-wait\" takes a row and a state, or alert");
    if (alert && arguments.size() > 2)
        return scriptError("\"personalization-wait alert\" takes at most the seconds");
    double seconds = kDefaultWaitSeconds;
    if (arguments.size() > secondsAt) {
        std::optional<double> given = AppScript::number(arguments[secondsAt]);
        if (!given || *given < 0) return scriptError("\"personalization-wait\" takes seconds");
        seconds = *given;
    }
    if (alert)
        return waitUntil([&] { return alertOnScreen() != nullptr; }, seconds, "an alert");
    std::optional<Source> source = sourceNamed(arguments[0]);
    if (!source) return scriptError("no row \"" + arguments[0] + "\" (facebook, google, twitter)");
    const std::string state = arguments[1];
    // Names are checked before waiting, so a misspelt state fails at once instead of using up the
    // whole timeout.
    if (state != "running" && state != "updated" && state != "failed" && state != "idle")
        return scriptError("no state \"" + state + "\" (running, updated, failed, idle)");
    if (!openScreen()) return scriptError("the personalization screen is not open");
    return waitUntil(
        [&] {
            // Looked up anew at each poll: the screen may leave the stack while the loop runs, and
            // then the condition is simply not met.
            PersonalizationTableViewController* screen = openScreen();
            return screen && rowIs(screen->row(*source), state);
        },
        seconds, "the " + arguments[0] + " row to be " + state);
}

Value rowState(const PersonalizationTableViewController::Row& row) {
    Dictionary d;
    d["button"] = !row.button->isHidden();
    // A hidden label is reported as null, not as the text it may still hold. The colour below is
    // reported either way.
    d["status"] = row.statusLabel->isHidden() ? Value() : Value(row.statusLabel->text());
    d["statusColor"] = row.statusLabel->textColor().description();
    d["animating"] = row.activityIndicator->isAnimating();
    return d;
}

Value screenState() {
    PersonalizationTableViewController* screen = openScreen();
    // Without a loaded view there are no rows to describe, so the whole field is null.
    if (!screen || !screen->isViewLoaded()) return Value();
    Dictionary d;
    d["facebook"] = rowState(screen->row(Source::Facebook));
    d["google"] = rowState(screen->row(Source::Google));
    d["twitter"] = rowState(screen->row(Source::Twitter));
    d["resetting"] = screen->isGoogleResetting();
    Value alert;
    if (PersonalizationAlertController* shown = alertOnScreen()) {
        Array actions;
        for (const auto& action : shown->actions()) actions.push_back(Value(action.title));
        alert = Dictionary{{"title", shown->alertTitle() ? Value(*shown->alertTitle()) : Value()},
                           {"message", shown->message() ? Value(*shown->message()) : Value()},
                           {"actions", Value(std::move(actions))}};
    }
    // Stays null when no settled alert is shown.
    d["alert"] = alert;
    return d;
}

} // namespace

void registerPersonalizationScript() {
    static std::once_flag once;
    // Repeated calls register nothing more.
    std::call_once(once, [] {
        VantleAppHost::registerCommand("personalization", 0, 0, true, open);
        VantleAppHost::registerCommand("personalization-wait", 1, 3, true, wait);
        VantleAppHost::addStateField("personalization", screenState);
        VantleAppHost::addStateField("backgroundTasks", [] {
            return Value(static_cast<std::int64_t>(BackgroundTasks::shared().openCount()));
        });
    });
}

} // namespace vantle
