// The benchmark's measures and the phrases it reads.

#include <gtest/gtest.h>

#include <json/reader.h>

#include <sstream>

#include "BenchMetrics.h"
#include "Phrases.h"
#include "TempDir.h"

namespace vantle::bench {
namespace {

// The vector's range constructor makes one VNUnicodeString of each C string.
std::vector<VNUnicodeString> words(std::initializer_list<const char*> list) {
    return {list.begin(), list.end()};
}

// The distance counts single insertions, deletions and replacements. "kitten" to "sitting" takes
// 3: k to s, e to i, and a g added. Two swapped letters, as in "teh", cost 2, since a swap is no
// step of its own.
TEST(BenchMetrics, EditDistance) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        size_t distance;
    } cases[] = {{u"", u"", 0},
                 {u"abc", u"", 3},
                 {u"", u"ab", 2},
                 {u"kitten", u"sitting", 3},
                 {u"the cat", u"teh cat", 2},
                 {u"same", u"same", 0}};
    for (const Case& c : cases) {
        // UTF-16 text has no output operator for a narrow stream, so a failure names its case by
        // the length of a.
        EXPECT_EQ(editDistance(c.a, c.b), c.distance) << std::u16string(c.a).size();
        // The distance is symmetric, so every case must hold with its sides exchanged.
        EXPECT_EQ(editDistance(c.b, c.a), c.distance);
    }
}

// Words are matched in order but not by position, so one wrong split does not make every later
// word count as wrong.
TEST(BenchMetrics, MatchedWordsCountOnlyTheWordsASplitOrMergeTouches) {
    auto ref = words({"we", "went", "to", "the", "sea"});
    EXPECT_EQ(matchedWords(ref, ref), 5u);
    // "went" split into "wen" and "t" loses only itself; the four words around it still match
    // although the later ones have moved by one place.
    EXPECT_EQ(matchedWords(ref, words({"we", "wen", "t", "to", "the", "sea"})), 4u);
    // The merged "wentto" costs both words it was made of, which leaves "we", "the" and "sea".
    EXPECT_EQ(matchedWords(ref, words({"we", "wentto", "the", "sea"})), 3u);
    // With the order reversed no two words can be matched without crossing, so a single one is
    // left.
    EXPECT_EQ(matchedWords(ref, words({"sea", "the", "to", "went", "we"})), 1u);
    EXPECT_EQ(matchedWords(ref, {}), 0u);
}

// The input is unsorted on purpose. Of ten values, 50% is rank 5, and 95% gives 9.5, which rounds
// up to rank 10. 0% would be rank 0 and is taken as the first value; an empty list reads as 0.
TEST(BenchMetrics, PercentilesByNearestRank) {
    std::vector<double> v{5, 1, 4, 2, 3, 10, 6, 7, 9, 8};
    EXPECT_EQ(percentile(v, 50), 5);
    EXPECT_EQ(percentile(v, 95), 10);
    EXPECT_EQ(percentile(v, 0), 1);
    EXPECT_EQ(percentile({}, 50), 0);
    EXPECT_EQ(percentile({7}, 99), 7);
}

// The arguments of addPhrase are the reference, the typed words, the baseline's words and the
// number of words found in the top three. The two phrases give 3 + 1 right words of 5, and 3 + 2
// top-three hits of 5.
TEST(BenchMetrics, TallyAndJsonReport) {
    LevelTally tally;
    tally.sigma = 0.5;
    tally.addPhrase(words({"a", "cat", "sat"}), words({"a", "cat", "sat"}),
                    words({"s", "cat", "sst"}), 3);
    tally.addPhrase(words({"on", "it"}), words({"in", "it"}), words({"in", "ut"}), 2);
    tally.latenciesMs = {1, 2, 3, 4};
    EXPECT_DOUBLE_EQ(tally.wordAccuracy(), 4.0 / 5);
    EXPECT_DOUBLE_EQ(tally.top3Accuracy(), 1.0);
    // Only "cat" is right in the baseline: "s", "sst", "in" and "ut" each miss their word by one
    // letter.
    EXPECT_DOUBLE_EQ(tally.baselineWordAccuracy(), 1.0 / 5);
    // "a cat sat" (9 characters) and "on it" (5): one error in the output,
    // 2 + 2 in the baseline.
    EXPECT_DOUBLE_EQ(tally.characterErrorRate(), 1.0 / 14);
    EXPECT_DOUBLE_EQ(tally.baselineCharacterErrorRate(), 4.0 / 14);

    // The fields are filled by position: phrases, words, load time, peak memory and levels.
    // Reordering them in BenchReport would mix up the values here.
    BenchReport report{2, 5, 12.5, 30.25, {tally}};
    Json::Value json;
    std::istringstream in(formatJson(report));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &json, nullptr));
    EXPECT_EQ(json["phrases"].asInt(), 2);
    EXPECT_EQ(json["words"].asInt(), 5);
    EXPECT_DOUBLE_EQ(json["load_ms"].asDouble(), 12.5);
    EXPECT_DOUBLE_EQ(json["peak_rss_mb"].asDouble(), 30.25);
    ASSERT_EQ(json["levels"].size(), 1u);
    const Json::Value& level = json["levels"][0];
    EXPECT_DOUBLE_EQ(level["sigma"].asDouble(), 0.5);
    // Ratios such as 1/14 have no finite decimal form, so once they have gone through text they
    // are compared with a small tolerance.
    EXPECT_NEAR(level["word_accuracy"].asDouble(), 0.8, 1e-6);
    EXPECT_NEAR(level["top3"].asDouble(), 1.0, 1e-6);
    EXPECT_NEAR(level["cer"].asDouble(), 1.0 / 14, 1e-6);
    EXPECT_NEAR(level["baseline_word_accuracy"].asDouble(), 0.2, 1e-6);
    EXPECT_NEAR(level["baseline_cer"].asDouble(), 4.0 / 14, 1e-6);
    // Four latencies: 50% is rank 2, and 99% gives 3.96, which rounds up to rank 4.
    EXPECT_DOUBLE_EQ(level["latency_ms"]["p50"].asDouble(), 2);
    EXPECT_DOUBLE_EQ(level["latency_ms"]["p99"].asDouble(), 4);
    // The table shows accuracy as a percentage with one decimal, so 4 of 5 words must read as
    // 80.0%.
    EXPECT_NE(formatTable(report).find("80.0%"), std::string::npos);
}

TEST(BenchMetrics, PeakResidentSetIsKnownOnLinux) {
    EXPECT_GT(peakResidentMegabytes(), 0);
}

// --- Phrases -----------------------------------------------------------------

TEST(Phrases, WordsAreRunsOfLettersAndApostrophes) {
    // The words come out in lower case and with a straight apostrophe, even where the phrase has
    // the curly one. An apostrophe counts only between letters, so the quotes around 'Ed' and the
    // one after "boys" fall away. Digits and hyphens separate words.
    struct Case {
        const char* phrase;
        std::vector<VNUnicodeString> words;
    } cases[] = {
        {"Don't go, 'Ed'!", {"don't", "go", "ed"}},
        {"a well-known café", {"a", "well", "known", "café"}},
        {"the boys\xE2\x80\x99 toys", {"the", "boys", "toys"}},
        {"it\xE2\x80\x99s 3 o'clock", {"it's", "o'clock"}},
        {"  ... ", {}},
        // Clusters of several units: the letter test reads each cluster's
        // own first unit.
        {"\xF0\x9F\x98\x80 hello \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 there", {"hello", "there"}},
        {"cafe\xCC\x81 au lait", {"cafe\xCC\x81", "au", "lait"}},
        {"x\r\ny", {"x", "y"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vantle::tools::phraseWords(c.phrase), c.words) << c.phrase;
        // The last word must agree with the end of the full list, and is an empty string when the
        // phrase has no words.
        EXPECT_EQ(vantle::tools::lastPhraseWord(c.phrase),
                  c.words.empty() ? VNUnicodeString() : c.words.back())
            << c.phrase;
    }
    // Spaces, line ends, punctuation or an emoji after the last word must not hide it, and text
    // without words must give the empty string both ways.
    for (const char* text : {"Hello world ", "one two, three!  ", "end.\n\n",
                             "word \xF0\x9F\x98\x80 ", "", "   ", "o'clock\xE2\x80\x99s"})
        EXPECT_EQ(vantle::tools::lastPhraseWord(text),
                  vantle::tools::phraseWords(text).empty()
                      ? VNUnicodeString()
                      : vantle::tools::phraseWords(text).back())
            << text;
}

// Quoted examples are taken from the glosses, each phrase once, in the order of the files.
TEST(Phrases, WordNetExamplesOfFourToTenWordsWithoutDigits) {
    vantle::test::TempDir dir;
    // "cats purr" is too short, the sentence with "2" holds a digit, and the last line repeats a
    // phrase already taken. The indented first line belongs to the licence header and yields
    // nothing.
    dir.write(
        "data.noun",
        "  1 This software and database is being provided \"as is\" to you\n"
        "00001740 03 n 01 cat 0 000 | a small animal; \"the cat sat on the mat\"; "
        "\"cats purr\"; \"she owned 2 cats and a dog\"\n"
        "00001741 03 n 01 dog 0 000 | an animal; \"the dog barked at the postman all night\"\n"
        "00001742 03 n 01 dog 0 000 | repeated; \"the cat sat on the mat\"\n");
    // The second example has eleven words, one above the limit.
    dir.write("data.verb",
              "00002000 29 v 01 run 0 000 | move fast; \"he runs to the station every morning\"; "
              "\"one two three four five six seven eight nine ten eleven\"\n");
    std::string error;
    auto phrases = vantle::tools::wordNetExamplePhrases(dir.path().string(), &error);
    EXPECT_EQ(phrases, (std::vector<std::string>{"the cat sat on the mat",
                                                 "the dog barked at the postman all night",
                                                 "he runs to the station every morning"}));
    // The noun and verb files alone are enough; the absence of others is not reported as an error.
    EXPECT_TRUE(error.empty()) << error;

    EXPECT_TRUE(vantle::tools::wordNetExamplePhrases((dir / "none").string(), &error).empty());
    EXPECT_NE(error.find("no WordNet data files"), std::string::npos);
}

TEST(Phrases, PhraseFilesSkipBlankLines) {
    vantle::test::TempDir dir;
    // The first line ends in a carriage return and a newline, and neither may stay in the phrase.
    // A line of spaces counts as blank.
    dir.write("phrases.txt", "first phrase\r\n\n   \nsecond one\n");
    std::string error;
    auto phrases = vantle::tools::readPhraseFile((dir / "phrases.txt").string(), &error);
    // Stops here on failure, because the next line dereferences the result.
    ASSERT_TRUE(phrases);
    EXPECT_EQ(*phrases, (std::vector<std::string>{"first phrase", "second one"}));
    EXPECT_FALSE(vantle::tools::readPhraseFile((dir / "missing.txt").string(), &error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
}

} // namespace
} // namespace vantle::bench
