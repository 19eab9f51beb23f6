/*
 * Follows badges from counters to the store, the count of earned badges and the notification text.
 * Some tests call the event manager's detection directly to see which rules are met now; others go
 * through BadgeCheck, which also remembers when it last looked and counts what was achieved since.
 * The virtual clock moves only when a test advances it, which makes looks at the same instant
 * possible. A real second process plays the keyboard, and a second database connection makes saves
 * fail.
 */
#include "BadgesTestSupport.h"

#include <BadgeCheck.h>
#include <SQLiteConnection.h>
#include <Subprocess.h>
#include <UserDefaults.h>

#include <gtest/gtest.h>

#include <set>

namespace vantle {
namespace {

class DetectionTest : public test::BadgesTest {
protected:
    void advance(double seconds) {
        clock->advance(
            std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds)));
    }
    // Runs one detection and returns the badges handed to the handler, with the failure copied to
    // error if the caller wants it. The handler writes to locals by reference, so it must run
    // before the method returns; the check on calls also proves it ran exactly once.
    EventManager::Badges detect(MaybeError* error = nullptr) {
        EventManager::Badges result;
        int calls = 0;
        events().detectBadgeAchievementsWithDetectionHandler(
            [&](const EventManager::Badges& badges, const MaybeError& failure) {
                ++calls;
                result = badges;
                if (error) *error = failure;
            });
        EXPECT_EQ(calls, 1);
        return result;
    }
    // Drops the prefix com.vantle.badge., which is 17 characters long, and sorts the names so that
    // a test does not depend on the order of detection.
    static std::set<std::string> names(const EventManager::Badges& badges) {
        std::set<std::string> result;
        for (const auto& b : badges)
            result.insert(b->badgeIdentifier.substr(17));
        return result;
    }
    // Runs the keyboard as a process of its own until it ends, so its counters are on disk when
    // this returns; 0 means success.
    int keyboard(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"keyboard", "full", "report"});
        return test::runToEnd(VANTLE_SERVICES_PEER, arguments);
    }
};

// 36 records of 100 swipes make 3600, one more than DashSwiper's limit of 3599. Five days are
// above Loyalty's 2 but not above PowerUser's 6, so just these two badges come back.
TEST_F(DetectionTest, TheKeyboardsCountersAreMergedAndAchievementsStay) {
    events().countEvent("com.vantle.event.maxSequentialDaysUsage"); // the keyboard's value wins
    ASSERT_EQ(keyboard({"SR", "36", "100"}), 0);                    // 36 records of 100 swipes
    ASSERT_EQ(keyboard({"MSDU", "5"}), 0);

    EXPECT_EQ(names(detect()), (std::set<std::string>{"DashSwiper", "Loyalty"}));
    std::optional<Dictionary> stored = storedCounters();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at("com.vantle.event.swipedRight"), Value(3600));
    EXPECT_EQ(stored->at("com.vantle.event.maxSequentialDaysUsage"), Value(5));
    const std::optional<Date> first = badge("Loyalty")->redeemedAt;
    ASSERT_TRUE(first);

    // A broken run of days: the keyboard writes 0, which replaces the 5.
    advance(86400);
    ASSERT_EQ(keyboard({"MSDU", "1", "0"}), 0);
    // The result lists every badge whose rule is met by the current counters, including one earned
    // before. DashSwiper therefore returns, while Loyalty drops out because 0 is not above 2.
    EXPECT_EQ(names(detect()), (std::set<std::string>{"DashSwiper"}));
    EXPECT_EQ(events().countForEventIdentifier("com.vantle.event.maxSequentialDaysUsage"), 0);
    EXPECT_EQ(storedCounters()->at("com.vantle.event.maxSequentialDaysUsage"), Value(0));
    // Loyalty stays earned, from the moment it was first earned, on disk too.
    CoreDataStack::shared()->clearCoreDataProperties();
    EXPECT_TRUE(badge("Loyalty")->isRedeemed);
    EXPECT_EQ(badge("Loyalty")->redeemedAt, first);
    // Both badges are still achieved in the store, though the last detection returned only one.
    EXPECT_EQ(VNBadge::achievedBadgesInManagedObjectContext(*context())->size(), 2u);
}

TEST_F(DetectionTest, EachNewBadgeIsCountedOnceAcrossLooks) {
    struct Step {
        const char* counter; // counted before the look, if any
        double advance;      // seconds the clock moves before the look
        std::int64_t newCount;
        std::int64_t earned;
    };
    // The clock starts 0.4 s past a whole second, and stands still at times:
    // a look may come at the very moment of the one before.
    const Step steps[] = {
        {VANTLE_EVENT_COMPLETED_TUTORIAL, 0, 1, 1},
        {nullptr, 0, 0, 1},
        {nullptr, 0.3, 0, 1},
        {nullptr, 0, 0, 1},
        {VANTLE_EVENT_DOWNLOADED_LANGUAGE, 0, 1, 2}, // same instant as the look before
        {nullptr, 0.9, 0, 2},
    };
    // The steps share one store and one clock, so earned is a running total: it rises to 1 at the
    // first step and to 2 at the fifth, and the looks between add nothing.
    for (const Step& step : steps) {
        if (step.counter) EventManager::trackEvent(step.counter);
        advance(step.advance);
        BadgeCheckResult result = BadgeCheck::detectNewBadges();
        ASSERT_FALSE(result.error);
        EXPECT_EQ(result.newCount(), step.newCount);
        EXPECT_EQ(earned(), step.earned);
    }
    // Two badges between two looks add two.
    EventManager::trackEvent(VANTLE_EVENT_SHARED_VANTLE);
    // One share earns VantleBird and the follow earns Twittastic, taking the total from 2 to 4.
    // That is far from the 8 that Meta needs, so no further badge joins in.
    EventManager::trackEvent(VANTLE_EVENT_FOLLOWED_TWITTER);
    advance(5);
    EXPECT_EQ(BadgeCheck::detectNewBadges().newCount(), 2);
    EXPECT_EQ(earned(), 4);

    // The end of the last look is kept to the fraction, after every
    // achievement it counted.
    std::optional<Value> raw = UserDefaults::standard().objectForKey("lastBadgeCheck");
    ASSERT_TRUE(raw && raw->isReal());
    // The comparison is strict. A kept time equal to the achievement, or cut to whole seconds,
    // would fail here.
    EXPECT_GT(raw->doubleValue(), badge("Twittastic")->redeemedAt->secondsSince1970);
    EXPECT_EQ(BadgeCheck::lastBadgeCheck(), Date{raw->doubleValue()});
}

// The badges are marked by hand, with no counter behind them, so only their stored achievement can
// make the look count them. With no earlier look there is no lower limit in time, and both are
// new.
TEST_F(DetectionTest, BadgesAchievedBeforeTheFirstLookAreAllCountedAtIt) {
    badge("Bilingual")->markAsAchieved();
    badge("Lexicon")->markAsAchieved();
    ASSERT_FALSE(context()->save());
    EXPECT_FALSE(BadgeCheck::lastBadgeCheck());
    EXPECT_EQ(BadgeCheck::detectNewBadges().newCount(), 2);
    EXPECT_EQ(earned(), 2);
}

TEST_F(DetectionTest, AFailedSaveMovesNothingAndTheNextGoodLookCountsOnce) {
    // A first look with nothing earned sets the time that the failed look must leave alone.
    ASSERT_EQ(BadgeCheck::detectNewBadges().newCount(), 0);
    const std::optional<Date> before = BadgeCheck::lastBadgeCheck();
    ASSERT_TRUE(before);

    EventManager::trackEvent(VANTLE_EVENT_COMPLETED_TUTORIAL);
    EventManager::trackEvent(VANTLE_EVENT_PERSONALIZED_GOOGLE);
    // BEGIN IMMEDIATE takes SQLite's write lock at once. With the store's busy timeout at 0, saves
    // in the app fail immediately until the ROLLBACK below.
    auto holder = SQLiteConnection::open(storeFile());
    ASSERT_FALSE(holder->execute("BEGIN IMMEDIATE"));
    advance(1);
    MaybeError error;
    // The handler gets the achieved badges together with the error, so a caller must look at the
    // error before treating them as saved.
    EXPECT_EQ(names(detect(&error)), (std::set<std::string>{"VantleExpert", "Integration"}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, kSQLiteErrorDomain);
    // The achievements stay in the context as unsaved changes, so a later save can still write
    // them.
    EXPECT_TRUE(context()->hasChanges());

    advance(1);
    BadgeCheckResult failed = BadgeCheck::detectNewBadges();
    EXPECT_TRUE(failed.error);
    EXPECT_EQ(failed.newCount(), 0);
    EXPECT_EQ(BadgeCheck::lastBadgeCheck(), before);
    EXPECT_EQ(earned(), 0);

    ASSERT_FALSE(holder->execute("ROLLBACK"));
    advance(1);
    // The badges were achieved two seconds ago, but the failed look did not move the last look's
    // time, so they still count as new. The look after this one finds none.
    BadgeCheckResult good = BadgeCheck::detectNewBadges();
    EXPECT_FALSE(good.error);
    EXPECT_EQ(good.newCount(), 2);
    EXPECT_EQ(earned(), 2);
    EXPECT_FALSE(context()->hasChanges());
    advance(1);
    EXPECT_EQ(BadgeCheck::detectNewBadges().newCount(), 0);
    EXPECT_EQ(earned(), 2);
}

TEST(BadgeNotificationTest, TextsForOneBadgeAndForSeveral) {
    EXPECT_FALSE(EventManager::notificationForBadgeAchievements({}));

    auto expert = std::make_shared<VNBadge>();
    expert->title = "Vantle Expert";
    expert->badgeDescription = "Finish the gesture tutorial.";
    std::optional<BadgeNotification> one = EventManager::notificationForBadgeAchievements({expert});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->alertAction, "Congratulations");
    EXPECT_EQ(one->alertBody, "You have just unlocked Finish the gesture tutorial.");
    EXPECT_EQ(one->soundName, "default");
    EXPECT_EQ(one->applicationIconBadgeNumber, 1);

    // The number is the length of the list: the same badge twice and one without any text still
    // make 3.
    std::optional<BadgeNotification> three = EventManager::notificationForBadgeAchievements(
        {expert, expert, std::make_shared<VNBadge>()});
    ASSERT_TRUE(three);
    EXPECT_EQ(three->alertBody, "You have unlocked 3 new badges.");
    EXPECT_EQ(three->applicationIconBadgeNumber, 3);
}

} // namespace
} // namespace vantle
