/*
 * Checks how badges get from badges.plist into the SQLite store and how they survive there. The
 * tests rewrite the property list in the bundle directory, call EventManager or VNBadge, and then
 * compare the fetched objects with the rows in the file. Clearing the Core Data stack stands in
 * for an app restart, so an achievement has to be saved before that call to be found after it.
 */
#include "BadgesTestSupport.h"

#include <SQLiteConnection.h>
#include <Subprocess.h>

#include <gtest/gtest.h>

namespace vantle {
namespace {

class BadgeStoreTest : public test::BadgesTest {
protected:
    // Returns a copy, so a test can edit the entries freely and must pass them to writeTable for
    // them to count. The result is dereferenced unchecked, so the file has to exist.
    Array table() { return *plist::readFile(bundle / "badges.plist")->array(); }
    void writeTable(const Array& entries) {
        // A returned error converts to true, so success is the false case. A fatal assertion here
        // leaves this helper but not the calling test.
        ASSERT_FALSE(plist::writeFile(Value(entries), bundle / "badges.plist"));
    }
    // Keeps the order of the fetch, so comparing the result with a list also checks the sorting.
    static std::vector<std::string> identifiers(const EventManager::Badges& badges) {
        std::vector<std::string> result;
        for (const auto& b : badges)
            result.push_back(b->badgeIdentifier);
        return result;
    }
    // Counts through a connection of its own, which sees committed rows and not changes still
    // pending in the context. A result that is not an integer gives -1, which no expected count
    // matches.
    std::int64_t rowsInFile() {
        auto db = SQLiteConnection::open(storeFile());
        return sqlInteger(db->query("SELECT count(*) FROM badge")->front().front()).value_or(-1);
    }
};

TEST_F(BadgeStoreTest, AnEmptyStoreIsSeededWithEveryEntryOfTheTable) {
    std::optional<EventManager::Badges> badges = events().availableBadges();
    ASSERT_TRUE(badges);
    ASSERT_EQ(badges->size(), 20u);
    std::vector<std::string> expected;
    for (const BadgeRule& rule : EventManager::badgeRules())
        expected.emplace_back(rule.badgeIdentifier);
    EXPECT_EQ(identifiers(*badges), expected);

    const VNBadge& twittastic = *badge("Twittastic");
    EXPECT_EQ(twittastic.title, "Twittastic");
    EXPECT_EQ(twittastic.action, true);
    EXPECT_EQ(twittastic.actionKeyword, "twitter");
    EXPECT_TRUE(twittastic.unlockedColor && twittastic.lockedColor && twittastic.assetIdentifier);
    EXPECT_FALSE(twittastic.isRedeemed || twittastic.isHidden || twittastic.isLocked);
    EXPECT_FALSE(twittastic.redeemedAt);
    EXPECT_EQ(badge("DashSwiper")->action, false);
    EXPECT_FALSE(badge("DashSwiper")->actionKeyword);

    // One object per row, however it is fetched.
    EXPECT_EQ(badge("Twittastic"), (*badges)[9]);
    EXPECT_EQ(VNBadge::allBadgesInManagedObjectContext(*context())->at(9), (*badges)[9]);
    EXPECT_FALSE(context()->hasChanges());
    EXPECT_EQ(rowsInFile(), 20);
}

TEST_F(BadgeStoreTest, ReseedingAChangedTableUpdatesTheTextsAndKeepsTheAchievement) {
    badge("Loyalty")->markAsAchieved(Date{1000.5});
    // Without this save the achievement would exist in memory alone and be lost when the stack is
    // cleared below.
    ASSERT_FALSE(context()->save());

    Array changed = table();
    for (Value& entry : changed) {
        if (entry.find("badgeIdentifier")->stringValue() != "com.vantle.badge.Loyalty") continue;
        (*entry.dictionary())["title"] = "Faithful";
        (*entry.dictionary())["unlocked"] = "#123456";
        entry.dictionary()->erase("locked"); // no colour any more
    }
    writeTable(changed);
    // Seeding again finds the existing row by its identifier: texts are overwritten, a key missing
    // from the entry empties its column, and the redeemed state is left alone.
    ASSERT_FALSE(events().setupBadgesWithContentsOfPlist());

    // A new stack on the same file: what a restart of the app reads.
    CoreDataStack::shared()->clearCoreDataProperties();
    std::shared_ptr<VNBadge> loyalty = badge("Loyalty");
    ASSERT_TRUE(loyalty);
    EXPECT_EQ(loyalty->title, "Faithful");
    EXPECT_EQ(loyalty->unlockedColor, "#123456");
    EXPECT_FALSE(loyalty->lockedColor);
    EXPECT_TRUE(loyalty->isRedeemed);
    EXPECT_EQ(loyalty->redeemedAt, Date{1000.5});
    EXPECT_EQ(events().availableBadges()->size(), 20u);
}

TEST_F(BadgeStoreTest, AnEntryListedTwiceIsOneBadgeWithTheLastTexts) {
    Array entries = table();
    Value again = entries[0];
    (*again.dictionary())["title"] = "Expert Again";
    entries.push_back(again);
    // An entry without an identifier cannot be stored and is left out.
    Value anonymous = entries[1];
    anonymous.dictionary()->erase("badgeIdentifier");
    entries.push_back(anonymous);
    writeTable(entries);

    // The two appended entries add no rows: the repeat folds into the first entry's badge, where
    // the later title wins, and the anonymous one is skipped.
    EXPECT_EQ(events().availableBadges()->size(), 20u);
    EXPECT_EQ(badge("VantleExpert")->title, "Expert Again");
    EXPECT_EQ(rowsInFile(), 20);
}

TEST_F(BadgeStoreTest, AMissingTableSeedsNothingAndTheStoreKeepsWhatItHas) {
    ASSERT_EQ(events().availableBadges()->size(), 20u);
    std::filesystem::remove(bundle / "badges.plist");
    // A missing file is reported as an error, while the empty list written below is a success.
    // Neither removes rows, so a badge absent from the table stays in the store.
    EXPECT_TRUE(events().setupBadgesWithContentsOfPlist());
    EXPECT_EQ(events().availableBadges()->size(), 20u);

    writeTable({});
    EXPECT_FALSE(events().setupBadgesWithContentsOfPlist());
    EXPECT_EQ(rowsInFile(), 20);
}

TEST_F(BadgeStoreTest, AStoreFromANewerVersionIsLeftUnwrittenAndReported) {
    // SQLite creates a missing database file but not its directories.
    std::filesystem::create_directories(storeFile().parent_path());
    {
        auto db = SQLiteConnection::open(storeFile());
        ASSERT_FALSE(db->execute("CREATE TABLE badge (id INTEGER PRIMARY KEY, future TEXT)"));
        // user_version is an integer that SQLite keeps in the file header for the application; the
        // value 2 is what makes the store count as newer here.
        ASSERT_FALSE(db->execute("PRAGMA user_version = 2"));
    }
    // Read after the block above has closed its connection. Comparing whole files at the end
    // catches a changed header as well as changed rows.
    const std::string before = test::readFile(storeFile());

    EXPECT_FALSE(events().availableBadges());
    MaybeError seeding = events().setupBadgesWithContentsOfPlist();
    ASSERT_TRUE(seeding);
    EXPECT_EQ(seeding->code, kStoreNewerVersion);
    events().countEvent(VANTLE_EVENT_COMPLETED_TUTORIAL);
    int calls = 0;
    events().detectBadgeAchievementsWithDetectionHandler(
        [&](const EventManager::Badges& badges, const MaybeError& error) {
            ++calls;
            EXPECT_TRUE(badges.empty());
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, kStoreNewerVersion);
        });
    // Checked with no waiting in between, so the handler has to run before the detection call
    // returns, exactly once even on failure.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(test::readFile(storeFile()), before);
}

TEST_F(BadgeStoreTest, TwoAppProcessesSeedingAtOnceStoreEachBadgeOnce) {
    test::Subprocess first(VANTLE_BADGES_PEER, {"seed", bundle.string()});
    test::Subprocess second(VANTLE_BADGES_PEER, {"seed", bundle.string()});
    ASSERT_EQ(first.readLine(), "ready");
    ASSERT_EQ(second.readLine(), "ready");
    // Both peers have reported ready before either input is closed, so their seeding can overlap.
    // Releasing the first one earlier could let it finish before the second starts.
    first.closeInput();
    second.closeInput();
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(rowsInFile(), 20);
    EXPECT_EQ(events().availableBadges()->size(), 20u);
}

TEST_F(BadgeStoreTest, AchievementsKeepTheirFirstMomentAndFetchByWindow) {
    const double date = 2000.25;
    const double now = 3000.75;
    // The clock counts in its own duration type, hence the cast from seconds. The quarter
    // fractions used here are exact in binary, which lets the dates be compared for equality.
    clock->setWallTime(Clock::WallTime(
        std::chrono::duration_cast<Clock::WallTime::duration>(std::chrono::duration<double>(now))));
    badge("VantleExpert")->markAsAchieved(Date{date - 0.001}); // before the date
    badge("Integration")->markAsAchieved(Date{date});          // at the date
    badge("Bilingual")->markAsAchieved(Date{2500});            // inside
    badge("Meta")->markAsAchieved();                           // at now
    badge("Integration")->markAsAchieved(Date{2999});          // again: the first moment stays
    EXPECT_EQ(badge("Integration")->redeemedAt, Date{date});
    EXPECT_EQ(badge("Meta")->redeemedAt, Date{now});
    ASSERT_FALSE(context()->save());

    auto names = [&](std::optional<Date> since) {
        return identifiers(*VNBadge::achievedBadgesSince(since, *context()));
    };
    // The window includes its start and excludes now: from 2000.25 up to 3000.75 it takes 2000.25
    // and 2500, but neither 2000.249 nor 3000.75.
    EXPECT_EQ(names(Date{date}), (std::vector<std::string>{"com.vantle.badge.Integration",
                                                           "com.vantle.badge.Bilingual"}));
    // Without a start date no window applies, so the badge earned exactly at now is included too.
    EXPECT_EQ(names(std::nullopt).size(), 4u);
    EXPECT_EQ(identifiers(*VNBadge::achievedBadgesInManagedObjectContext(*context())).size(), 4u);
    EXPECT_EQ(names(Date{now}), std::vector<std::string>{});

    // The file holds the same moments, to the fraction.
    CoreDataStack::shared()->clearCoreDataProperties();
    EXPECT_EQ(badge("Integration")->redeemedAt, Date{date});
    EXPECT_EQ(names(Date{date}).size(), 2u);
}

} // namespace
} // namespace vantle
