// The contracts between the two deliverables, each played by its own process
// over one home folder: this test process is the containing app, the peer
// is the keyboard.

#include "ServicesTestSupport.h"

#include <InputModes.h>
#include <Subprocess.h>
#include <VantleEventManager.h>
#include <VantleExtensionSetupStatus.h>
#include <VantleFileManager.h>
#include <VantleSettingsManager.h>

#include <gtest/gtest.h>

namespace vantle {
namespace {

class CrossProcessTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // A keyboard executable of this test's own: keyboards that other
        // tests run at the same time are other programs.
        std::filesystem::create_directories(keyboardExe.parent_path());
        std::filesystem::copy_file(VANTLE_SERVICES_PEER, keyboardExe);
        VantleExtensionSetupStatus::setKeyboardExecutable(keyboardExe);
        VantleExtensionSetupStatus::load();
        setCurrentInputMode(VANTLE_EXTENSION_BUNDLE_ID);
    }

    std::filesystem::path keyboardExe = home / "bin" / "vantle-keyboard";
};

TEST_F(CrossProcessTest, AKeyboardWithFullAccessProvesItToTheContainer) {
    test::Subprocess keyboard(keyboardExe, {"keyboard", "full", "status"});
    ASSERT_EQ(keyboard.readLine(), "ready shared");
    EXPECT_TRUE(VantleExtensionSetupStatus::extensionHasFullAccessFromContainer());
    std::optional<std::string> key = VantleExtensionSetupStatus::extensionPidAndTimestampKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->rfind("com.vantle.extensionStatus." + std::to_string(keyboard.pid()) + "-", 0),
              0u)
        << *key;
    EXPECT_EQ(VantleSettingsManager::sharedSettingsManager().getSetting(*key), Value(true));
    keyboard.closeInput();
    EXPECT_EQ(keyboard.wait(), 0);
}

TEST_F(CrossProcessTest, AKeyboardWithoutFullAccessCannotProveIt) {
    test::Subprocess keyboard(keyboardExe, {"keyboard", "no-shared-container", "status"});
    ASSERT_EQ(keyboard.readLine(), "ready private");
    EXPECT_TRUE(VantleExtensionSetupStatus::extensionPidAndTimestampKey());
    EXPECT_FALSE(VantleExtensionSetupStatus::extensionHasFullAccessFromContainer());
    keyboard.closeInput();
    EXPECT_EQ(keyboard.wait(), 0);
}

TEST_F(CrossProcessTest, NoRunningKeyboardMeansNoAnswerYet) {
    EXPECT_FALSE(VantleExtensionSetupStatus::extensionPidAndTimestampKey());
    EXPECT_FALSE(VantleExtensionSetupStatus::extensionHasFullAccessFromContainer());
    test::Subprocess keyboard(keyboardExe, {"keyboard", "full", "status"});
    ASSERT_EQ(keyboard.readLine(), "ready shared");
    // The first answer was not decided, so the container asks again.
    EXPECT_TRUE(VantleExtensionSetupStatus::extensionHasFullAccessFromContainer());
}

TEST_F(CrossProcessTest, UsageEventsOfTheKeyboardReachTheContainersBadges) {
    ASSERT_EQ(test::runToEnd(keyboardExe, {"keyboard", "full", "events"}), 0);
    std::optional<Dictionary> events = VantleEventManager::getEvents();
    ASSERT_TRUE(events);
    EXPECT_EQ(events->at("com.vantle.event.swipedRight"), Value(3));
    EXPECT_EQ(events->at("com.vantle.event.emojiTyped"), Value(30));
}

TEST_F(CrossProcessTest, SettingsTheContainerSavesReachAKeyboardWithFullAccessOnly) {
    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_KEYBOARD_SIZE,
                                                               Value("VNKeyboardSize_SMALL"));
    auto read = [&](const char* access) {
        test::Subprocess keyboard(keyboardExe,
                                  {"keyboard", access, "read", VANTLE_SETTINGS_KEYBOARD_SIZE});
        keyboard.closeInput();
        std::optional<std::string> line = keyboard.readLine();
        EXPECT_EQ(keyboard.wait(), 0);
        return line.value_or("");
    };
    EXPECT_EQ(read("full"), "\"VNKeyboardSize_SMALL\"");
    EXPECT_EQ(read("no-shared-container"), "\"VNKeyboardSize_ORIGINAL\"");
}

TEST_F(CrossProcessTest, SharedFilesWrittenByOneAreReadByTheOther) {
    ASSERT_EQ(test::runToEnd(VANTLE_SERVICES_PEER,
                             {"container", "increment", "VNInternalDictionary.plist", "3"}),
              0);
    VantleFileManager& files = VantleFileManager::sharedInstance();
    std::optional<std::filesystem::path> found =
        files.pathForFilename("VNInternalDictionary.plist");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, files.directoryURL() / "VNInternalDictionary.plist");
}

} // namespace
} // namespace vantle
