/*
 * Checks the badge rules as plain functions of a counter dictionary, then holds the bundled badge
 * table against them. No store or shared instance is set up, because ruleIsMet, badgeRules and
 * swipeCounters are static and take all they need as arguments. Between them the tests cover the
 * exact limit of a rule, rules fed by several counters, odd counter values and unknown
 * identifiers. A badge added to the rules needs a row in the case list and an entry at the same
 * position in the table.
 */
#include "BadgesTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace vantle {
namespace {

// Puts the common prefix before a short counter name: addWords becomes com.vantle.event.addWords.
std::string event(const char* name) {
    return std::string("com.vantle.event.") + name;
}

// A threshold is the highest count that does not yet earn the badge: SocialButterfly is refused at
// 4 shares and given at 5.
TEST(BadgeRulesTest, EachBadgeAtItsThresholdAndOneAbove) {
    struct Case {
        const char* badge;
        const char* counter;
        std::int64_t threshold;
    };
    // A badge with several rows can be earned by any one of those counters alone, as Integration
    // can by each of its three sources.
    const Case cases[] = {
        {"VantleExpert", "completedTutorial", 0},
        {"Integration", "personalizedFacebook", 0},
        {"Integration", "personalizedGoogle", 0},
        {"Integration", "personalizedTwitter", 0},
        {"VantleBird", "sharedVantle", 0},
        {"Bilingual", "downloadedLanguage", 0},
        {"SocialButterfly", "sharedVantle", 4},
        {"DashSwiper", "swipedRight", 3599},
        {"DashSwiper", "edgeSwipeLeft", 3599},
        {"SprintSwiper", "twoSwipedDown", 35999},
        {"MarathonSwiper", "swipedUp", 63359},
        {"Twittastic", "followedTwitter", 0},
        {"Lexicon", "addWords", 0},
        {"Lexicon", "addedDictionaryWord", 0},
        {"Meta", "earnedBadge", 7},
        {"EmojiFanatic", "emojiTyped", 99},
        {"Loyalty", "maxSequentialDaysUsage", 2},
        {"PowerUser", "maxSequentialDaysUsage", 6},
        {"KingOfKeyboards", "maxSequentialDaysUsage", 20},
        {"MiniMe", "wordsTypedMinimal", 9},
        {"EyesFree", "fullyIncorrectWords", 199},
        {"BlurredLines", "fullyIncorrectWords", 499},
        {"FluentInGibberish", "fullyIncorrectWords", 999},
    };
    // A set, because the 23 rows name only 19 different badges; Synergy makes the twentieth.
    std::set<std::string> covered;
    for (const Case& c : cases) {
        const std::string badge = std::string("com.vantle.badge.") + c.badge;
        SCOPED_TRACE(badge + " by " + c.counter);
        covered.insert(badge);
        // With no counters at all nothing is earned, not even where the threshold is 0: an absent
        // counter is 0, and 0 is not above 0.
        EXPECT_FALSE(EventManager::ruleIsMet(badge, {}));
        EXPECT_FALSE(EventManager::ruleIsMet(badge, {{event(c.counter), c.threshold}}));
        EXPECT_TRUE(EventManager::ruleIsMet(badge, {{event(c.counter), c.threshold + 1}}));
    }
    // Synergy is the one rule that needs all of its counters.
    EXPECT_EQ(covered.size() + 1, EventManager::badgeRules().size());
}

TEST(BadgeRulesTest, PersonalizationSourcesAndSwipeSums) {
    // Two sources are enough for Integration but not for Synergy. The 3 for Twitter does not make
    // up for the missing Google, so sources are not simply added together.
    const Dictionary two = {{event("personalizedFacebook"), 1}, {event("personalizedTwitter"), 3}};
    EXPECT_TRUE(EventManager::ruleIsMet("com.vantle.badge.Integration", two));
    EXPECT_FALSE(EventManager::ruleIsMet("com.vantle.badge.Synergy", two));
    Dictionary three = two;
    three[event("personalizedGoogle")] = 1;
    EXPECT_TRUE(EventManager::ruleIsMet("com.vantle.badge.Synergy", three));

    // The ten swipe counters add up; one short of the sum earns nothing.
    Dictionary swipes;
    // Ten counters of 360 make 3600, just above 3599. Lowering one to 359 gives 3599, which is no
    // longer enough.
    for (std::string_view name : EventManager::swipeCounters())
        swipes[std::string(name)] = 360;
    EXPECT_TRUE(EventManager::ruleIsMet("com.vantle.badge.DashSwiper", swipes));
    swipes[event("edgeSwipeRight")] = 359;
    EXPECT_FALSE(EventManager::ruleIsMet("com.vantle.badge.DashSwiper", swipes));

    // Counters anyone may have written: huge values do not wrap around, and
    // values that are no numbers count 0.
    Dictionary huge = {{event("swipedRight"), INT64_MAX}, {event("swipedLeft"), INT64_MAX}};
    // Added as plain 64-bit numbers the two would overflow, which is undefined in C++ and commonly
    // gives a negative sum. The rule must still see more than 63359.
    EXPECT_TRUE(EventManager::ruleIsMet("com.vantle.badge.MarathonSwiper", huge));
    // Text is not converted even when it reads as a number: "12" would earn VantleExpert and
    // "5000" DashSwiper if it were.
    Dictionary texts = {{event("completedTutorial"), "12"}, {event("swipedRight"), "5000"}};
    EXPECT_FALSE(EventManager::ruleIsMet("com.vantle.badge.VantleExpert", texts));
    EXPECT_FALSE(EventManager::ruleIsMet("com.vantle.badge.DashSwiper", texts));
}

// Identifiers must match exactly. The counters would earn VantleExpert, yet its name in lower case
// earns nothing, nor does the bare prefix or an empty identifier.
TEST(BadgeRulesTest, AnUnknownIdentifierIsNeverAchieved) {
    Dictionary everything;
    for (const char* name : {"completedTutorial", "sharedVantle", "earnedBadge", "emojiTyped"})
        everything[event(name)] = 1000000;
    for (const char* identifier :
         {"", "com.vantle.badge.", "com.vantle.badge.vantleexpert", "com.vantle.badge.Unknown"})
        EXPECT_FALSE(EventManager::ruleIsMet(identifier, everything)) << identifier;
}

TEST(BadgeRulesTest, TheBundledTableListsEveryRuledBadgeOnceInRuleOrder) {
    std::optional<Value> table =
        plist::readFile(std::filesystem::path(VANTLE_APP_RESOURCES) / "badges.plist");
    ASSERT_TRUE(table && table->isArray());
    // Both sizes are asserted before the loop, which indexes the table and the rules with the same
    // i.
    ASSERT_EQ(table->array()->size(), 20u);
    ASSERT_EQ(EventManager::badgeRules().size(), 20u);
    const std::set<std::string> keywords = {"tutorial",   "personalization", "languages",
                                            "dictionary", "twitter",         "share"};
    for (std::size_t i = 0; i < 20; ++i) {
        const Value& entry = (*table->array())[i];
        // The trace is built before the identifier is known to exist, so it falls back to a
        // question mark.
        SCOPED_TRACE(entry.find("badgeIdentifier") ? describe(*entry.find("badgeIdentifier"))
                                                   : "?");
        ASSERT_TRUE(entry.find("badgeIdentifier"));
        // Comparing position by position checks the order too: the same 20 badges with two swapped
        // would fail.
        EXPECT_EQ(entry.find("badgeIdentifier")->stringValue(),
                  EventManager::badgeRules()[i].badgeIdentifier);
        for (const char* key : {"title", "desc", "unlocked", "locked", "asset"})
            EXPECT_TRUE(entry.find(key) && entry.find(key)->isString() &&
                        !entry.find(key)->string()->empty())
                << key;
        // The flag must be a real boolean; a number or a text such as "true" does not pass. Only
        // an entry with a true flag needs a keyword.
        ASSERT_TRUE(entry.find("action") && entry.find("action")->isBool());
        // An action names one of the page's actions.
        if (entry.find("action")->boolValue()) {
            EXPECT_TRUE(entry.find("action_keyword") &&
                        keywords.count(entry.find("action_keyword")->stringValue()));
        }
    }
}

} // namespace
} // namespace vantle
