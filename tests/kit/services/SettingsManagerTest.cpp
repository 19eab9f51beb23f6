#include "ServicesTestSupport.h"

#include <NotificationCenter.h>
#include <PropertyList.h>
#include <Subprocess.h>
#include <UserDefaults.h>
#include <VantleSettingsManager.h>

#include <gtest/gtest.h>

#include <vector>

namespace vantle {
namespace {

using SettingsManagerTest = test::ServicesTest;

struct Recorder {
    std::vector<Value> objects;
    Recorder() {
        NotificationCenter::defaultCenter().addObserver(
            this, VANTLE_SETTINGS_DidChangeNotification,
            [this](const Notification& n) { objects.push_back(n.object); });
    }
    ~Recorder() { NotificationCenter::defaultCenter().removeObserver(this); }
};

TEST_F(SettingsManagerTest, AFreshStoreHoldsExactlyTheTwelveDefaults) {
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    EXPECT_TRUE(settings.usesSharedSuite());
    EXPECT_EQ(settings.appGroup(), "group.com.morravine.Vantle");
    const Dictionary expected = {
        {"com.vantle.setting.spacebarRow", true},
        {"com.vantle.setting.invisible", false},
        {"com.vantle.setting.userAutoCorrection", true},
        {"com.vantle.setting.userAutoCapitalization", true},
        {"com.vantle.setting.fastDelete", true},
        {"com.vantle.setting.keyboardClicks", true},
        {"com.vantle.setting.typingSounds", true},
        {"com.vantle.setting.languagePack", "en-US"},
        {"com.vantle.setting.languageInstalledOrder", Array{Value("en-US")}},
        {"com.vantle.setting.theme", "Jet Black,0,#FF2d2d2d,#FF141414"},
        {"com.vantle.setting.keyboardSize", "VNKeyboardSize_ORIGINAL"},
        {"com.vantle.tutorial.nextKeyboardHintCount", 0},
    };
    // On disk, typed as the other deliverable reads them.
    EXPECT_EQ(plist::readFile(UserDefaults::suiteFile("group.com.morravine.Vantle")),
              Value(expected));
    EXPECT_EQ(settings.getVantleDefaults(), expected);
    EXPECT_TRUE(settings.getSetting("com.vantle.setting.spacebarRow")->isBool());
    EXPECT_TRUE(settings.getSetting("com.vantle.tutorial.nextKeyboardHintCount")->isInteger());
    for (const char* absent :
         {"com.vantle.setting.speak", "com.vantle.setting.recentUsedEmojis",
          "com.vantle.event.countEmojisTyped", "com.vantle.tutorial.spacebarOnHintCount"})
        EXPECT_FALSE(settings.getSetting(absent)) << absent;
    EXPECT_EQ(settings.currentLanguage(), "en-US");
    EXPECT_EQ(settings.currentTheme(), "Jet Black,0,#FF2d2d2d,#FF141414");
    EXPECT_EQ(VantleSettingsManager::getBundledLanguage(), "en-US");
}

TEST_F(SettingsManagerTest, AStoreThatHasRunBeforeKeepsWhatItHolds) {
    const Dictionary stored = {{"com.vantle.setting.languagePack", "de-DE"},
                               {"com.vantle.setting.spacebarRow", false}};
    std::filesystem::path file = UserDefaults::suiteFile("group.com.morravine.Vantle");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_FALSE(plist::writeFile(Value(stored), file));
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    EXPECT_EQ(settings.defaults().dictionaryRepresentation(), stored);
    EXPECT_EQ(settings.getVantleDefaults(), stored);
    EXPECT_EQ(settings.currentLanguage(), "de-DE");
}

TEST_F(SettingsManagerTest, SavingAcceptsOnlyTheNamespaceAndPostsExactlyTheChange) {
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    Recorder recorder;
    EXPECT_FALSE(settings.saveSetting("theme", Value("Other,0,#000000,#000000")));
    EXPECT_FALSE(settings.saveSetting("Com.vantle.setting.theme", Value("x")));
    EXPECT_FALSE(settings.saveSetting(std::optional<std::string>(), Value(true)));
    EXPECT_TRUE(recorder.objects.empty());
    EXPECT_FALSE(settings.getSetting("theme"));

    ASSERT_FALSE(settings.saveSetting("com.vantle.setting.spacebarRow", Value(false)));
    ASSERT_EQ(recorder.objects.size(), 1u);
    EXPECT_EQ(recorder.objects[0], Value(Dictionary{{"com.vantle.setting.spacebarRow", false}}));
    EXPECT_EQ(settings.getSetting("com.vantle.setting.spacebarRow"), Value(false));

    EXPECT_TRUE(VantleSettingsManager::isVantleSetting("com.vantle."));
    EXPECT_FALSE(VantleSettingsManager::isVantleSetting("com.vantle"));
}

TEST_F(SettingsManagerTest, LoadSettingsPostsTheWholeStore) {
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    ASSERT_FALSE(settings.saveSetting("com.vantle.setting.speak", Value(true)));
    Recorder recorder;
    settings.loadSettings();
    ASSERT_EQ(recorder.objects.size(), 1u);
    const Dictionary& all = *recorder.objects[0].dictionary();
    EXPECT_EQ(all.size(), 13u);
    for (const auto& [key, value] : VantleSettingsManager::firstRunDefaults())
        EXPECT_EQ(all.at(key), value) << key;
}

TEST_F(SettingsManagerTest, AMissingOrEmptyLanguageRaises) {
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    for (const Value& bad : {Value(""), Value(), Value(3)}) {
        ASSERT_FALSE(settings.saveSetting("com.vantle.setting.languagePack", bad));
        try {
            (void)settings.currentLanguage();
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const NamedException& e) {
            EXPECT_EQ(e.name(), "EmptyLanguage");
            EXPECT_EQ(e.reason().rfind("language: <", 0), 0u) << e.reason();
        }
    }
}

TEST_F(SettingsManagerTest, TwoProcessesWriting100KeysEachLeaveAll200) {
    VantleSettingsManager::sharedSettingsManager();
    test::Subprocess first(VANTLE_SERVICES_PEER, {"container", "settings", "a", "100"});
    test::Subprocess second(VANTLE_SERVICES_PEER, {"container", "settings", "b", "100"});
    first.closeInput();
    second.closeInput();
    ASSERT_EQ(first.wait(), 0);
    ASSERT_EQ(second.wait(), 0);
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(
                settings.getSetting("com.vantle.test." + std::string(prefix) + std::to_string(i)),
                Value(i));
    EXPECT_EQ(settings.defaults().dictionaryRepresentation().size(), 212u);
}

TEST_F(SettingsManagerTest, AKeyboardWithoutFullAccessKeepsAPrivateStore) {
    become(VANTLE_EXTENSION_BUNDLE_ID, AccessLevel::NoSharedContainer);
    ASSERT_EQ(test::runToEnd(VANTLE_SERVICES_PEER, {"container", "save", "com.vantle.setting.theme",
                                                    "Red,1,#FF0000,#00FF00"}),
              0);
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    EXPECT_FALSE(settings.usesSharedSuite());
    // Its own first run, and nothing of what the containing app wrote.
    EXPECT_EQ(settings.currentTheme(), "Jet Black,0,#FF2d2d2d,#FF141414");
    EXPECT_EQ(settings.defaults().file(),
              paths::preferencesDirectory() / "com.morravine.Vantle.extension.plist");
}

TEST_F(SettingsManagerTest, AKeyboardWithFullAccessSeesTheContainersChanges) {
    become(VANTLE_EXTENSION_BUNDLE_ID);
    ASSERT_EQ(test::runToEnd(VANTLE_SERVICES_PEER, {"container", "save", "com.vantle.setting.theme",
                                                    "Red,1,#FF0000,#00FF00"}),
              0);
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    EXPECT_TRUE(settings.usesSharedSuite());
    EXPECT_EQ(settings.currentTheme(), "Red,1,#FF0000,#00FF00");
    ASSERT_EQ(test::runToEnd(
                  VANTLE_SERVICES_PEER,
                  {"container", "save", "com.vantle.setting.keyboardSize", "VNKeyboardSize_LARGE"}),
              0);
    EXPECT_EQ(settings.getSetting("com.vantle.setting.keyboardSize"),
              Value("VNKeyboardSize_LARGE"));
}

} // namespace
} // namespace vantle
