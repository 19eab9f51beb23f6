#pragma once
// Each test runs in its own process as the containing app: a fresh home
// folder, a bundle folder of the test's choosing, a virtual clock, and
// recording analytics and crash reporter, all in place before the theme
// manager and the settings store are first used.

#include <Analytics.h>
#include <Clock.h>
#include <CrashReporter.h>
#include <Log.h>
#include <Paths.h>
#include <RunLoop.h>
#include <TempDir.h>
#include <UIScreen.h>
#include <UISeconds.h>
#include <VantleProcess.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace vantle::test {

class AppBaseTest : public ::testing::Test {
protected:
    // A bundle folder: the base tests' own fixtures, or the app's bundle.
    explicit AppBaseTest(std::filesystem::path bundle) : bundle_(std::move(bundle)) {}
#ifdef VANTLE_APP_BASE_FIXTURES
    AppBaseTest() : AppBaseTest(VANTLE_APP_BASE_FIXTURES) {}
#endif

    void SetUp() override {
        ::setenv("VANTLE_HOME", home.path().c_str(), 1);
        Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
        paths::provisionAppGroupContainer(VANTLE_APP_GROUP);
        paths::provisionProcessFolders();
        paths::setBundleResourcesDirectory(bundle_);
        Clock::setCurrent(clock);
        ASSERT_EQ(&RunLoop::main().clock(), clock.get());
        AnalyticsSink::setShared(analytics);
        CrashReporter::setShared(crashes);
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 320, 568));
    }

    static void advance(double seconds) { RunLoop::main().runFor(durationFromSeconds(seconds)); }

    TempDir home;
    std::filesystem::path bundle_;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<RecordingAnalyticsSink> analytics = std::make_shared<RecordingAnalyticsSink>();
    std::shared_ptr<RecordingCrashReporter> crashes = std::make_shared<RecordingCrashReporter>();
};

} // namespace vantle::test
