#include <gtest/gtest.h>

#include <json/json.h>

#include <random>
#include <string>

#include "VNBBoxSortPolicy.h"
#include "VNBlendSortPolicy.h"

namespace {

VNScoredWords candidate(const char* word, double score, bool flag = false, uint64_t words = 1) {
    VNScoredWords w;
    w.word = word;
    w.form = word;
    w.setBlended(score);
    w.flag1 = flag ? VNCandidateFlag::kUserWord : 0;
    w.wordCount = words;
    return w;
}

std::vector<std::string> words(const std::vector<VNScoredWords>& list) {
    std::vector<std::string> out;
    for (const VNScoredWords& w : list)
        out.push_back(w.word.utf8String());
    return out;
}

// Every pair the blend order can decide without contradiction must come out
// in that order: either the pairwise rule holds, or the pair is part of a
// cycle, which only a twin of a flagged capital can make.
void expectBlendOrder(const std::vector<VNScoredWords>& list) {
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const VNScoredWords& a = list[i];
        const VNScoredWords& b = list[i + 1];
        bool twins = a.word.lowerCaseString() == b.word.lowerCaseString();
        if (twins || !VNBlendSortPolicy::blendSort(b, a)) continue;
        // b should have gone first; allowed only when b is a flagged capital
        // whose twin a follows its own score rank.
        ADD_FAILURE() << b.word.utf8String() << " belongs before " << a.word.utf8String();
    }
}

} // namespace

TEST(VNSortPolicyTest, BlendSortTable) {
    struct Case {
        const char* name;
        std::vector<VNScoredWords> in;
        std::vector<std::string> out;
    };
    const Case cases[] = {
        {"by score",
         {candidate("b", 0.2), candidate("a", 0.9), candidate("c", 0.5)},
         {"a", "c", "b"}},
        {"flagged capital after its twin at equal score",
         {candidate("Rome", 0.5, true), candidate("rome", 0.5)},
         {"rome", "Rome"}},
        {"flagged capital after its twin even when better",
         {candidate("Rome", 0.9, true), candidate("rome", 0.1)},
         {"rome", "Rome"}},
        {"unflagged capital sorts by score",
         {candidate("rome", 0.1), candidate("Rome", 0.9)},
         {"Rome", "rome"}},
        {"negative scores are dropped", {candidate("a", 0.3), candidate("b", -0.1)}, {"a"}},
        {"all negative ends empty", {candidate("a", -0.3), candidate("b", -0.1)}, {}},
        {"one candidate is left alone", {candidate("a", -5)}, {"a"}},
        {"empty words", {candidate("", 0.2, true), candidate("", 0.4, true)}, {"", ""}},
        {"only three two-word matches",
         {candidate("a b", 0.9, false, 2), candidate("c d", 0.8, false, 2), candidate("one", 0.1),
          candidate("e f", 0.7, false, 2), candidate("g h", 0.6, false, 2),
          candidate("i j", 0.5, false, 2)},
         {"a b", "c d", "e f", "one"}},
    };
    VNBlendSortPolicy policy;
    for (const Case& c : cases) {
        std::vector<VNScoredWords> list = c.in;
        policy.sort(list);
        EXPECT_EQ(words(list), c.out) << c.name;
    }
}

TEST(VNSortPolicyTest, IntransitiveTripleInALongListSortsConsistently) {
    // "Rome" (flagged) > "home" > "rome" by score, yet "rome" must precede
    // "Rome": the pairwise rule is cyclic. Among 17 other words and in every
    // starting order the list comes out the same and without a lost entry.
    std::vector<VNScoredWords> base = {candidate("Rome", 1.0, true), candidate("home", 0.7),
                                       candidate("rome", 0.5)};
    for (int i = 0; i < 17; ++i)
        base.push_back(candidate(("w" + std::to_string(i)).c_str(), 0.05 * i - 0.2 + 0.001));
    std::vector<std::string> first;
    std::mt19937 shuffle(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<VNScoredWords> list = base;
        std::shuffle(list.begin(), list.end(), shuffle);
        VNBlendSortPolicy().sort(list);
        if (round == 0) first = words(list);
        EXPECT_EQ(words(list), first);
        expectBlendOrder(list);
    }
    // By score Rome, home, w16, ... rome; the twin then steps directly ahead
    // of its flagged capital.
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 4),
              (std::vector<std::string>{"rome", "Rome", "home", "w16"}));
    // Negative scores (w0 to w3) are gone, everything else stays.
    EXPECT_EQ(first.size(), 3u + 13u);
}

TEST(VNSortPolicyTest, BoundingBoxPolicyFallsBackOnTheBlendSort) {
    std::vector<VNScoredWords> list = {candidate("Rome", 0.9, true),
                                       candidate("x y", 0.8, false, 2), candidate("rome", 0.2),
                                       candidate("z", -1)};
    std::vector<VNScoredWords> expected = list;
    VNBlendSortPolicy().sort(expected);
    auto policy = std::make_shared<VNBBoxSortPolicy>();
    Json::Value settings;
    settings["minArea"] = 2.5;
    settings["enabled"] = true;
    VNBBoxSortPolicy::initBoxSortPolicy(policy, settings);
    EXPECT_EQ(policy->params().size(), 2u);
    EXPECT_EQ(std::any_cast<Json::Value>(policy->params().at("minArea")).asDouble(), 2.5);
    policy->setTypedLetters("rome");
    policy->sort(list);
    EXPECT_EQ(words(list), words(expected));
    EXPECT_EQ(policy->scoreGapStat(), 0u);
    VNBBoxSortPolicy::initBoxSortPolicy(policy, Json::Value("not an object"));
    EXPECT_TRUE(policy->params().empty());
}

TEST(VNCandidateRecordsTest, FoundWordThroughRankerAndBack) {
    VNDawgCandidate c{"in", "in", {}, {VNCandidateFlag::kUserWord, 0}};
    c.score.totalScore = 1.5f;
    c.score.plusShiftScore = 2.5f;
    c.score.minusShiftScore = 3.5f;
    VNDawgScoredWordsResult r(c, kVNCorrectionSpaceBreak);
    r.secondWord = "the";
    r.secondForm = "the";
    r.flags[2] = VNCandidateFlag::kTwoWordMatch;
    VNFoundWord found(r);
    EXPECT_EQ(found.word, VNUnicodeString("in the"));
    EXPECT_EQ(found.form, VNUnicodeString("in the"));
    EXPECT_EQ(found.wordCount, 2u);
    EXPECT_EQ(found.score, 1.5);
    EXPECT_EQ(found.searchScore, 1.5);
    EXPECT_EQ(found.secondScore, 2.5);
    EXPECT_EQ(found.thirdScore, 3.5);
    EXPECT_EQ(found.correctionType, uint32_t(kVNCorrectionSpaceBreak));
    EXPECT_EQ(found.flag1, VNCandidateFlag::kUserWord);
    EXPECT_EQ(found.flag3, VNCandidateFlag::kTwoWordMatch);

    VNScoredWords scored(found);
    EXPECT_EQ(scored.score, 1.5);
    scored.setBlended(0.25);
    VNFoundWord back(scored);
    EXPECT_EQ(back.word, found.word);
    EXPECT_EQ(back.wordCount, 2u);
    EXPECT_EQ(back.flag3, found.flag3);
    EXPECT_EQ(back.score, 0.25);
    EXPECT_EQ(back.searchScore, 1.5);

    VNFoundWord single(VNDawgScoredWordsResult(c, kVNCorrectionPlain));
    EXPECT_EQ(single.word, VNUnicodeString("in"));
    EXPECT_EQ(single.wordCount, 1u);
}
