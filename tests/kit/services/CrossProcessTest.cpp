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

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace vantle {
namespace {

// Plays the container in this process and launches the keyboard as a separate program from a
// private copy of the peer. The first argument handed to a peer is its role, the second the access
// level or, for a container, its command. Tests that look for a running keyboard depend on the
// private copy, since any other process started from the same path would change the answer.
class CrossProcessTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // A keyboard executable of this test's own: keyboards that other
        // tests run at the same time are other programs.
        std::filesystem::create_directories(keyboardExe.parent_path());
        // With its default options copy_file fails when the target already exists, so this relies
        // on a home folder that is new for the test. The parent folder has to be created first.
        std::filesystem::copy_file(VANTLE_SERVICES_PEER, keyboardExe);
        VantleExtensionSetupStatus::setKeyboardExecutable(keyboardExe);
        VantleExtensionSetupStatus::load();
        setCurrentInputMode(VANTLE_EXTENSION_BUNDLE_ID);
    }

    // This initializer runs while the fixture is being constructed, before SetUp, so home must
    // already hold its path once the base class has been constructed.
    std::filesystem::path keyboardExe = home / "bin" / "vantle-keyboard";
};

TEST_F(CrossProcessTest, AKeyboardWithFullAccessProvesItToTheContainer) {
    test::Subprocess keyboard(keyboardExe, {"keyboard", "full", "status"});
    // Waiting for the ready line is what orders the two processes: the container asks its question
    // after the keyboard has reported. The keyboard is kept running until closeInput, because the
    // key below is tied to a live process.
    ASSERT_EQ(keyboard.readLine(), "ready shared");
    EXPECT_TRUE(VantleExtensionSetupStatus::extensionHasFullAccessFromContainer());
    std::optional<std::string> key = VantleExtensionSetupStatus::extensionPidAndTimestampKey();
    ASSERT_TRUE(key);
    // rfind with position 0 is a starts-with test. For pid 4242 the key must begin with
    // "com.vantle.extensionStatus.4242-"; what follows the dash is not compared.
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
    // The key exists although access is missing, so finding a running keyboard and proving its
    // access are separate steps. A key without a matching entry the container can read must not
    // count as proof.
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
    // runToEnd comes first so that the keyboard has exited before the container reads. The 3 and
    // 30 below have to match what the peer's events command sends.
    ASSERT_EQ(test::runToEnd(keyboardExe, {"keyboard", "full", "events"}), 0);
    std::optional<Dictionary> events = VantleEventManager::getEvents();
    ASSERT_TRUE(events);
    EXPECT_EQ(events->at("com.vantle.event.swipedRight"), Value(3));
    EXPECT_EQ(events->at("com.vantle.event.emojiTyped"), Value(30));
}

TEST_F(CrossProcessTest, SettingsTheContainerSavesReachAKeyboardWithFullAccessOnly) {
    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_KEYBOARD_SIZE,
                                                               Value("VNKeyboardSize_SMALL"));
    // Starts a new keyboard for each access level, so no value can linger from the previous read.
    // The checks inside are EXPECT because ASSERT returns without a value and would not compile in
    // a lambda that returns a string. A missing line becomes "", which matches neither
    // expectation, as both contain quotes.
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

TEST_F(CrossProcessTest, AFirstRunOfBothLeavesDataOnlyTheUserCanRead) {
    // A permissive mask makes the check meaningful: under 022 a file created with 0666 ends up
    // 0644 and a folder created with 0777 ends up 0755, so private modes must come from the code
    // itself. The peers inherit the mask from this process.
    const mode_t previous = ::umask(022);
    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_THEME,
                                                               Value("Red,1,#FF0000,#00FF00"));
    ASSERT_EQ(test::runToEnd(VANTLE_SERVICES_PEER,
                             {"container", "increment", "VNInternalDictionary.plist", "1"}),
              0);
    ASSERT_EQ(test::runToEnd(keyboardExe, {"keyboard", "full", "events"}), 0);
    ASSERT_EQ(test::runToEnd(keyboardExe,
                             {"keyboard", "no-shared-container", "read", VANTLE_SETTINGS_THEME}),
              0);
    ::umask(previous);

    // Everything but what the test itself put there (the keyboard's
    // executable and the bundle).
    std::vector<std::string> wider;
    size_t files = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(home.path());
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        // The depth test limits the exception to the top level; a deeper folder with one of these
        // names is still checked.
        if (it.depth() == 0 && (name == "bin" || name == "bundle")) {
            it.disable_recursion_pending();
            continue;
        }
        // symlink_status looks at the entry itself, so a link is judged by its own mode and not by
        // that of its target.
        const auto status = std::filesystem::symlink_status(it->path());
        const auto mode = static_cast<unsigned>(status.permissions());
        const bool folder = std::filesystem::is_directory(status);
        files += !folder;
        // The comparison is exact, so a mode narrower than expected is listed too. The mode is
        // printed in decimal: a file left at 0644 shows up as 420, a folder at 0755 as 493.
        if (mode != (folder ? 0700u : 0600u))
            wider.push_back(it->path().string() + " " + std::to_string(mode));
    }
    EXPECT_EQ(wider, std::vector<std::string>{});
    // Settings of both stores, the word list, the events file, their locks.
    EXPECT_GE(files, 6u);
}

} // namespace
} // namespace vantle
