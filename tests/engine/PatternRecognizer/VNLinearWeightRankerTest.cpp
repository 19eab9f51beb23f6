#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "VNCandidateFlags.h"
#include "VNLinearWeightRanker.h"
#include "VNRankSortPolicyIfc.h"

namespace {

// Answers a fixed probability per candidate word and records every sequence
// it is asked about.
class FixedModel : public VNContextProbabilityIfc {
public:
    FixedModel(std::map<std::string, double> byWord, double unseen)
        : byWord_(std::move(byWord)), unseen_(unseen) {}

    double prob(const std::vector<VNUnicodeString>& words) override {
        std::string asked;
        for (const auto& w : words)
            asked += (asked.empty() ? "" : "|") + w.utf8String();
        asked_.push_back(asked);
        auto it = byWord_.find(words.back().utf8String());
        return it == byWord_.end() ? 0.0 : it->second;
    }
    double probOfUnseen() override { return unseen_; }
    void setContextMap(std::shared_ptr<VNNGrams::VNNGramContextMap>) override {}

    const std::vector<std::string>& asked() const { return asked_; }

private:
    std::map<std::string, double> byWord_;
    double unseen_;
    std::vector<std::string> asked_;
};

class ByBlendedScore : public VNRankSortPolicyIfc {
public:
    void sort(std::vector<VNScoredWords>& candidates) override {
        ++calls;
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.blended() > b.blended(); });
    }
    int calls = 0;
};

VNScoredWords candidate(const char* text, double shapeScore, uint32_t correction = 0,
                        uint64_t flag1 = 0, uint8_t flag2 = 0) {
    VNScoredWords c;
    c.word = VNUnicodeString(text);
    c.form = c.word;
    c.score = shapeScore;
    c.correctionType = correction;
    c.flag1 = flag1;
    c.flag2 = flag2;
    c.wordCount = std::string(text).find(' ') == std::string::npos ? 1 : 2;
    return c;
}

struct RankerFixture : ::testing::Test {
    std::shared_ptr<VNLinearWeightRanker> ranker = std::make_shared<VNLinearWeightRanker>();
    std::shared_ptr<ByBlendedScore> policy = std::make_shared<ByBlendedScore>();
    std::shared_ptr<FixedModel> m1, m2, m3;

    void useModels(std::map<std::string, std::array<double, 3>> table,
                   std::array<double, 3> unseen = {0.001, 0.002, 0.003}) {
        std::map<std::string, double> p[3];
        for (const auto& [word, ps] : table)
            for (int i = 0; i < 3; ++i)
                p[i][word] = ps[size_t(i)];
        m1 = std::make_shared<FixedModel>(p[0], unseen[0]);
        m2 = std::make_shared<FixedModel>(p[1], unseen[1]);
        m3 = std::make_shared<FixedModel>(p[2], unseen[2]);
        ranker->models() = {m1, m2, m3};
        ranker->setSortPolicy(policy);
    }

    const VNScoredWords& find(const char* text) {
        for (const auto& c : ranker->candidates())
            if (c.word.utf8String() == text) return c;
        throw std::runtime_error(std::string("no candidate ") + text);
    }
};

double mix(std::array<double, 3> w, std::array<double, 3> p) {
    return w[0] * p[0] + w[1] * p[1] + w[2] * p[2];
}

TEST_F(RankerFixture, BlendsThreeCandidatesInClosedForm) {
    const std::array<double, 3> pTap{0.01, 0.02, 0.03}, pTop{0.02, 0.01, 0.5},
        pTip{0.001, 0.5, 0.2};
    useModels({{"tap", pTap}, {"top", pTop}, {"tip", pTip}});
    ranker->setContext({VNUnicodeString("on"), VNUnicodeString("the")});
    ranker->addCandidate(candidate("tap", 2.0));
    ranker->addCandidate(candidate("top", 4.0, kVNCorrectionTransposition));
    ranker->addCandidate(
        candidate("tip", 3.0, kVNCorrectionMissingTap, VNCandidateFlag::kMissingTap));
    ranker->rank(4);

    // Row 0 of the n-gram weights serves three-letter words; L = 4 taps.
    const std::array<double, 3> w{0.0001, 0.01, 0.9899};
    const double nTap = mix(w, pTap), nTop = mix(w, pTop), nTip = mix(w, pTip);
    const double sTip = std::max(3.0 / (0.36 * 0.5), 5.0);
    const double sTop = 4.0 * 1.25 * 1.6; // the transposition discount comes after the total
    const double inverseTotal = 1 / 2.0 + 1 / 4.0 + 1 / sTip;
    const double nTotal = nTap + nTop + nTip;
    const double d = 0.84; // shape weight of the shortest candidate, 3 letters
    auto blend = [&](double s, double n) {
        return d * ((1 / s) / inverseTotal) + (1 - d) * (n / nTotal);
    };

    EXPECT_DOUBLE_EQ(find("tap").blended(), blend(2.0, nTap));
    EXPECT_DOUBLE_EQ(find("top").blended(), blend(sTop, nTop));
    EXPECT_DOUBLE_EQ(find("tip").blended(), blend(sTip, nTip));
    EXPECT_DOUBLE_EQ(find("top").blend[1], nTop / nTotal);
    EXPECT_DOUBLE_EQ(find("top").score, sTop);
    EXPECT_DOUBLE_EQ(find("tip").score, sTip);
    EXPECT_EQ(find("tip").probabilities, pTip);
    EXPECT_EQ(policy->calls, 1);
    for (size_t i = 1; i < ranker->candidates().size(); ++i)
        EXPECT_GE(ranker->candidates()[i - 1].blended(), ranker->candidates()[i].blended());
}

TEST_F(RankerFixture, ClampsHigherOrderProbabilitiesFarAboveTheLowerOnes) {
    useModels({{"aa", {1e-6, 0.5, 0.9}}, {"bb", {0.1, 1e-5, 0.5}}, {"cc", {0.1, 0.2, 0.3}}});
    for (const char* w : {"aa", "bb", "cc"})
        ranker->addCandidate(candidate(w, 1.0));
    ranker->rank(2);
    using P = std::array<double, 3>;
    EXPECT_EQ(find("aa").probabilities, (P{1e-6, 1e-6, 1e-6}));
    EXPECT_EQ(find("bb").probabilities, (P{0.1, 1e-5, 1e-5}));
    EXPECT_EQ(find("cc").probabilities, (P{0.1, 0.2, 0.3}));
    // Two-letter words take row 2 of the n-gram weights.
    EXPECT_DOUBLE_EQ(find("cc").blend[2], mix({0.0001, 0.5, 0.4999}, {0.1, 0.2, 0.3}));
}

TEST_F(RankerFixture, MissingTapShapeScoreNeverDropsBelowFive) {
    useModels({});
    struct Case {
        double s;
        uint32_t correction;
        uint64_t flag1;
        double expected;
    };
    const Case cases[] = {
        {0.1, 0, VNCandidateFlag::kMissingTap, 5.0},
        {1.0, 0, VNCandidateFlag::kMissingTap, 1.0 / (0.36 * 0.5)},
        {1.0, kVNCorrectionMissingTap, 0, 1.0 / (0.36 * 0.5)},
        {0.0, 0, VNCandidateFlag::kMissingTap, 5.0},
        {1.0, 0, 0, 1.0},
    };
    for (const auto& c : cases) {
        ranker->reset();
        ranker->addCandidate(candidate("word", c.s, c.correction, c.flag1));
        ranker->rank(4);
        EXPECT_DOUBLE_EQ(ranker->candidates()[0].score, c.expected) << c.s;
        EXPECT_FALSE(std::isnan(ranker->candidates()[0].blended()));
    }
}

TEST_F(RankerFixture, SpaceBreakPenaltyTwiceWhenAShorterCandidateExists) {
    useModels({});
    const double once = 1.3 * 1.5; // space-break row 3, L = 3
    ranker->addCandidate(candidate("to be", 2.0));
    ranker->rank(3);
    EXPECT_DOUBLE_EQ(ranker->candidates()[0].score, 2.0 * once);

    ranker->reset();
    ranker->addCandidate(candidate("to be", 2.0));
    ranker->addCandidate(candidate("a", 2.0));
    ranker->rank(3);
    EXPECT_DOUBLE_EQ(find("to be").score, 2.0 * once * once);
    EXPECT_DOUBLE_EQ(find("a").score, 2.0);
}

TEST_F(RankerFixture, ContextIsTheRequestsWordsThenTheCandidatesOwnEarlierWord) {
    useModels({});
    ranker->setContext({VNUnicodeString("x"), VNUnicodeString("y")});
    ranker->addCandidate(candidate("to be", 1.0));
    ranker->addCandidate(candidate("it", 1.0));
    ranker->addCandidate(candidate("so far", 1.0, 0, 0, VNCandidateFlag::kNotInDictionary));
    ranker->rank(4);
    // "far" is not in the dictionary: it takes the unseen probabilities and
    // asks no model.
    EXPECT_EQ(m3->asked(), (std::vector<std::string>{"x|y|to", "y|to|be", "x|y|it", "x|y|so"}));
    EXPECT_EQ(find("so far").probabilities, (std::array<double, 3>{0.001, 0.002, 0.003}));

    ranker->reset();
    EXPECT_TRUE(ranker->candidates().empty());
    ranker->setContext({});
    ranker->addCandidate(candidate("one", 1.0));
    ranker->rank(3);
    EXPECT_EQ(m3->asked().back(), "one");
}

TEST_F(RankerFixture, WithoutAnyNGramMassOnlyTheShapeCounts) {
    useModels({}, {0, 0, 0});
    ranker->addCandidate(candidate("ab", 1.0));
    ranker->addCandidate(candidate("cd", 3.0, 0, VNCandidateFlag::kNotInDictionary));
    ranker->rank(2);
    const double d = 0.88, inverseTotal = 1.0 + 1.0 / 3;
    EXPECT_DOUBLE_EQ(find("ab").blended(), d * (1.0 / inverseTotal));
    EXPECT_DOUBLE_EQ(find("cd").blended(), d * ((1.0 / 3) / inverseTotal));
    EXPECT_EQ(find("cd").blend[1], 0.0);
}

TEST_F(RankerFixture, NoCandidatesStillSortsNothing) {
    useModels({});
    ranker->rank(5);
    EXPECT_TRUE(ranker->candidates().empty());
    EXPECT_EQ(policy->calls, 1);
}

using Table = VNLinearWeightRanker::Table;

Json::Value parse(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
    return value;
}

TEST(VNLinearWeightRanker, DefaultTablesAndRowFallback) {
    VNLinearWeightRanker ranker;
    EXPECT_EQ(ranker.getShapeWeight(3), 0.84);
    EXPECT_EQ(ranker.getShapeWeight(12), 0.94);
    EXPECT_EQ(ranker.getShapeWeight(1), 0.94);
    EXPECT_EQ(VNLinearWeightRanker::getForWordLength(ranker.transpositionShapeDiscount(), 6), 1.25);
    EXPECT_EQ(VNLinearWeightRanker::getForWordLength(ranker.nGramWeights(), 7),
              (std::array<double, 3>{0.0001, 0.01, 0.9899}));
    EXPECT_EQ(VNLinearWeightRanker::getForWordLength(Table{{3, 1.0}}, 4), 0.0);
}

TEST(VNLinearWeightRanker, SettingsReplaceTheTablesTheyGive) {
    auto ranker = std::make_shared<VNLinearWeightRanker>();
    VNLinearWeightRanker::initLinearWeightRanker(ranker, parse(R"({
        "shapeWeightStandard": {"default": 0.5},
        "spaceBreakShapeDiscount": {"3": 2.0, "1": 9.0, "20": 9.0, "other": "ignored"},
        "nGramWeights": {"default": [0.1, 0.2, 0.7], "1": [1, 0, 0], "5": [0, 0, 1]},
        "unknownKey": true
    })"));
    // Only "default": every length reads that one value.
    for (int length : {0, 2, 3, 8, 15})
        EXPECT_EQ(ranker->getShapeWeight(length), 0.5);
    // No "default": the built-in row 0 stays; rows below 2 and above 19 are not read.
    EXPECT_EQ(ranker->spaceBreakShapeDiscount(), (Table{{0, 1.0}, {3, 2.0}}));
    // Untouched tables keep their defaults.
    EXPECT_EQ(ranker->missTapShapeDiscount().at(4), 0.36);
    // The n-gram weights are set row by row on top of the defaults.
    auto& weights = ranker->nGramWeights();
    EXPECT_EQ(weights.at(0), (std::array<double, 3>{0.1, 0.2, 0.7}));
    EXPECT_EQ(weights.at(1), (std::array<double, 3>{1, 0, 0}));
    EXPECT_EQ(weights.at(2), (std::array<double, 3>{0.0001, 0.5, 0.4999}));
    EXPECT_EQ(weights.at(5), (std::array<double, 3>{0, 0, 1}));
}

TEST(VNLinearWeightRanker, TypeMismatchPutsEveryTableBackToItsDefaults) {
    const char* settings[] = {
        R"({"shapeWeightStandard": {"default": 0.5}, "missTapShapeDiscount": {"default": "x"}})",
        R"({"shapeWeightStandard": {"default": 0.5}, "nGramWeights": {"default": [1, 2]}})",
        R"({"shapeWeightStandard": {"default": 0.5}, "nGramWeights": {"4": [1, "a", 2]}})",
        R"({"shapeWeightStandard": {"default": 0.5}, "transpositionShapeDiscount": [1, 2]})",
        R"({"shapeWeightStandard": {"2": {"nested": 1}}})",
        R"([1, 2, 3])",
    };
    for (const char* text : settings) {
        auto ranker = std::make_shared<VNLinearWeightRanker>();
        ranker->shapeWeightStandard()[0] = 0.1; // a value from before: gone too
        VNLinearWeightRanker::initLinearWeightRanker(ranker, parse(text));
        EXPECT_EQ(ranker->getShapeWeight(0), 0.94) << text;
        EXPECT_EQ(ranker->getShapeWeight(2), 0.88) << text;
        EXPECT_EQ(ranker->nGramWeights().size(), 2u) << text;
        EXPECT_EQ(ranker->transpositionShapeDiscount().at(2), 3.75) << text;
    }
}

TEST(VNLinearWeightRanker, OtherRankersAreLeftAlone) {
    struct Plain : VNWordRanker {
        void rank(int) override {}
    };
    std::shared_ptr<VNWordRanker> plain = std::make_shared<Plain>();
    VNLinearWeightRanker::initLinearWeightRanker(plain, parse(R"({"shapeWeightStandard": 1})"));
    VNLinearWeightRanker::initLinearWeightRanker(nullptr, Json::Value());
}

TEST(VNLinearWeightRanker, ParameterBundleReplacesTablesOfTheRightType) {
    VNLinearWeightRanker ranker;
    ranker.initParams(
        {{"shapeWeightStandard", std::any(Table{{0, 0.3}})},
         {"missTapShapeDiscount", std::any(std::string("wrong type"))},
         {"nGramWeights", std::any(VNLinearWeightRanker::WeightsTable{{0, {1, 0, 0}}})}});
    EXPECT_EQ(ranker.getShapeWeight(3), 0.3);
    EXPECT_EQ(ranker.missTapShapeDiscount().at(4), 0.36);
    EXPECT_EQ(ranker.nGramWeights().size(), 1u);
}

} // namespace
