/*
 * Drives the event manager against real files in a fresh home folder and compares three views of
 * one count: the number in memory, the counter file on disk and the records sent to analytics.
 * Counts enter through trackEvent or countEvent, while the keyboard's numbers come in through its
 * own file and are merged during a detection. The later tests add threads: counting from several
 * while the main thread detects, and a first use away from the main thread. A file that should be
 * read at the start must be written before events() is first called, because that call makes the
 * shared instance.
 */
#include "BadgesTestSupport.h"

#include <RunLoop.h>
#include <SQLiteConnection.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vantle {
namespace {

using CountersTest = test::BadgesTest;

TEST_F(CountersTest, CountingSavesTheFileAndReportsTheNewCount) {
    EventManager::trackEvent(VANTLE_EVENT_SHARED_VANTLE);
    EventManager::trackEvent(VANTLE_EVENT_SHARED_VANTLE);
    events().countEvent(VANTLE_EVENT_COMPLETED_TUTORIAL);
    EXPECT_EQ(events().countForEventIdentifier(VANTLE_EVENT_SHARED_VANTLE), 2);
    // An identifier that was never counted reads as 0, not as an error.
    EXPECT_EQ(events().countForEventIdentifier("com.vantle.event.never"), 0);
    EXPECT_TRUE(events().hasAchievedBadgeWithIdentifier("com.vantle.badge.VantleExpert"));
    // Two shares fall short: SocialButterfly needs more than 4, so the fifth share is the one that
    // earns it.
    EXPECT_FALSE(events().hasAchievedBadgeWithIdentifier("com.vantle.badge.SocialButterfly"));

    // The whole dictionary is compared, so an extra entry in the file fails too.
    EXPECT_EQ(storedCounters(),
              (Dictionary{{VANTLE_EVENT_COMPLETED_TUTORIAL, 1}, {VANTLE_EVENT_SHARED_VANTLE, 2}}));
    // Records come in the order of counting, so index 1 is the second share. Its value is the
    // count after that event, 2, not the step of 1.
    std::vector<AnalyticsRecord> sent = analytics->records();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].action, VANTLE_EVENT_SHARED_VANTLE);
    EXPECT_EQ(sent[1].category, "container_events");
    EXPECT_EQ(sent[1].label, "counter");
    EXPECT_EQ(sent[1].value, 2);
}

// One counter file as raw bytes, with the two counts the app should read from it. The bytes are
// written unchanged, so a case can hold something that is no property list.
struct CounterFileCase {
    const char* name;
    const char* bytes;
    std::int64_t tutorial; // completedTutorial as read
    std::int64_t shared;   // sharedVantle as read
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw contents.
void PrintTo(const CounterFileCase& c, std::ostream* out) {
    *out << c.name;
}

class CounterFileTest : public test::BadgesTest,
                        public ::testing::WithParamInterface<CounterFileCase> {};

// Each case is its own test, so each gets a shared instance of its own.
TEST_P(CounterFileTest, ReadsWhatItCanAndCountsOnFromThere) {
    // The folder and file must exist before the first events() call below, since the instance made
    // there reads them.
    std::filesystem::create_directories(paths::documentsDirectory());
    home.write(std::filesystem::relative(paths::documentsDirectory(), home.path()) /
                   "VantleContainerEvents.plist",
               GetParam().bytes);
    EXPECT_EQ(events().countForEventIdentifier(VANTLE_EVENT_COMPLETED_TUTORIAL),
              GetParam().tutorial);
    EXPECT_EQ(events().countForEventIdentifier(VANTLE_EVENT_SHARED_VANTLE), GetParam().shared);
    // VantleExpert needs a count above 0, so the real 2.75, read as 2, earns it, while the text
    // 12abc, read as 0, does not.
    EXPECT_EQ(events().hasAchievedBadgeWithIdentifier("com.vantle.badge.VantleExpert"),
              GetParam().tutorial > 0);
    // Counting goes on from the value read: RealValue stores 3, and Garbage stores 1 in a file
    // that parses again.
    EventManager::trackEvent(VANTLE_EVENT_COMPLETED_TUTORIAL);
    ASSERT_TRUE(storedCounters());
    EXPECT_EQ(storedCounters()->at(VANTLE_EVENT_COMPLETED_TUTORIAL),
              Value(GetParam().tutorial + 1));
}

// In TextValue one unusable entry costs only its own counter: the text reads as 0 and the share
// count beside it is still 3. The generator at the end makes each name part of a test name, so
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, CounterFileTest,
    ::testing::Values(
        CounterFileCase{"Garbage", "{{{ not a plist", 0, 0},
        CounterFileCase{"ArrayRoot", "<plist><array><integer>4</integer></array></plist>", 0, 0},
        CounterFileCase{"TextValue",
                        "<plist><dict><key>com.vantle.event.completedTutorial</key>"
                        "<string>12abc</string><key>com.vantle.event.sharedVantle</key>"
                        "<integer>3</integer></dict></plist>",
                        0, 3},
        CounterFileCase{"NestedValue",
                        "<plist><dict><key>com.vantle.event.completedTutorial</key>"
                        "<dict/></dict></plist>",
                        0, 0},
        CounterFileCase{"RealValue",
                        "<plist><dict><key>com.vantle.event.completedTutorial</key>"
                        "<real>2.75</real></dict></plist>",
                        2, 0}),
    [](const ::testing::TestParamInfo<CounterFileCase>& info) { return info.param.name; });

// The keyboard's number replaces the app's and is not added to it: emojiTyped is 1 here and 120
// there, and ends as 120, not 121. Values that are no numbers are passed over, so sharedVantle
// keeps the app's 1 and spacebar gets no entry.
TEST_F(CountersTest, DetectionMergesTheKeyboardsNumbersOverTheAppsOwn) {
    EventManager::trackEvent("com.vantle.event.emojiTyped");
    EventManager::trackEvent(VANTLE_EVENT_SHARED_VANTLE);
    keyboardCounters({{"com.vantle.event.emojiTyped", 120},
                      {"com.vantle.event.wordTyped", 7},
                      {VANTLE_EVENT_SHARED_VANTLE, "many"},
                      {"com.vantle.event.spacebar", Dictionary{{"x", 1}}}});
    // An empty handler is allowed; the merge and the save of the counters happen all the same.
    events().detectBadgeAchievementsWithDetectionHandler({});
    EXPECT_EQ(storedCounters(), (Dictionary{{"com.vantle.event.emojiTyped", 120},
                                            {"com.vantle.event.wordTyped", 7},
                                            {VANTLE_EVENT_SHARED_VANTLE, 1}}));
}

TEST_F(CountersTest, ThreadsCountingWhileTheMainThreadDetectsLoseNothing) {
    EventManager::trackEvent(VANTLE_EVENT_SHARED_VANTLE);
    constexpr int kThreads = 4;
    constexpr int kEach = 100;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                EventManager::trackEvent(VANTLE_EVENT_SHARED_VANTLE);
            --running;
        });
    // The keyboard's file names a different counter, so a merge has no reason to touch the shares,
    // and a lost count shows as a total below 401.
    keyboardCounters({{"com.vantle.event.swipedRight", 10}});
    int detections = 0;
    // The body runs before the condition is tested, so there is one detection even if the workers
    // have already finished.
    do {
        events().detectBadgeAchievementsWithDetectionHandler({});
        ++detections;
    } while (running > 0);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_GE(detections, 1);
    EXPECT_EQ(events().countForEventIdentifier(VANTLE_EVENT_SHARED_VANTLE), 1 + kThreads * kEach);
    std::optional<Dictionary> stored = storedCounters();
    ASSERT_TRUE(stored) << "the counter file parses";
    // The file must end with the last total as well: 1 + 4 × 100 = 401. An older snapshot written
    // late would fail here.
    EXPECT_EQ(stored->at(VANTLE_EVENT_SHARED_VANTLE), Value(1 + kThreads * kEach));
    EXPECT_EQ(stored->at("com.vantle.event.swipedRight"), Value(10));
}

TEST_F(CountersTest, AFirstUseOffTheMainThreadSeedsOnTheMainThread) {
    std::thread([] { EventManager::trackEvent(VANTLE_EVENT_DOWNLOADED_LANGUAGE); }).join();
    auto rows = [&] {
        // A missing store file or badge table means no rows yet. Both are checked first because
        // SQLite fails a query on a table that does not exist.
        if (!std::filesystem::exists(storeFile())) return std::int64_t{0};
        auto db = SQLiteConnection::open(storeFile());
        auto result = db->query("SELECT count(*) FROM sqlite_master WHERE name = 'badge'");
        if (!result || sqlInteger(result->front().front()) != 1) return std::int64_t{0};
        return sqlInteger(db->query("SELECT count(*) FROM badge")->front().front()).value_or(0);
    };
    // Joining the worker does not run the main run loop, so the seeding it asked for is still
    // waiting.
    EXPECT_EQ(rows(), 0);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(rows(), 20);
    EXPECT_EQ(events().countForEventIdentifier(VANTLE_EVENT_DOWNLOADED_LANGUAGE), 1);
}

} // namespace
} // namespace vantle
