#pragma once
// Each test runs in its own process with a fresh home folder, a bundle
// resource folder of its own and recording analytics and crash reporting,
// set up before any of the process-wide services is created.

#include <AccessPolicy.h>
#include <Analytics.h>
#include <CrashReporter.h>
#include <Paths.h>
#include <TempDir.h>
#include <VantleProcess.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vantle::test {

class ServicesTest : public ::testing::Test {
protected:
    // Which deliverable the test process plays.
    void become(const char* bundleIdentifier, AccessLevel level = AccessLevel::Full) {
        Bundle::setMainIdentifier(bundleIdentifier);
        AccessPolicy::setLevel(level);
    }

    void SetUp() override {
        ::setenv("VANTLE_HOME", home.path().c_str(), 1);
        std::filesystem::create_directories(bundle);
        paths::setBundleResourcesDirectory(bundle);
        AnalyticsSink::setShared(analytics);
        CrashReporter::setShared(crashes);
        become(VANTLE_CONTAINER_BUNDLE_ID);
    }

    TempDir home;
    std::filesystem::path bundle = home / "bundle";
    std::shared_ptr<RecordingAnalyticsSink> analytics = std::make_shared<RecordingAnalyticsSink>();
    std::shared_ptr<RecordingCrashReporter> crashes = std::make_shared<RecordingCrashReporter>();
};

} // namespace vantle::test
