#pragma once
// The language and dictionary screens in the running app: each test is the
// containing app in a process of its own (AppTest: a fresh home, the app's
// bundle, a virtual clock) with the keyboard set up and full access, and
// pushes the screen onto the app's navigation stack as its segue does.
// Downloads run on real threads against a store on 127.0.0.1 and report
// through the run loop, so the tests run the loop until the reports they
// wait for have arrived (woken by each post, within a wall-clock limit).

#include "../AppTestSupport.h"
#include "LanguagesTestSupport.h"

#include <DictionaryViewController.h>
#include <LanguageTableViewCell.h>
#include <LanguageViewController.h>

#include <AccessPolicy.h>
#include <UIStoryboard.h>
#include <VantleSettingsManager.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace vantle::test {

class ScreensTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ::unsetenv(VANTLE_PACK_STORE_ENVIRONMENT);
        AccessPolicy::setLevel(AccessLevel::Full);
        keyboardIsSetUp(true, true);
    }

    // The app reads its store from a settings file, as deployed.
    void useStore(const std::string& endpoint, const StoreCredentials& credentials) {
        const auto file = home / "store.plist";
        writeStoreSettings(file, VantlePackStore{endpoint, kBucket, credentials.region, credentials.accessKeyId,
                                                 credentials.secretAccessKey, 0});
        ::setenv(VANTLE_PACK_STORE_ENVIRONMENT, file.c_str(), 1);
    }
    void useStore(const FakeObjectStore& store) { useStore(store.endpoint(), store.credentials()); }

    static VantleSettingsManager& settings() { return VantleSettingsManager::sharedSettingsManager(); }
    static Value setting(const char* key) { return settings().getSetting(key).value_or(Value()); }
    static Value codes(std::initializer_list<const char*> list) {
        Array out;
        for (const char* code : list) out.emplace_back(code);
        return Value(std::move(out));
    }
    static std::filesystem::path resources() { return VantleFileManager::sharedInstance().directoryURL(); }
    static std::filesystem::path packPath(const std::string& code) {
        return resources() / ("resourceArchive-" + code + ".jet");
    }

    void launch() {
        app().launch("AppDelegate");
        settle();
    }
    UINavigationController& navigation() {
        return *std::dynamic_pointer_cast<UINavigationController>(host.appWindow()->rootViewController());
    }
    // The scene pushed as a show segue pushes it, the push over.
    template <typename Screen> std::shared_ptr<Screen> open(const char* scene) {
        auto screen = std::dynamic_pointer_cast<Screen>(
            navigation().storyboard()->instantiateViewControllerWithIdentifier(scene));
        navigation().pushViewController(screen, true);
        advance(UINavigationController::kTransitionDuration);
        settle();
        host.appWindow()->layoutIfNeeded();
        return screen;
    }
    void close() {
        navigation().popViewControllerAnimated(false);
        settle();
    }

    // The front-most view on screen with that label; null (and a failure) when none.
    UIView* labelled(const std::string& label) {
        host.appWindow()->layoutIfNeeded();
        Error error;
        UIView* view = host.viewLabelled(label, &error);
        if (!view) ADD_FAILURE() << error.description;
        return view;
    }
    bool shows(const std::string& label) {
        host.appWindow()->layoutIfNeeded();
        return host.viewLabelled(label, nullptr) != nullptr;
    }
    void tap(const std::string& label) {
        if (UIView* view = labelled(label)) host.tap(*view);
        host.appWindow()->layoutIfNeeded();
    }

    // Runs the loop until done() holds; false after the limit.
    static bool pumpUntil(const std::function<bool()>& done,
                          std::chrono::seconds limit = std::chrono::seconds(60)) {
        std::mutex mutex;
        std::condition_variable posted;
        bool woken = false;
        RunLoop::main().setWakeHandler([&] {
            std::lock_guard lock(mutex);
            woken = true;
            posted.notify_one();
        });
        const auto end = std::chrono::steady_clock::now() + limit;
        bool met = false;
        for (;;) {
            RunLoop::main().runUntilIdle();
            if ((met = done())) break;
            std::unique_lock lock(mutex);
            if (!posted.wait_until(lock, end, [&] { return woken; })) break;
            woken = false;
        }
        RunLoop::main().setWakeHandler({});
        return met;
    }

    static std::vector<std::string> displays(const std::vector<LanguageEntry>& entries) {
        std::vector<std::string> out;
        for (const LanguageEntry& entry : entries) out.push_back(entry.display);
        return out;
    }
    static UITableViewCell* row(LanguageViewController& screen, int row, int section) {
        screen.tableView().layoutIfNeeded();
        return screen.tableView().cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)).get();
    }
};

} // namespace vantle::test
