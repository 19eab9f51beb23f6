#pragma once
// Each test runs in its own process with a fresh home folder, a bundle of
// its own holding a tiny US English pack, the keyboard's identity with full
// access, a virtual clock and recording reporters, all set up before any
// process-wide service exists.

#include "BridgeFakes.h"

#include <AccessPolicy.h>
#include <Analytics.h>
#include <Clock.h>
#include <CrashReporter.h>
#include <Paths.h>
#include <RunLoop.h>
#include <TempDir.h>
#include <TinyPack.h>
#include <VantleFileManager.h>
#include <VantleProcess.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace vantle::test {

inline pack::TinyPack tinyPack(const std::string& languageTag = "en-US") {
    pack::TinyPack pack;
    pack.languageTag = languageTag;
    pack.words = {{"the", 500}, {"hello", 90}, {"world", 80},
                  {"cat", 40},  {"car", 30},   {"big", 20}};
    pack.bigrams = {{"hello world", 20}};
    return pack;
}

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("VANTLE_HOME", home.path().c_str(), 1);
        std::filesystem::create_directories(bundle);
        paths::setBundleResourcesDirectory(bundle);
        Bundle::setMainIdentifier(VANTLE_EXTENSION_BUNDLE_ID);
        AccessPolicy::setLevel(AccessLevel::Full);
        Clock::setCurrent(clock);
        AnalyticsSink::setShared(std::make_shared<RecordingAnalyticsSink>());
        CrashReporter::setShared(std::make_shared<RecordingCrashReporter>());
        VantleAudioFeedback::setShared(audio);
        pack::writeTinyPack(tinyPack(), bundle / "resourceArchive-en-US.jet");
    }

    std::filesystem::path sharedResources() const {
        return VantleFileManager::sharedInstance().directoryURL();
    }
    // Lets the host deliver its notices and the keyboard's delayed work run.
    static void settle() { RunLoop::main().runFor(std::chrono::milliseconds(50)); }

    TempDir home;
    std::filesystem::path bundle = home / "bundle";
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<RecordingAudioFeedback> audio = std::make_shared<RecordingAudioFeedback>();
};

// The engine manager over a simulated host field, as the keyboard drives it.
class KeyboardTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        document = std::make_unique<HostDocument>(RunLoop::main());
        inputViewController = std::make_unique<HostedInputViewController>(*document);
    }
    void TearDown() override {
        if (manager) {
            manager->setControlDelegate(nullptr);
            manager->setDataDelegate(nullptr);
        }
    }

    VantleEngineManager& start() {
        manager = &VantleEngineManager::sharedVantleEngineManagerWithControlDelegate(
            &control, inputViewController.get());
        inputViewController->attach(*manager);
        return *manager;
    }

    RecordingControlDelegate control;
    std::unique_ptr<HostDocument> document;
    std::unique_ptr<HostedInputViewController> inputViewController;
    VantleEngineManager* manager = nullptr;
};

} // namespace vantle::test
