/*
 * Connects the language and dictionary screens to the app and to its script. Registration supplies
 * the dictionary manager's source, the scene factories, two commands and two state fields. Both
 * commands start from the window's navigation controller and return an error when it or the
 * expected screen is absent. They drive the main run loop themselves, so transitions and download
 * reports are handled before the next script line.
 */
#include "LanguageScreensHost.h"

#include "AppDelegate.h"
#include "AppScript.h"
#include "VantleAppHost.h"

#include <DictionaryViewController.h>
#include <LanguageViewController.h>
#include <RunLoop.h>
#include <UINavigationController.h>
#include <UISeconds.h>
#include <UIStoryboard.h>
#include <VantleSettingsManager.h>

#include <chrono>
#include <thread>

namespace vantle {

namespace {

// Null when there is no window or its root is not a navigation controller. The result is not owned
// by the caller.
UINavigationController* appNavigation(const VantleAppHost& host) {
    auto window = host.appWindow();
    if (!window) return nullptr;
    return dynamic_cast<UINavigationController*>(window->rootViewController().get());
}

MaybeError showScene(VantleAppHost& host, const std::vector<std::string>& arguments) {
    UINavigationController* navigation = appNavigation(host);
    if (!navigation) return Error{"vantle.app", 5, "the app has no navigation stack", ""};
    // The stack's own storyboard is preferred; "Main" serves a navigation controller that was not
    // made from one.
    std::shared_ptr<UIStoryboard> storyboard = navigation->storyboard()
                                                   ? navigation->storyboard()
                                                   : UIStoryboard::storyboardWithName("Main");
    // Checked before instantiation, so an unknown name ends as a script error with nothing pushed.
    if (!storyboard->containsScene(arguments[0]))
        return Error{"vantle.app", 5, "the storyboard has no scene \"" + arguments[0] + "\"", ""};
    navigation->pushViewController(storyboard->instantiateViewControllerWithIdentifier(arguments[0]), true);
    // The push is over before the next line.
    RunLoop::main().runFor(durationFromSeconds(UINavigationController::kTransitionDuration));
    return std::nullopt;
}

// Downloads run on threads of their own and report through the run loop,
// so this waits on the wall clock whatever clock the app runs on.
MaybeError waitForDownloads(VantleAppHost& host, const std::vector<std::string>& arguments) {
    std::optional<double> seconds = AppScript::number(arguments[0]);
    // Zero is accepted: the loop below still makes one full check before it looks at the deadline.
    if (!seconds || *seconds < 0) return Error{"vantle.app.script", 2, "wait-downloads takes seconds", ""};
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(*seconds));
    for (;;) {
        // Handles the reports that are already queued; without this the list of downloads would
        // not shrink while this function holds the main thread.
        RunLoop::main().runUntilIdle();
        // Looked up afresh in each round, since the tasks just run may have changed the top
        // screen.
        UINavigationController* navigation = appNavigation(host);
        auto* screen = navigation ? dynamic_cast<LanguageViewController*>(navigation->topViewController())
                                  : nullptr;
        if (!screen) return Error{"vantle.app", 5, "the language screen is not shown", ""};
        // Tested before the deadline, so downloads that finish in the last round count as success
        // even if the time is already up.
        if (screen->currentDownloads().empty()) return std::nullopt;
        if (std::chrono::steady_clock::now() > end)
            return Error{"vantle.app", 6, "downloads still running after " + arguments[0] + " s", ""};
        // A short pause leaves the processor to the download threads instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A setting that has no stored value becomes an empty Value, so the state field can still be
// reported.
Value setting(const char* key) {
    std::optional<Value> value = VantleSettingsManager::sharedSettingsManager().getSetting(key);
    return value ? *value : Value();
}

} // namespace

void registerLanguageScreens() {
    // The source is a function rather than a pointer, so the delegate is looked up when the
    // manager is asked for. It gives null while there is no delegate.
    DictionaryViewController::setDictionaryManagerSource([]() -> VNDictionaryManager* {
        AppDelegate* delegate = AppDelegate::appDelegate();
        return delegate ? delegate->dictionaryManager() : nullptr;
    });
    UIStoryboard::registerClass(kLanguageViewControllerScene,
                                [] { return std::make_shared<LanguageViewController>(); });
    UIStoryboard::registerClass(kDictionaryViewControllerScene,
                                [] { return std::make_shared<DictionaryViewController>(); });
    VantleAppHost::registerCommand("show", 1, 1, true, showScene);
    VantleAppHost::registerCommand("wait-downloads", 1, 1, true, waitForDownloads);
    // The flag lasts for the whole process, so calling this function again does not add the two
    // fields twice.
    static bool fieldsAdded = false;
    if (!fieldsAdded) {
        fieldsAdded = true;
        VantleAppHost::addStateField("languagePack", [] { return setting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY); });
        VantleAppHost::addStateField("languageInstalledOrder",
                                     [] { return setting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER); });
    }
}

} // namespace vantle
