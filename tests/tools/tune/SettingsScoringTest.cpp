// Scoring settings: the pack copied with new settings loads them, and the
// chunked scoring in worker processes counts every word once, whatever the
// number of workers.

#include <gtest/gtest.h>

#include <json/reader.h>

#include <memory>
#include <sstream>
#include <stdexcept>

#include "SettingsScoring.h"
#include "TuningFixture.h"
#include "Typist.h"
#include "VNLinearWeightRanker.h"
#include "VNTapsToWords.h"
#include "VantleAPI.h"
#include "VantleAPITestSeam.h"
#include "VantleAPIpImpl.h"
#include "SystemsIntegrator.h"
#include "Phrases.h"

namespace vantle::tune {
namespace {

using vantle::test::TempDir;

// A parse failure is recorded with the text shown, but the test runs on with whatever value is
// left.
Json::Value parse(const std::string& text) {
    Json::Value value;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, nullptr)) << text;
    return value;
}

// Each phrase carries its index in the list beside its text.
std::vector<Phrase> tuningPhrases() {
    std::vector<Phrase> phrases;
    for (size_t i = 0; i < vantle::test::kTuningPhrases.size(); ++i)
        phrases.push_back({i, vantle::test::kTuningPhrases[i]});
    return phrases;
}

TEST(PackVariants, TheCopyCarriesTheNewSettingsAndEverythingElse) {
    TempDir dir;
    const auto original = vantle::test::writeTuningPack(dir, vantle::test::kTapsOnlySettings);
    PackVariants variants(original);
    // Both sides are compared as parsed JSON, so a difference in spacing or line breaks would not
    // matter.
    EXPECT_EQ(variants.settings(), parse(vantle::test::kTapsOnlySettings));

    const auto copy = dir / "copy.jet";
    variants.write(parse(R"({"usesCaps": "false", "ranker": {"type": "LinearWeight",
                             "shapeWeightStandard": {"default": 0.5, "3": 0.25}}})"),
                   copy);
    vantle::tools::Typist typist;
    typist.load(copy.string());
    VantleAPIpImpl& engine = vantle::test::engineOf(typist.api());
    EXPECT_FALSE(engine.getLanguageData().usesCaps);
    // The cast gives null when the settings chose another kind of ranker, and the assertion after
    // it stops the test before the pointer is used.
    auto ranker = std::dynamic_pointer_cast<VNLinearWeightRanker>(
        engine.getIntegrator().getTapsToWords()->getRanker());
    ASSERT_TRUE(ranker);
    // Length 3 has its own entry, 0.25. Length 4 has none, so it takes the default, 0.5.
    EXPECT_DOUBLE_EQ(ranker->getShapeWeight(3), 0.25);
    EXPECT_DOUBLE_EQ(ranker->getShapeWeight(4), 0.5);
    // The word graph and the context came along as they were.
    EXPECT_TRUE(typist.api().knowsWord("house"));
    // Opening the copy as a source shows that a written pack can itself be read for its settings.
    EXPECT_EQ(PackVariants(copy).settings()["usesCaps"].asString(), "false");
}

TEST(PackVariants, RefusesWhatIsNotAPackAndSettingsAPackCannotHold) {
    TempDir dir;
    const auto notAPack = dir.write("words.txt", "not a pack\n");
    // The braces matter: with parentheses the statement would declare a variable called notAPack
    // instead of building an object from the path.
    EXPECT_THROW(PackVariants{notAPack}, std::runtime_error);
    EXPECT_THROW(PackVariants{dir / "missing.jet"}, std::runtime_error);
    // An empty settings string makes the fixture leave the pack's settings unset, which reads back
    // as JSON null rather than as an empty object.
    PackVariants variants(vantle::test::writeTuningPack(dir, ""));
    EXPECT_TRUE(variants.settings().isNull());
    // vantle-pack's own checks apply.
    EXPECT_THROW(variants.write(parse(R"({"punctuations": "."})"), dir / "bad.jet"),
                 std::runtime_error);
}

TEST(ScorePhrases, EveryWordCountsOnceWithAnyNumberOfWorkers) {
    TempDir dir;
    const auto pack = vantle::test::writeTuningPack(dir, vantle::test::kTapsOnlySettings);
    const std::vector<Phrase> phrases = tuningPhrases();
    // The expected total is counted here, apart from the scoring, so a chunk that was lost or
    // scored twice would show as a different number.
    uint64_t words = 0;
    for (const Phrase& p : phrases)
        words += vantle::tools::phraseWords(VNUnicodeString(p.text)).size();

    ScoringOptions options;
    // 39 phrases in chunks of four make nine full chunks and one of three, hence the ten steps the
    // progress callback expects.
    options.chunkPhrases = 4;
    options.jobs = 1;
    size_t reported = 0;
    const Scores one = scorePhrases(pack, phrases, options, [&](size_t done, size_t total) {
        EXPECT_EQ(total, 10u);
        reported = done;
    });
    EXPECT_EQ(reported, 10u);
    ASSERT_EQ(one.size(), 3u);
    for (const vantle::bench::LevelTally& level : one) {
        EXPECT_EQ(level.words, words);
        EXPECT_LE(level.correct, words);
        EXPECT_LE(level.correct, level.top3);
    }
    // The first level must score better than the last, so the order of the levels is part of what
    // is checked.
    EXPECT_GT(one[0].wordAccuracy(), one[2].wordAccuracy());

    // Only the number of workers changes. The counts are compared exactly, since adding up whole
    // chunks must not depend on which worker scored them or which finished first.
    options.jobs = 4;
    const Scores four = scorePhrases(pack, phrases, options);
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(four[i].correct, one[i].correct) << one[i].sigma;
        EXPECT_EQ(four[i].top3, one[i].top3) << one[i].sigma;
        EXPECT_EQ(four[i].characterErrors, one[i].characterErrors) << one[i].sigma;
    }
}

TEST(ScorePhrases, AWorkerThatFailsIsReported) {
    TempDir dir;
    const auto notAPack = dir.write("words.txt", "not a pack\n");
    ScoringOptions options;
    options.jobs = 2;
    // Five to a chunk makes eight chunks for the two workers, so the failure has to travel back
    // from a worker while other chunks are waiting.
    options.chunkPhrases = 5;
    try {
        scorePhrases(notAPack, tuningPhrases(), options);
        FAIL() << "scored with no pack";
    } catch (const std::runtime_error& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
}

} // namespace
} // namespace vantle::tune
