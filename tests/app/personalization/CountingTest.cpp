#include <CountedSet.h>
#include <PersonalizationTracker.h>

#include <gtest/gtest.h>

namespace vantle {
namespace {

Dictionary counts(std::initializer_list<std::pair<const char*, int>> entries) {
    Dictionary out;
    for (const auto& [word, n] : entries)
        out.emplace(word, Value(n));
    return out;
}

TEST(PersonalizationTracker, CountsWordsAsWritten) {
    struct Case {
        const char* text;
        Dictionary expected;
    };
    const Case cases[] = {
        {"the cat and the hat", counts({{"the", 2}, {"cat", 1}, {"and", 1}, {"hat", 1}})},
        {"The the", counts({{"The", 1}, {"the", 1}})},
        {"... !? , ; -- \t\n ()", {}},
        {"don't stop, I\u2019m here",
         counts({{"don't", 1}, {"stop", 1}, {"I\u2019m", 1}, {"here", 1}})},
        {"room 101 holds 3.5 desks in 2015", counts({{"room", 1},
                                                     {"101", 1},
                                                     {"holds", 1},
                                                     {"3.5", 1},
                                                     {"desks", 1},
                                                     {"in", 1},
                                                     {"2015", 1}})},
        {"caf\u00e9 na\u00efve e-mail",
         counts({{"caf\u00e9", 1}, {"na\u00efve", 1}, {"e", 1}, {"mail", 1}})},
        {"\U0001F44D \u2764\uFE0F :-)", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PersonalizationTracker tracker;
        tracker.tokenizeContent(c.text);
        EXPECT_EQ(tracker.keywordsDictionary(), c.expected);
    }
}

TEST(PersonalizationTracker, AResetStartsFromZeroAndLeavesThePersonalizationDictionaryUnmade) {
    PersonalizationTracker tracker;
    tracker.tokenizeContent("first source words");
    tracker.achievements()["com.vantle.event.x"] = Value(2);
    tracker.reset();
    tracker.tokenizeContent("second");
    EXPECT_EQ(tracker.keywordsDictionary(), counts({{"second", 1}}));
    EXPECT_TRUE(tracker.achievements().empty());
    EXPECT_FALSE(tracker.personalizationDictionary().has_value());
}

TEST(PersonalizationTracker, MergedAchievementsKeepTheLargerCount) {
    PersonalizationTracker tracker;
    tracker.achievements() = counts({{"kept", 5}, {"raised", 1}});
    tracker.mergeAchievementsDictionary(counts({{"kept", 2}, {"raised", 4}, {"new", 3}}));
    EXPECT_EQ(tracker.achievements(), counts({{"kept", 5}, {"raised", 4}, {"new", 3}}));
}

TEST(CountedSet, OnlyPositiveCountsAdd) {
    Dictionary given = counts({{"a", 3}, {"b", 0}, {"c", -1}});
    given.emplace("d", Value("7")); // a text is no count
    CountedSet set(given);
    EXPECT_EQ(set.countForObject("a"), 3u);
    EXPECT_EQ(set.count(), 1u);
    EXPECT_EQ(set.dictionary(), counts({{"a", 3}}));

    set.addObjectsFromDictionary(counts({{"a", 2}, {"e", 1}}));
    EXPECT_EQ(set.dictionary(), counts({{"a", 5}, {"e", 1}}));
}

} // namespace
} // namespace vantle
