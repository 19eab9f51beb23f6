#pragma once
// Each test runs in its own process as the containing app (as the base
// screens' tests do), with the app's bundle from the build, a reachability
// source the test drives and the app's classes registered, all before
// anything of the app is used.

#include "base/AppBaseTestSupport.h"

#include <AppClasses.h>
#include <AppDelegate.h>
#include <VNTabBarViewController.h>
#include <VantleAppHost.h>

#include <Analytics.h>
#include <Clock.h>
#include <CrashReporter.h>
#include <InputModes.h>
#include <Log.h>
#include <LogSinks.h>
#include <Paths.h>
#include <RunLoop.h>
#include <ScriptedReachabilitySource.h>
#include <Subprocess.h>
#include <TempDir.h>
#include <UIApplication.h>
#include <UINavigationController.h>
#include <UIScreen.h>
#include <UISeconds.h>
#include <VantleExtensionSetupStatus.h>
#include <VantleProcess.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vantle::test {

class AppTest : public AppBaseTest {
protected:
    AppTest() : AppBaseTest(VANTLE_APP_RESOURCES) {}

    void SetUp() override {
        AppBaseTest::SetUp();
        Reachability::setSourceFactory([source = routes] { return source; });
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 375, 667));
        setLogSink([this](LogLevel level, std::string_view category, std::string_view message) {
            logged.push_back(std::string(logLevelName(level)) + " " + std::string(category) + ": " +
                             std::string(message));
        });
        VantleExtensionSetupStatus::load();
        registerAppClasses();
    }
    void TearDown() override {
        setLogSink({});
        Logger::removeAllLoggers();
    }

    // The keyboard added in the system settings, and the current one.
    static void keyboardIsSetUp(bool added, bool active) {
        if (added) {
            ASSERT_FALSE(VantleAppHost::addKeyboardToSettings());
        }
        if (active) setCurrentInputMode(VANTLE_EXTENSION_BUNDLE_ID);
    }
    static void settle() { RunLoop::main().runUntilIdle(); }
    static UIApplication& app() { return UIApplication::sharedApplication(); }
    AppDelegate& delegate() { return *AppDelegate::appDelegate(); }
    VNTabBarViewController& tabs() { return *host.tabBarController(); }

    std::shared_ptr<ScriptedReachabilitySource> routes = std::make_shared<ScriptedReachabilitySource>();
    std::vector<std::string> logged;
    VantleAppHost host;
};

// Runs vantle-app headless on a script in the test's home; its output
// (stderr too) line by line, and its exit status.
struct AppRun {
    int status = -1;
    std::vector<std::string> lines;
    std::vector<std::string> states; // the JSON lines
};

inline AppRun runApp(const TempDir& home, const std::string& script, const std::string& pictures = "pictures") {
    // The child's home is the test's, never the user's.
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);
    const auto file = home.write("script.txt", script);
    Subprocess child("/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>&1", VANTLE_APP_EXECUTABLE, "--headless",
                                 "--script", file.string(), "--png", (home / pictures).string()});
    AppRun run;
    while (std::optional<std::string> line = child.readLine()) {
        if (!line->empty() && line->front() == '{') run.states.push_back(*line);
        run.lines.push_back(*line);
    }
    run.status = child.wait();
    return run;
}

} // namespace vantle::test
