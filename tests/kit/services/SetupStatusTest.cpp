#include "ServicesTestSupport.h"

#include <FileSystem.h>
#include <InputModes.h>
#include <NotificationCenter.h>
#include <PropertyList.h>
#include <Runtime.h>
#include <UserDefaults.h>
#include <VantleExtensionSetupStatus.h>
#include <VantleSettingsManager.h>

#include <Log.h>
#include <Subprocess.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

namespace vantle {
namespace {

using SetupStatusTest = test::ServicesTest;

const std::filesystem::path kKeyboardExe = "/opt/vantle/bin/vantle-keyboard";

ProcessRecord record(pid_t pid, uid_t uid, std::filesystem::path exe,
                     std::string shortName = "vantle-keyboard", std::int64_t start = 1420070400) {
    return ProcessRecord{pid, uid, start, std::move(shortName), std::move(exe)};
}

struct DecisionCase {
    const char* name;
    bool beenActive;
    std::optional<std::vector<ProcessRecord>> processes;
    bool keyStored;
    bool answer;
    bool decided;
    const char* analyticsError; // the non-fatal error reported, if any
};

class FullAccessFromContainer : public SetupStatusTest,
                                public ::testing::WithParamInterface<DecisionCase> {};

// The keyboard's executable stands in a temporary folder so that "the same
// file" can be checked for real.
std::filesystem::path keyboardExe(const test::TempDir& home) {
    return home / "bin" / "vantle-keyboard";
}

TEST_P(FullAccessFromContainer, DecisionTable) {
    const DecisionCase& c = GetParam();
    std::filesystem::path exe = keyboardExe(home);
    std::filesystem::create_directories(exe.parent_path());
    ASSERT_FALSE(fs::writeFile(exe, "#!", false));
    VantleExtensionSetupStatus::setKeyboardExecutable(exe);
    // Resolve the placeholder executables of the table.
    std::optional<std::vector<ProcessRecord>> processes = c.processes;
    if (processes) {
        for (ProcessRecord& r : *processes)
            if (r.executable == kKeyboardExe) r.executable = exe;
    }
    ProcessList::setShared(std::make_shared<StaticProcessList>(processes));
    if (c.beenActive) {
        setCurrentInputMode("com.morravine.Vantle.extension");
        VantleExtensionSetupStatus::somethingChanged({});
    }
    if (c.keyStored) {
        ASSERT_FALSE(UserDefaults::suite(VANTLE_APP_GROUP)
                         ->setObject("com.vantle.extensionStatus.200-1420070400", Value(true)));
    }

    bool decided = false;
    EXPECT_EQ(VantleExtensionSetupStatus::_extensionHasFullAccessFromContainer(decided), c.answer);
    EXPECT_EQ(decided, c.decided);
    std::vector<AnalyticsRecord> records = analytics->records();
    if (c.analyticsError) {
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].description, c.analyticsError);
        EXPECT_EQ(records[0].className, "VantleExtensionSetupStatus");
    } else {
        EXPECT_TRUE(records.empty());
    }
}

const uid_t kMe = ::geteuid();
INSTANTIATE_TEST_SUITE_P(
    Cases, FullAccessFromContainer,
    ::testing::Values(
        DecisionCase{
            "neverActive", false, std::vector{record(200, kMe, kKeyboardExe)}, true, false, false,
            "extension process has not been active, and container app is checking for full access"},
        DecisionCase{
            "noKeyboardRunning", true, std::vector<ProcessRecord>{}, true, false, false,
            "VantleExtension process is not running, while client is checking for full access"},
        DecisionCase{
            "listUnreadable", true, std::nullopt, true, false, false,
            "VantleExtension process is not running, while client is checking for full access"},
        DecisionCase{
            "otherUser", true, std::vector{record(200, kMe + 1, kKeyboardExe)}, true, false, false,
            "VantleExtension process is not running, while client is checking for full access"},
        DecisionCase{
            "sameNameOtherExecutable", true,
            std::vector{record(200, kMe, "/tmp/vantle-keyboard", "com.morravine.Va")}, true, false,
            false,
            "VantleExtension process is not running, while client is checking for full access"},
        DecisionCase{"keyStored", true,
                     std::vector{record(100, kMe, "/bin/sh"), record(200, kMe, kKeyboardExe)}, true,
                     true, true, nullptr},
        DecisionCase{"keyWrittenASecondApart", true,
                     std::vector{record(200, kMe, kKeyboardExe, "vantle-keyboard", 1420070399)},
                     true, true, true, nullptr},
        DecisionCase{"keyOfAnotherStart", true,
                     std::vector{record(200, kMe, kKeyboardExe, "vantle-keyboard", 1420070300)},
                     true, false, true, nullptr},
        DecisionCase{"keyAbsent", true, std::vector{record(200, kMe, kKeyboardExe)}, false, false,
                     true, nullptr}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(SetupStatusTest, ContainerCachesOnlyADecidedAnswer) {
    std::filesystem::path exe = keyboardExe(home);
    std::filesystem::create_directories(exe.parent_path());
    ASSERT_FALSE(fs::writeFile(exe, "#!", false));
    VantleExtensionSetupStatus::setKeyboardExecutable(exe);
    ProcessList::setShared(std::make_shared<StaticProcessList>(std::vector{record(200, kMe, exe)}));
    ASSERT_FALSE(UserDefaults::suite(VANTLE_APP_GROUP)
                     ->setObject("com.vantle.extensionStatus.200-1420070400", Value(true)));

    EXPECT_FALSE(
        VantleExtensionSetupStatus::extensionHasFullAccessFromContainer()); // never active: asked
                                                                            // again
    setCurrentInputMode("com.morravine.Vantle.extension");
    VantleExtensionSetupStatus::somethingChanged({});
    EXPECT_TRUE(VantleExtensionSetupStatus::extensionHasFullAccessFromContainer());
    ASSERT_FALSE(UserDefaults::suite(VANTLE_APP_GROUP)
                     ->removeObject("com.vantle.extensionStatus.200-1420070400"));
    EXPECT_TRUE(VantleExtensionSetupStatus::extensionHasFullAccessFromContainer()); // decided: kept
}

TEST_F(SetupStatusTest, WrongProcessIsALogicError) {
    bool decided = false;
    become(VANTLE_EXTENSION_BUNDLE_ID);
    try {
        VantleExtensionSetupStatus::_extensionHasFullAccessFromContainer(decided);
        ADD_FAILURE();
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "hasFullAccessLogicError");
        EXPECT_EQ(e.reason(), "_extensionHasFullAccessFromContainer not called from container");
    }
    become(VANTLE_CONTAINER_BUNDLE_ID);
    try {
        VantleExtensionSetupStatus::_extensionHasFullAccessFromExtension();
        ADD_FAILURE();
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "hasFullAccessLogicError");
        EXPECT_EQ(e.reason(), "_extensionHasFullAccessFromExtension not called from extension");
    }
}

TEST_F(SetupStatusTest, KeyboardProbeNeedsTheSharedContainerAndLeavesNothing) {
    std::filesystem::path container = paths::appGroupContainer(VANTLE_APP_GROUP);
    paths::provisionAppGroupContainer(VANTLE_APP_GROUP);
    for (AccessLevel level :
         {AccessLevel::Full, AccessLevel::NoSharedContainer, AccessLevel::ReadOnly}) {
        become(VANTLE_EXTENSION_BUNDLE_ID, level);
        EXPECT_EQ(VantleExtensionSetupStatus::_extensionHasFullAccessFromExtension(),
                  level == AccessLevel::Full);
    }
    AccessPolicy::setLevel(AccessLevel::Full);
    EXPECT_TRUE(fs::listDirectory(container).empty());
}

TEST_F(SetupStatusTest, AProbeWithoutRoomJudgesAccessByReadingTheContainer) {
    paths::provisionAppGroupContainer(VANTLE_APP_GROUP);
    std::vector<std::string> warnings;
    setLogSink([&](LogLevel level, std::string_view, std::string_view message) {
        if (level >= LogLevel::Warning) warnings.emplace_back(message);
    });
    struct Case {
        const char* name;
        int writeError;
        AccessLevel level; // what the container may be read with
        bool answer;
    } cases[] = {
        {"no space, container readable", ENOSPC, AccessLevel::Full, true},
        {"over quota, container readable", EDQUOT, AccessLevel::Full, true},
        {"no space, container out of reach", ENOSPC, AccessLevel::NoSharedContainer, false},
        {"no permission", EACCES, AccessLevel::Full, false},
        {"read-only file system", EROFS, AccessLevel::Full, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        become(VANTLE_EXTENSION_BUNDLE_ID, c.level);
        VantleExtensionSetupStatus::setProbeWriter(
            [&](const std::filesystem::path& file, std::string_view) -> MaybeError {
                return posixError(c.writeError, "create", file.string());
            });
        EXPECT_EQ(VantleExtensionSetupStatus::_extensionHasFullAccessFromExtension(), c.answer);
    }
    VantleExtensionSetupStatus::setProbeWriter({});
    setLogSink({});
    // Said once, however often the probe runs into a full disk.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("No space left on device"), std::string::npos) << warnings[0];
}

// A small file system mounted over the container, filled to its last byte;
// unmounted when the test ends.
class FullContainer {
public:
    explicit FullContainer(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directories(folder);
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0;
    }
    ~FullContainer() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    void fill() {
        const int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        for (size_t n = 512; n > 0; n /= 2)
            while (::write(fd, block.data(), n) > 0) {
            }
        ::close(fd);
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

TEST_F(SetupStatusTest, AFullContainerKeepsTheSharedSettingsVisible) {
    // The containing app has saved a setting; then the disk filled up.
    FullContainer full(paths::appGroupContainer(VANTLE_APP_GROUP));
    ASSERT_EQ(test::runToEnd(VANTLE_SERVICES_PEER, {"container", "save", "com.vantle.setting.theme",
                                                    "Red,1,#FF0000,#00FF00"}),
              0);
    if (full.mounted()) {
        full.fill();
    } else {
        // Without the right to mount one, the probe's writer fails as a full
        // disk fails it.
        VantleExtensionSetupStatus::setProbeWriter(
            [](const std::filesystem::path& file, std::string_view) -> MaybeError {
                return posixError(ENOSPC, "write", file.string());
            });
    }
    become(VANTLE_EXTENSION_BUNDLE_ID);
    EXPECT_TRUE(VantleExtensionSetupStatus::extensionHasFullAccessFromExtension());
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    EXPECT_TRUE(settings.usesSharedSuite());
    EXPECT_EQ(settings.currentTheme(), "Red,1,#FF0000,#00FF00");
    VantleExtensionSetupStatus::setProbeWriter({});
}

TEST_F(SetupStatusTest, KeyboardAnswerIsFixedForTheProcess) {
    become(VANTLE_EXTENSION_BUNDLE_ID, AccessLevel::NoSharedContainer);
    EXPECT_FALSE(VantleExtensionSetupStatus::extensionHasFullAccessFromExtension());
    AccessPolicy::setLevel(AccessLevel::Full);
    EXPECT_FALSE(VantleExtensionSetupStatus::extensionHasFullAccessFromExtension());
}

TEST_F(SetupStatusTest, ActiveKeyboardObservation) {
    std::vector<std::string> posted;
    int owner = 0;
    for (const char* name : {VantleFileManagerRestart, VantleFileManagerReset})
        NotificationCenter::defaultCenter().addObserver(&owner, name, [&](const Notification& n) {
            EXPECT_EQ(n.sender, VantleExtensionSetupStatus::statusClass());
            posted.push_back(n.name);
        });

    // Before any input mode is known, nothing can be looked up: nothing changes.
    VantleExtensionSetupStatus::load();
    EXPECT_TRUE(posted.empty());

    setCurrentInputMode("com.morravine.Vantle.extension"); // observed through load()
    EXPECT_TRUE(VantleExtensionSetupStatus::isExtensionActive());
    setCurrentInputMode("com.example.other-keyboard");
    EXPECT_FALSE(VantleExtensionSetupStatus::isExtensionActive());
    EXPECT_TRUE(VantleExtensionSetupStatus::hasExtensionBeenActive());
    setCurrentInputMode(std::nullopt);
    EXPECT_EQ(posted,
              (std::vector<std::string>{"VantleFileManagerRestart", "VantleFileManagerReset",
                                        "VantleFileManagerReset"}));

    Runtime::removeClass(kInputModeClass);
    VantleExtensionSetupStatus::somethingChanged({});
    EXPECT_EQ(posted.size(), 3u);
    NotificationCenter::defaultCenter().removeObserver(&owner);
}

TEST_F(SetupStatusTest, AddedToSettingsReadsTheSystemsKeyboardList) {
    EXPECT_FALSE(VantleExtensionSetupStatus::isAddedToSettings());
    std::filesystem::create_directories(paths::systemDirectory());
    ASSERT_FALSE(plist::writeFile(
        Value(Dictionary{{"AppleKeyboards", Array{Value("en_US@sw=QWERTY"),
                                                  Value("com.morravine.Vantle.extension")}}}),
        UserDefaults::globalDomainFile()));
    EXPECT_TRUE(VantleExtensionSetupStatus::isAddedToSettings());
}

TEST_F(SetupStatusTest, StatusKeyFormat) {
    EXPECT_EQ(VantleExtensionSetupStatus::statusKeyFor(record(4321, kMe, "/x")),
              "com.vantle.extensionStatus.4321-1420070400");
    ProcessList::setShared(std::make_shared<StaticProcessList>(std::nullopt));
    EXPECT_FALSE(VantleExtensionSetupStatus::extensionPidAndTimestampKey());
}

} // namespace
} // namespace vantle
