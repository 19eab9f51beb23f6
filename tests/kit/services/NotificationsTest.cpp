#include "ServicesTestSupport.h"

#include <NotificationCenter.h>
#include <VantleNotifications.h>
#include <VantleSettingsManager.h>

#include <gtest/gtest.h>

namespace vantle {
namespace {

using NotificationsTest = test::ServicesTest;

const std::string kOpen(VANTLE_NOTIFICATION_OPEN);
const std::string kClose(VANTLE_NOTIFICATION_CLOSE);

TEST_F(NotificationsTest, FramesPayloadsBetweenTheMarks) {
    EXPECT_EQ(VantleNotifications::createNotificationWithPayload("SPACEBAR_ON"),
              "(\u2009SPACEBAR_ON\u200A)");
    for (const char* payload :
         {"SPACEBAR_ON", "", "VALID_THEME_CHANGE-Jet Black,0,#FF2d2d2d,#FF141414", "ünïcode"}) {
        std::string text = VantleNotifications::createNotificationWithPayload(payload);
        EXPECT_TRUE(VantleNotifications::hasNotification(text)) << payload;
        EXPECT_EQ(VantleNotifications::getPayloadFromNotification(text), payload);
        EXPECT_EQ(VantleNotifications::stringByStrippingFirstNotificationFromString(text), "");
    }
}

TEST_F(NotificationsTest, FramingTable) {
    struct Case {
        const char* name;
        std::string text;
        bool has;
        std::string payload;
        std::string stripped;
    };
    const Case cases[] = {
        {"user text before", "Hello there " + kOpen + "SPACEBAR_OFF" + kClose, true, "SPACEBAR_OFF",
         "Hello there "},
        {"unclosed", "Hi " + kOpen + "SPACE", false, "", "Hi "},
        {"two frames", "a" + kOpen + "ONE" + kClose + "b" + kOpen + "TWO" + kClose, true, "ONE",
         "ab" + kOpen + "TWO" + kClose},
        {"closing before opening", "x" + kClose + "y" + kOpen + "P", false, "", "x" + kClose + "y"},
        {"closing before a whole frame", kClose + "y" + kOpen + "P" + kClose, true, "",
         kClose + "y"},
        {"no marks", "plain text", false, "", "plain text"},
        {"half marks", "(SPACEBAR_ON)", false, "", "(SPACEBAR_ON)"},
        {"text after the frame", kOpen + "P" + kClose + " more", false, "P", " more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VantleNotifications::hasNotification(c.text), c.has);
        EXPECT_EQ(VantleNotifications::getPayloadFromNotification(c.text), c.payload);
        EXPECT_EQ(VantleNotifications::stringByStrippingFirstNotificationFromString(c.text),
                  c.stripped);
    }
}

TEST_F(NotificationsTest, NoTextAndBrokenFrames) {
    EXPECT_FALSE(VantleNotifications::hasNotification(std::nullopt));
    EXPECT_EQ(VantleNotifications::stringByStrippingFirstNotificationFromString(std::nullopt),
              std::nullopt);
    try {
        VantleNotifications::getPayloadFromNotification(std::nullopt);
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "NilNotification");
        EXPECT_EQ(e.reason(), "nil");
    }
}

TEST_F(NotificationsTest, ABrokenFrameLeavesABreadcrumbWithoutTheTypedText) {
    std::string secret = "my password is hunter2 ";
    EXPECT_EQ(VantleNotifications::getPayloadFromNotification(secret + kOpen + "P"), "");
    std::vector<std::string> crumbs = crashes->breadcrumbs();
    ASSERT_EQ(crumbs.size(), 1u);
    EXPECT_EQ(crumbs[0].rfind("InvalidNotification: <", 0), 0u) << crumbs[0];
    EXPECT_EQ(crumbs[0].find("hunter2"), std::string::npos) << crumbs[0];
    EXPECT_NE(crumbs[0].find(std::to_string(secret.size())), std::string::npos) << crumbs[0];
}

TEST_F(NotificationsTest, OnlyWellFormedPayloadsChangeSettings) {
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    struct Case {
        std::string payload;
        bool applied;
        const char* key;
        Value value;
    };
    const Case cases[] = {
        {"SPACEBAR_OFF", true, VANTLE_SETTINGS_SPACEBAR_ROW, false},
        {"SPACEBAR_ON", true, VANTLE_SETTINGS_SPACEBAR_ROW, true},
        {"SPACEBAR_ON ", false, nullptr, {}},
        {"spacebar_on", false, nullptr, {}},
        {"VNKeyboardSize_LARGE", true, VANTLE_SETTINGS_KEYBOARD_SIZE, "VNKeyboardSize_LARGE"},
        {"VNKeyboardSize_SMALL", true, VANTLE_SETTINGS_KEYBOARD_SIZE, "VNKeyboardSize_SMALL"},
        {"VNKeyboardSize_HUGE", false, nullptr, {}},
        {"VALID_THEME_CHANGE-Ocean,1,#FF0a0b0c,#123456", true, VANTLE_SETTINGS_THEME,
         "Ocean,1,#FF0a0b0c,#123456"},
        {"VALID_THEME_CHANGE-Ocean,2,#FF0a0b0c,#123456", false, nullptr, {}},
        {"VALID_THEME_CHANGE-Ocean,1,#FF0a0b0,#123456", false, nullptr, {}},
        {"VALID_THEME_CHANGE-Ocean,1,FF0a0b0c,#123456", false, nullptr, {}},
        {"VALID_THEME_CHANGE-,1,#FF0a0b0c,#123456", false, nullptr, {}},
        {"VALID_THEME_CHANGE-Ocean,1,#FF0a0b0c,#123456,extra", false, nullptr, {}},
        {"VALID_THEME_CHANGE-Ocean,1,#GG0a0b0c,#123456", false, nullptr, {}},
        {"", false, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        Dictionary before = settings.defaults().dictionaryRepresentation();
        EXPECT_EQ(VantleNotifications::applyPayload(c.payload), c.applied);
        if (c.applied)
            EXPECT_EQ(settings.getSetting(c.key), c.value);
        else
            EXPECT_EQ(settings.defaults().dictionaryRepresentation(), before);
    }
}

TEST_F(NotificationsTest, ResetHidesTheSpaceBarRowAndReloadsEverySetting) {
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    std::vector<Value> posted;
    int owner = 0;
    NotificationCenter::defaultCenter().addObserver(
        &owner, VANTLE_SETTINGS_DidChangeNotification,
        [&](const Notification& n) { posted.push_back(n.object); });
    EXPECT_TRUE(VantleNotifications::applyPayload("*"));
    NotificationCenter::defaultCenter().removeObserver(&owner);
    EXPECT_EQ(settings.getSetting(VANTLE_SETTINGS_SPACEBAR_ROW), Value(false));
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].dictionary()->size(), 12u);
}

} // namespace
} // namespace vantle
