/*
 * Checks the shared local notification service: the standard one, which logs a notification and
 * sets the icon number when it fires, and a recording one installed in its place. Tests move the
 * virtual clock and read the captured log lines and the application's badge number. The shared
 * service is process-wide, so TearDown puts the standard one back.
 */
#include "AppSideTestSupport.h"

#include <UIApplication.h>
#include <UILocalNotificationService.h>

#include <chrono>

namespace vantle::test {
namespace {

class LocalNotificationTest : public AppSideTest {
protected:
    void SetUp() override {
        AppSideTest::SetUp();
        // Replaces the base fixture's sink, so warnings stays empty in these tests; lines of every
        // level are kept, but just from this category.
        setLogSink([this](LogLevel, std::string_view category, std::string_view message) {
            if (category == "notifications") logged.emplace_back(message);
        });
    }
    void TearDown() override {
        UILocalNotificationService::setShared(nullptr);
        AppSideTest::TearDown();
    }
    // Wall time in seconds since the clock's epoch, the scale on which the tests set fireDate.
    double nowSeconds() const {
        return std::chrono::duration<double>(clock->wallNow().time_since_epoch()).count();
    }
    // Leaves fireDate unset, which means fire at once.
    static UILocalNotification notification(std::string body, std::int64_t number) {
        UILocalNotification n;
        n.alertBody = std::move(body);
        n.alertAction = "Open";
        n.soundName = UILocalNotificationDefaultSoundName;
        n.applicationIconBadgeNumber = number;
        return n;
    }

    std::vector<std::string> logged;
};

TEST_F(LocalNotificationTest, TheStandardServiceLogsEachOneWhenItFiresAndKeepsTheIconNumber) {
    clock->setWallTime(VirtualClock::WallTime(std::chrono::seconds(1'800'000'000)));
    UIApplication& application = UIApplication::sharedApplication();
    auto service = UILocalNotificationService::shared();
    ASSERT_TRUE(std::dynamic_pointer_cast<UILoggingLocalNotificationService>(service));

    // Now, and one whose moment has passed: both at once.
    service->scheduleLocalNotification(notification("first", 1));
    UILocalNotification late = notification("late", 2);
    late.fireDate = nowSeconds() - 10;
    service->scheduleLocalNotification(late);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "local notification \"first\" (action \"Open\", sound \"default\", "
                         "icon badge 1)");
    // The number replaces the old one and is not added to it: after 1 and then 2 the icon shows 2,
    // not 3.
    EXPECT_EQ(application.applicationIconBadgeNumber(), 2);

    // A later one waits on the clock.
    UILocalNotification later = notification("later", 5);
    later.fireDate = nowSeconds() + 60;
    service->scheduleLocalNotification(later);
    // One second short of the 60; the next advance brings it to 61.
    advance(59);
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 2);
    advance(2);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_NE(logged[2].find("\"later\""), std::string::npos);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 5);

    // One still waiting when its service goes never fires.
    later.fireDate = nowSeconds() + 60;
    later.applicationIconBadgeNumber = 9;
    service->scheduleLocalNotification(later);
    // Both steps are needed: this drops the shared reference, but the test's own pointer would
    // still keep the service alive, with its notification waiting.
    UILocalNotificationService::setShared(nullptr);
    service.reset();
    // Twice the 60 seconds of delay, so a timer that had outlived the service would have fired.
    advance(120);
    EXPECT_EQ(logged.size(), 3u);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 5);
}

TEST_F(LocalNotificationTest, AnInstalledServiceTakesThemUntilNoneBringsTheStandardBack) {
    auto recording = std::make_shared<UIRecordingLocalNotificationService>();
    UILocalNotificationService::setShared(recording);
    UILocalNotificationService::shared()->scheduleLocalNotification(notification("kept", 3));
    ASSERT_EQ(recording->scheduled().size(), 1u);
    EXPECT_EQ(recording->scheduled()[0].alertBody, "kept");
    EXPECT_TRUE(logged.empty());
    // The recording service just keeps what it is given and leaves the icon alone, so the 3 does
    // not arrive here.
    EXPECT_EQ(UIApplication::sharedApplication().applicationIconBadgeNumber(), 0);

    UILocalNotificationService::setShared(nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<UILoggingLocalNotificationService>(
        UILocalNotificationService::shared()));
}

} // namespace
} // namespace vantle::test
