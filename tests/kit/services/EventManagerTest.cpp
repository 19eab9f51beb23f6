/*
 * Feeds JSON event records to the event manager and checks both places they end up: the counters
 * read back through getEvents and the records received by the analytics object of the fixture. The
 * tests run as the keyboard with its usual access unless they lower it themselves. Further tests
 * cover the day stamps and the comparison of two stamps, on which the count of consecutive days
 * rests. That count is followed with a virtual clock, and its state lives in the settings between
 * calls.
 */
#include "ServicesTestSupport.h"

#include <FileSystem.h>
#include <Json.h>
#include <PropertyList.h>
#include <VantleEventManager.h>
#include <VantleFileManager.h>
#include <VantleSettingsManager.h>

#include <gtest/gtest.h>

#include <ctime>

namespace vantle {
namespace {

class EventManagerTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        become(VANTLE_EXTENSION_BUNDLE_ID);
    }
    // The value is pasted in as raw JSON, so the caller decides its type: "1" gives a number,
    // while "\"1\"" gives the string member "value":"1".
    static std::string event(const char* code, const char* value) {
        return std::string(R"({"event":")") + code + R"(","message":"m","value":)" + value + "}";
    }
    // Gives nullopt both when there are no events at all and when the key is absent, so a counter
    // that was never written can be told apart from one that holds 0.
    std::optional<Value> counter(const char* key) {
        std::optional<Dictionary> events = VantleEventManager::getEvents();
        if (!events || !events->count(key)) return std::nullopt;
        return events->at(key);
    }
};

TEST_F(EventManagerTest, EventTable) {
    struct Step {
        std::string json;
        const char* key;
        std::optional<Value> expected;
    };
    // The steps share one store, so their order matters. SR goes 1, then 1+1=2, then 0 because a
    // zero resets it, then 0+5=5 from the leading digits of "5 taps". BB goes 2, then 2-1=1. ET
    // ends at 30 and not at 10+30=40, since a total replaces the stored value. The last three
    // steps expect SR to be still 5.
    const Step steps[] = {
        {event("SR", "1"), "com.vantle.event.swipedRight", Value(1)},
        {event("SR", "\"1\""), "com.vantle.event.swipedRight", Value(2)},
        {event("SR", "0"), "com.vantle.event.swipedRight", Value(0)},
        {event("SR", "\"5 taps\""), "com.vantle.event.swipedRight", Value(5)},
        {event("BB", "2"), "com.vantle.event.backspace", Value(2)},
        {event("BB", "-1"), "com.vantle.event.backspace", Value(1)},
        // Running totals of the keyboard's own: stored as they come.
        {VantleEventManager::JSONStringForEvent("ET", "com.vantle.event.emojiTyped", 10),
         "com.vantle.event.emojiTyped", Value(10)},
        {VantleEventManager::JSONStringForEvent("ET", "com.vantle.event.emojiTyped", 30),
         "com.vantle.event.emojiTyped", Value(30)},
        {VantleEventManager::JSONStringForEvent("WTM", "com.vantle.event.wordsTypedMinimal", 20),
         "com.vantle.event.wordsTypedMinimal", Value(20)},
        {VantleEventManager::JSONStringForEvent("WTM", "com.vantle.event.wordsTypedMinimal", 40),
         "com.vantle.event.wordsTypedMinimal", Value(40)},
        // Unknown codes, broken records: no counter changes.
        {event("XX", "4"), "XX", std::nullopt},
        {"{not json", "com.vantle.event.swipedRight", Value(5)},
        {"[1,2]", "com.vantle.event.swipedRight", Value(5)},
        {R"({"value":3})", "com.vantle.event.swipedRight", Value(5)},
    };
    VantleEventManager events;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.json);
        events.handleEvent(s.json);
        EXPECT_EQ(counter(s.key), s.expected);
    }
    // Every record that parsed went to analytics, the unknown one too.
    std::vector<AnalyticsRecord> sent = analytics->records();
    // Of the 14 steps the first eleven are sent, plus one of the three broken ones. XX is the
    // eleventh step, hence index 10 below; inserting a step before it shifts that index and the
    // total.
    ASSERT_EQ(sent.size(), 12u);
    EXPECT_EQ(sent[0].category, "SR");
    EXPECT_EQ(sent[0].action, "Keyboard Event");
    EXPECT_EQ(sent[0].label, "m");
    EXPECT_EQ(sent[0].value, 1);
    EXPECT_EQ(sent[10].category, "XX");
}

TEST_F(EventManagerTest, RecordsAreJsonWithStringMembersInOrder) {
    std::string text =
        VantleEventManager::JSONStringForEvent("ET", "com.vantle.event.emojiTyped", 10);
    // Comparing the whole text pins the order of the members and the quotes around the number: the
    // integer 10 is written as "10". The table above shows that handleEvent accepts such strings.
    EXPECT_EQ(text, R"({"event":"ET","message":"com.vantle.event.emojiTyped","value":"10"})");
    EXPECT_TRUE(json::parse(text));
    EXPECT_EQ(VantleEventManager::eventConversion().size(), 13u);
    EXPECT_EQ(VantleEventManager::eventConversion().at("IFW"),
              "com.vantle.event.fullyIncorrectWords");
}

TEST_F(EventManagerTest, NothingIsCountedWithoutFullAccess) {
    become(VANTLE_EXTENSION_BUNDLE_ID, AccessLevel::NoSharedContainer);
    VantleEventManager events;
    events.handleEvent(event("SR", "1"));
    EXPECT_TRUE(analytics->records().empty());
    // Access is raised again before looking, so that an empty result means nothing was stored and
    // not merely that reading was refused.
    AccessPolicy::setLevel(AccessLevel::Full);
    EXPECT_FALSE(VantleEventManager::getEvents());
}

TEST_F(EventManagerTest, AnEventsFileThatCannotBeReadIsNotOverwritten) {
    std::filesystem::path file =
        VantleFileManager::sharedInstance().directoryURL() / "VNInternalEvents.plist";
    // The text breaks off inside an element, so it cannot be parsed as a property list. Starting
    // afresh from such a file would wipe out whatever counts it held.
    const std::string damaged = "<plist><dict><key>com.vantle.event.swipedRight";
    for (bool tooLarge : {false, true}) {
        SCOPED_TRACE(tooLarge ? "over the read limit" : "damaged");
        ASSERT_FALSE(fs::writeFile(file, damaged, false));
        // A sparse tail takes it past the limit without taking the disk.
        if (tooLarge) std::filesystem::resize_file(file, fs::kMaxReadBytes + 1);
        VantleEventManager events;
        EXPECT_TRUE(events.writeToSharedStore(*json::parse(event("SR", "1"))));
        // The size is compared first, while the file is still at full length. Cutting it back to
        // the damaged text afterwards lets the content be compared without reading the huge tail.
        EXPECT_EQ(std::filesystem::file_size(file),
                  tooLarge ? fs::kMaxReadBytes + 1 : damaged.size());
        std::filesystem::resize_file(file, damaged.size());
        EXPECT_EQ(test::readFile(file), damaged);
    }
}

// The result is 1 when today directly follows the last day, 2 when both are the same day and 0 for
// anything else, including a gap, a step backwards and a stamp without exactly three parts. For 1
// March 2016 both 28 and 29 February count as the day before. 2015_6_31 does not lead to 1 July,
// as June ends on the 30th.
TEST_F(EventManagerTest, DateTable) {
    struct Case {
        const char* today;
        const char* last;
        int result;
    };
    const Case cases[] = {
        {"2015_3_1", "2015_2_28", 1},   {"2016_3_1", "2016_2_28", 1},  {"2016_3_1", "2016_2_29", 1},
        {"2015_1_1", "2014_12_31", 1},  {"2015_5_2", "2015_4_30", 0},  {"2015_5_1", "2015_4_30", 1},
        {"2015_4_1", "2015_3_31", 1},   {"2015_4_1", "2015_3_30", 0},  {"2015_7_1", "2015_6_31", 0},
        {"2015_6_11", "2015_6_10", 1},  {"2015_6_10", "2015_6_10", 2}, {"2015_6_9", "2015_6_10", 0},
        {"2016_6_10", "2015_6_10", 0},  {"2015_6_10", "garbage", 0},   {"2015_6", "2015_6_9", 0},
        {"2015_6_10_1", "2015_6_9", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VantleEventManager::checkVNDate(c.today, c.last), c.result)
            << c.today << " after " << c.last;
    EXPECT_TRUE(VantleEventManager::isMonthWith31Days(12));
    EXPECT_FALSE(VantleEventManager::isMonthWith30Days(2));
    EXPECT_TRUE(VantleEventManager::isMonthWith29Days(2));
}

// Noon keeps the date clear of clock changes around midnight, and tm_isdst = -1 leaves it to
// mktime to work out whether summer time applies. tm counts years from 1900 and months from 0, so
// 7 March 2015 is stored as 115, 2, 7.
Clock::WallTime localNoon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST_F(EventManagerTest, DayStampsHaveNoLeadingZeros) {
    EXPECT_EQ(VantleEventManager::makeVNDateFromNSDate(localNoon(2015, 3, 7)), "2015_3_7");
    EXPECT_EQ(VantleEventManager::makeVNDateFromNSDate(localNoon(2024, 12, 31)), "2024_12_31");
}

TEST_F(EventManagerTest, DayTrackingCountsConsecutiveDays) {
    // The test keeps its own pointer to the clock it hands to the manager, which lets it move the
    // date between calls on the same manager.
    auto clock = std::make_shared<VirtualClock>(localNoon(2015, 2, 27));
    VantleEventManager events(clock);
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    // The run length is kept twice, as a setting and as an event counter. The two lambdas read one
    // each, and the test expects them to agree at each stage.
    auto run = [&] { return settings.getSetting(VANTLE_EVENT_MAX_SEQUENTIAL_DAYS_USAGE); };
    auto counted = [&] { return counter("com.vantle.event.maxSequentialDaysUsage"); };

    events.triggerLastUsedEvent(); // first use: the same day
    EXPECT_FALSE(run());
    EXPECT_FALSE(counted());
    EXPECT_EQ(settings.getSetting(VANTLE_EVENT_INTERNAL_LAST_USED), Value("2015_2_27"));

    clock->setWallTime(localNoon(2015, 2, 28));
    events.triggerLastUsedEvent();
    events.triggerLastUsedEvent(); // again the same day: nothing
    clock->setWallTime(localNoon(2015, 3, 1));
    events.triggerLastUsedEvent();
    // 28 February and 1 March each extend the run by one and the repeated call on the 28th adds
    // nothing, which gives 2.
    EXPECT_EQ(run(), Value(2));
    EXPECT_EQ(counted(), Value(2));

    clock->setWallTime(localNoon(2015, 3, 5));
    events.triggerLastUsedEvent();
    // Four days have passed since 1 March, so the run is set to 0, a stored value unlike the unset
    // state after the first use. The last-used stamp still moves on, so the next comparison starts
    // from 5 March.
    EXPECT_EQ(run(), Value(0));
    EXPECT_EQ(counted(), Value(0));
    EXPECT_EQ(settings.getSetting(VANTLE_EVENT_INTERNAL_LAST_USED), Value("2015_3_5"));
}

} // namespace
} // namespace vantle
