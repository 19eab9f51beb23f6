/*
 * Tests the class that turns taps into ranked words, from reading its settings to a full decoding.
 * Setting the n-gram maps builds the ranker, so tests that rank or inspect it do that first, while
 * the spelling switches sit in the recognizer and work without it. Bad settings are checked for
 * what they leave behind as well as for the error. The last tests run taps through the recognizer
 * and the ranker and expect the ranker to be empty afterwards.
 */
#include <gtest/gtest.h>

#include <json/reader.h>

#include "ExceptionMessage.h"
#include "TapSimulator.h"
#include "TinyRecognition.h"
#include "VNException.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"
#include "VNKneserNey.h"
#include "VNLinearWeightRanker.h"
#include "VNTapsToWords.h"

namespace {

using namespace vantle::test;

// Throws on bad JSON, so a slip in a settings table shows up as an error and not as an empty value
// that would quietly test the defaults.
Json::Value parse(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        throw std::runtime_error(errors);
    return value;
}

class TapsToWords : public ::testing::Test {
protected:
    // This is an ordinary helper and not the framework's SetUp, so it runs only where a test calls
    // it. Until then there is no ranker.
    void setUp(const std::string& settings = "{}") {
        std::array<std::shared_ptr<VNFile>, 3> noFiles;
        tapsToWords.setNgramContextMaps(noFiles, parse(settings));
    }

    // Declared before the object that is built from it.
    VNLanguageData data;
    VNTapsToWords tapsToWords{makeQwertyKeyboard(), data};
};

TEST(TapsToWordsConstruction, NeedsAKeyboard) {
    VNLanguageData data;
    // The message is the text of the failed condition, so rewording that condition in the
    // constructor changes what this test must expect.
    EXPECT_EQ(exceptionMessage<Vantle::PlainException>([&] { VNTapsToWords(nullptr, data); }),
              "keyboard.get() == NULL");
}

struct SpellingCase {
    const char* settings;
    bool transpositions, spaceBreaks, missingTaps;
};

class SpellingOptions : public TapsToWords, public ::testing::WithParamInterface<SpellingCase> {};

// Both the JSON value false and the text "false" switch an option off. "False" and 0 do not, and
// an option that is absent stays on.
TEST_P(SpellingOptions, OnlyTheExactTextFalseSwitchesOff) {
    const SpellingCase& c = GetParam();
    tapsToWords.setSpellingOptions(parse(c.settings));
    const auto& recognizer = *tapsToWords.getKeyTapRecognizer();
    EXPECT_EQ(recognizer.getTranspositionsEnabled(), c.transpositions);
    EXPECT_EQ(recognizer.getSpaceBreaksEnabled(), c.spaceBreaks);
    EXPECT_EQ(recognizer.getMissingTapsEnabled(), c.missingTaps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpellingOptions,
    ::testing::Values(
        SpellingCase{R"({})", true, true, true},
        SpellingCase{R"({"spellingCorrection": {"enableSpacebreak": false}})", true, false, true},
        SpellingCase{R"({"spellingCorrection": {"enableSpacebreak": "false"}})", true, false, true},
        SpellingCase{R"({"spellingCorrection": {"enableSpacebreak": "False"}})", true, true, true},
        SpellingCase{R"({"spellingCorrection": {"enableSpacebreak": 0}})", true, true, true},
        SpellingCase{R"({"spellingCorrection": {"enableTranposition": "false",
                         "enableSpacebreak": "false", "enableMissingTaps": "false"}})",
                     false, false, false},
        // An array ends the reading: the switch before it stays off, the one
        // after it is never read.
        SpellingCase{R"({"spellingCorrection": {"enableTranposition": "false",
                         "enableSpacebreak": [false], "enableMissingTaps": "false"}})",
                     false, true, true},
        SpellingCase{R"({"spellingCorrection": "false"})", true, true, true}));

// Reading the spelling options touches the recognizer and leaves the ranker's flag as it was. The
// setters on the object itself update the ranker too.
TEST_F(TapsToWords, SpellingOptionsLeaveTheRankersFlagsAlone) {
    // Needed here because the checks below follow the pointer to the ranker.
    setUp();
    tapsToWords.setSpellingOptions(
        parse(R"({"spellingCorrection": {"enableMissingTaps": "true"}})"));
    EXPECT_FALSE(tapsToWords.getRanker()->getMissingTapsEnabled());
    EXPECT_TRUE(tapsToWords.setMissingTapsEnabled(true));
    EXPECT_TRUE(tapsToWords.getRanker()->getMissingTapsEnabled());
    EXPECT_FALSE(tapsToWords.setSpaceBreaksEnabled(false));
    EXPECT_FALSE(tapsToWords.getSpaceBreaksEnabled());
    EXPECT_FALSE(tapsToWords.getRanker()->getSpaceBreaksEnabled());
}

TEST_F(TapsToWords, DefaultsWithoutRankerBoxOrBackoffSettings) {
    setUp();
    // With no ranker settings at all the linear kind is chosen; the cast gives null if another
    // kind was built.
    auto* ranker = dynamic_cast<VNLinearWeightRanker*>(tapsToWords.getRanker().get());
    ASSERT_NE(ranker, nullptr);
    ASSERT_EQ(ranker->models().size(), 3u);
    // Each row has one weight for each of the three models, and the row adds up to one: 0.0001 +
    // 0.01 + 0.9899.
    EXPECT_EQ(ranker->nGramWeights()[0], (std::array<double, 3>{0.0001, 0.01, 0.9899}));
    EXPECT_EQ(ranker->nGramWeights()[2], (std::array<double, 3>{0.0001, 0.5, 0.4999}));
    EXPECT_EQ(tapsToWords.getSingleWordBackoffThreshold(), 100.0);
    EXPECT_EQ(tapsToWords.getMultiWordBackoffThreshold(), 100.0);
}

TEST(WordRankMaker, SharesTheThreeModelsInOrder) {
    // Held as pointers to the base type, which is what the maker takes; the second and third point
    // to a derived model.
    std::shared_ptr<VNNGramProbability<1>> order1 = std::make_shared<VNNGramProbability<1>>();
    std::shared_ptr<VNNGramProbability<2>> order2 = std::make_shared<VNKneserNey<2>>(0.75);
    std::shared_ptr<VNNGramProbability<3>> order3 = std::make_shared<VNKneserNey<3>>(0.75);
    auto ranker = VNWordRankMaker<VNLinearWeightRanker>::makeNGramRanker(order1, order2, order3);
    ASSERT_NE(dynamic_cast<VNLinearWeightRanker*>(ranker.get()), nullptr);
    ASSERT_EQ(ranker->models().size(), 3u);
    // Comparing addresses shows that the ranker shares these very objects and has not copied them,
    // with the model of order n at index n - 1.
    EXPECT_EQ(ranker->models()[0].get(), order1.get());
    EXPECT_EQ(ranker->models()[1].get(), order2.get());
    EXPECT_EQ(ranker->models()[2].get(), order3.get());
}

TEST_F(TapsToWords, RankerSettingsAreRead) {
    setUp(R"({"ranker": {"type": "LinearWeight", "shapeWeightStandard": {"default": 0.5}}})");
    auto* ranker = dynamic_cast<VNLinearWeightRanker*>(tapsToWords.getRanker().get());
    ASSERT_NE(ranker, nullptr);
    // The settings list no weight for 7, so the default of 0.5 answers.
    EXPECT_EQ(ranker->getShapeWeight(7), 0.5);
}

TEST_F(TapsToWords, BackoffThresholds) {
    setUp(R"({"backoffThreshold": {"singleWord": 3.5}})");
    EXPECT_EQ(tapsToWords.getSingleWordBackoffThreshold(), 3.5);
    // The value that was left out keeps its default and is not affected by the other.
    EXPECT_EQ(tapsToWords.getMultiWordBackoffThreshold(), 100.0);
    // A value that is not a number puts both back as they were.
    setUp(R"({"backoffThreshold": {"singleWord": 7, "multiWord": [1]}})");
    // The 3.5 comes from the first call. The failed reading therefore goes back to the values in
    // force before it, not to the defaults, and the 7 it had already met is dropped.
    EXPECT_EQ(tapsToWords.getSingleWordBackoffThreshold(), 3.5);
    EXPECT_EQ(tapsToWords.getMultiWordBackoffThreshold(), 100.0);
}

class UnknownRanker : public TapsToWords, public ::testing::WithParamInterface<const char*> {};

// Leaving the ranker settings out is allowed, but once they are there they must name a known type.
// A missing type, a type that is not text and settings that are not an object all end in the same
// error.
TEST_P(UnknownRanker, RaisesIOErrorAndBuildsNothing) {
    EXPECT_EQ(exceptionMessage<Vantle::IOError>([&] { setUp(GetParam()); }),
              "Unknown ranker in setting.json");
    // The exception leaves no ranker behind, which is what the request below runs into.
    EXPECT_EQ(tapsToWords.getRanker(), nullptr);
    // A later request fails cleanly instead of reaching a half-built model.
    std::vector<VNFoundWord> out;
    const CGPoint tap{16, 36};
    EXPECT_THROW(tapsToWords.findBestWordForTaps(&tap, 1, out, nullptr, nullptr, nullptr),
                 Vantle::PlainException);
}

INSTANTIATE_TEST_SUITE_P(Table, UnknownRanker,
                         ::testing::Values(R"({"ranker": {"type": "Neural"}})",
                                           R"({"ranker": {"shapeWeightStandard": {}}})",
                                           R"({"ranker": {"type": 1}})", R"({"ranker": 5})"));

// The first word is the older one and the second stands right before the new word.
struct ContextCase {
    const char* previous1; // null: absent
    const char* previous2;
    std::vector<std::string> context;
};

class Context : public TapsToWords, public ::testing::WithParamInterface<ContextCase> {};

// Everything up to and including the first sentence end is dropped. For "cat" and "!" nothing is
// left, and for two question marks the second one stays. Absent words are skipped without leaving
// a gap.
TEST_P(Context, WordsBeforeASentenceEndAreDropped) {
    const ContextCase& c = GetParam();
    // The two strings must be variables because the call takes pointers. Null stands for an absent
    // word, which is not the same as an empty one.
    VNUnicodeString p1 = c.previous1 ? c.previous1 : "", p2 = c.previous2 ? c.previous2 : "";
    std::vector<std::string> context;
    for (const VNUnicodeString& w :
         tapsToWords.contextWords(c.previous1 ? &p1 : nullptr, c.previous2 ? &p2 : nullptr))
        context.push_back(w.utf8String());
    EXPECT_EQ(context, c.context);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Context,
    ::testing::Values(ContextCase{"we", "are", {"we", "are"}}, ContextCase{".", "cat", {"cat"}},
                      ContextCase{"cat", "!", {}}, ContextCase{nullptr, "cat", {"cat"}},
                      ContextCase{"cat", nullptr, {"cat"}}, ContextCase{"?", "?", {"?"}},
                      ContextCase{";", "so", {"so"}}, ContextCase{nullptr, nullptr, {}}));

// A null pointer is accepted as long as the count is zero, and a previous word alone does not
// bring up any candidates.
TEST_F(TapsToWords, NoTapsGiveNoCandidatesAndLeaveTheRankerReset) {
    setUp();
    std::vector<VNFoundWord> out;
    const VNUnicodeString previous = "the";
    tapsToWords.findBestWordForTaps(nullptr, 0, out, &previous, nullptr, nullptr);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(tapsToWords.getRanker()->candidates().empty());
}

TEST_F(TapsToWords, DecodesTapsIntoRankedWords) {
    setUp();
    // The graph holds near neighbours on purpose: "car" shares two letters with "cat" and "fat"
    // the other two, so the ranking has something to decide.
    tapsToWords.getKeyTapRecognizer()->setDawgFile(makeWordGraph({"cat", "car", "fat", "dog"}));
    std::vector<CGPoint> taps = TapSimulator(tapsToWords.getKeyboard(), 1).taps("cat", 0).value();
    std::vector<VNFoundWord> out;
    tapsToWords.findBestWordForTaps(taps.data(), taps.size(), out, nullptr, nullptr, nullptr);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].word.utf8String(), "cat");
    // Scores may be equal but must not rise along the list.
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_GE(out[i - 1].score, out[i].score);
    // The results are in the caller's list by now, and the ranker keeps none of them for the next
    // request.
    EXPECT_TRUE(tapsToWords.getRanker()->candidates().empty());
}

} // namespace
