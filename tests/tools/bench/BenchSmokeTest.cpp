// A short run of vantle-bench on the development set and the bundled pack:
// the engine must beat the letters of the nearest keys at the lowest noise.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/writer.h>

#include "TempDir.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Returns what the command wrote to its standard output. When the pipe cannot be opened the status
// is left untouched, so callers set it to -1 beforehand. On success it is the raw value from
// pclose, not the bare exit code, so the tests compare it only with 0.
std::string run(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // A read may return less than a full buffer, so just the n bytes received are appended; 0
    // means the end of the output or an error.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    *status = pclose(pipe);
    return out;
}

// The JSON report of a run with the options (null when there is none).
Json::Value reportOf(const std::string& options) {
    int status = -1;
    // Standard error is dropped so that no message can mix with the JSON on standard output.
    const std::string out =
        run(std::string(VANTLE_BENCH_BINARY) + " " + options + " --json 2>/dev/null", &status);
    EXPECT_EQ(status, 0) << out;
    Json::Value report;
    std::istringstream in(out);
    // GoogleTest's ASSERT macros return without a value and so do not compile in a function that
    // returns one; after a failure here the caller goes on with whatever was parsed.
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &report, nullptr)) << out;
    return report;
}

TEST(VantleBench, BeatsTheNearestKeysOnAShortRun) {
    const Json::Value report = reportOf("--limit 25 --noise 0.25");
    EXPECT_EQ(report["phrases"].asInt(), 25);
    // Guards against a run that scores next to nothing: 100 words in 25 phrases is four a phrase
    // on average.
    EXPECT_GE(report["words"].asInt(), 100);
    ASSERT_EQ(report["levels"].size(), 1u);
    const Json::Value& level = report["levels"][0];
    // Equal accuracy passes too, as does an equal character error rate below. The report is
    // printed on failure to show both figures.
    EXPECT_GE(level["word_accuracy"].asDouble(), level["baseline_word_accuracy"].asDouble())
        << report;
    EXPECT_LE(level["cer"].asDouble(), level["baseline_cer"].asDouble()) << report;
}

TEST(VantleBench, ALineOfOverAThousandWordsIsScoredWhole) {
    // Longer than one scored text, so it is typed and scored in parts; every
    // word still counts once.
    vantle::test::TempDir dir;
    std::string line;
    // Every word but the first gets a space before it, and there is just one newline at the end,
    // so the 1100 words form a single phrase.
    for (int i = 0; i < 1100; ++i)
        line += std::string(i ? " " : "") + (i % 3 == 0 ? "hello" : i % 3 == 1 ? "there" : "world");
    const auto phrases = dir.write("long.txt", line + "\n");
    const Json::Value report = reportOf("--phrases " + phrases.string() + " --noise 0");
    EXPECT_EQ(report["phrases"].asInt(), 1);
    EXPECT_EQ(report["words"].asInt(), 1100);
    ASSERT_EQ(report["levels"].size(), 1u);
    const Json::Value& level = report["levels"][0];
    // Even without noise the engine may change a word, so it is allowed up to 5% loss. The nearest
    // keys have no such freedom and must spell every word exactly, as the last check demands.
    EXPECT_GT(level["word_accuracy"].asDouble(), 0.95) << report;
    EXPECT_GT(level["top3"].asDouble(), 0.95) << report;
    EXPECT_LT(level["cer"].asDouble(), 0.05) << report;
    EXPECT_DOUBLE_EQ(level["baseline_word_accuracy"].asDouble(), 1.0) << report;
}

// The options cover a value that is no number, values left out, an unknown option, a phrase file
// that cannot be read and an errors file that cannot be created.
TEST(VantleBench, RefusesBadOptionsClearly) {
    for (const char* options :
         {"--noise fast", "--limit", "--frobnicate", "--phrases /nonexistent/x", "--errors",
          "--limit 1 --errors /nonexistent/x/errors.jsonl"}) {
        int status = -1;
        // Both output streams are joined, so the message is found whichever one it went to.
        std::string out = run(std::string(VANTLE_BENCH_BINARY) + " " + options + " 2>&1", &status);
        EXPECT_NE(status, 0) << options;
        EXPECT_NE(out.find("vantle-bench: "), std::string::npos) << options << ": " << out;
    }
}

std::string lower(std::string text) {
    // The detour through unsigned char is needed because std::tolower is undefined for negative
    // values, which the bytes of UTF-8 text can be where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A failed parse is not reported here, so a caller has to check the value it gets, as the errors
// test does with isObject for each line.
Json::Value parse(const std::string& text) {
    Json::Value value;
    std::istringstream in(text);
    Json::parseFromStream(Json::CharReaderBuilder(), in, &value, nullptr);
    return value;
}

TEST(VantleBench, ALevelLearnsNothingFromTheOneBefore) {
    // The engine learns words as they are typed (here junk its errors make
    // of the same few words); the second of two equal levels must still
    // type exactly as the first.
    const char* words[] = {"his", "hat",    "is", "on", "his", "head",   "and", "the",
                           "american", "flag", "is", "in", "london", "in", "march"};
    const size_t n = std::size(words);
    std::string lines;
    for (size_t i = 0; i < 40; ++i) {
        // Steps of 5 from line to line and of 3 within a line, modulo 15, give three different
        // lines that keep repeating. The first takes indices 0, 3, 6, 9, 12, 0, 3, 6: "his on and
        // flag london his on and".
        for (size_t k = 0; k < 8; ++k)
            lines += std::string(k ? " " : "") + words[(i * 5 + k * 3) % n];
        lines += "\n";
    }
    vantle::test::TempDir dir;
    auto phraseFile = dir.write("phrases.txt", lines);
    int status = -1;
    // Naming the same noise twice makes one process run two levels in a row, so anything kept from
    // the first would show in the second.
    std::string out = run(std::string(VANTLE_BENCH_BINARY) + " --phrases " +
                              phraseFile.string() + " --noise 0.75,0.75 --json 2>/dev/null",
                          &status);
    ASSERT_EQ(status, 0) << out;
    const Json::Value levels = parse(out)["levels"];
    ASSERT_EQ(levels.size(), 2u) << out;
    // Compared exactly, without a tolerance: equal noise and equal starting state must lead to the
    // same words, and so to the same quotients.
    for (const char* measure : {"word_accuracy", "top3", "cer"})
        EXPECT_EQ(levels[0][measure].asDouble(), levels[1][measure].asDouble()) << measure;
}

TEST(VantleBench, ErrorsFileExplainsEachWrongWord) {
    vantle::test::TempDir dir;
    // Kept as separate words because each entry in the errors file names its phrase and word by
    // zero-based index into this table.
    const std::vector<std::vector<std::string>> phrases = {
        {"the", "quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog"},
        {"she", "sells", "sea", "shells", "by", "the", "sea", "shore"}};
    std::string lines;
    for (const auto& phrase : phrases) {
        for (size_t i = 0; i < phrase.size(); ++i)
            lines += (i ? " " : "") + phrase[i];
        lines += "\n";
    }
    auto phraseFile = dir.write("phrases.txt", lines);
    auto errorsFile = dir / "errors.jsonl";
    int status = -1;
    // Enough noise that some words are lost.
    std::string out = run(std::string(VANTLE_BENCH_BINARY) + " --phrases " + phraseFile.string() +
                              " --noise 0.75 --json --errors " + errorsFile.string() +
                              " 2>/dev/null",
                          &status);
    ASSERT_EQ(status, 0) << out;
    Json::Value report = parse(out);
    const int words = report["words"].asInt();
    // The accuracy is a quotient of whole numbers, so multiplying by the word count and rounding
    // recovers the number of right words. With these 17 words, 0.7647 gives 12.9999 and so 13.
    const int right =
        static_cast<int>(std::lround(report["levels"][0]["word_accuracy"].asDouble() * words));
    // With no word lost the loop below would have no line to check.
    ASSERT_LT(right, words) << "no word was lost: the noise is too low to test the report";

    std::ifstream in(errorsFile);
    std::string line;
    int wrong = 0;
    while (std::getline(in, line)) {
        ++wrong;
        Json::Value entry = parse(line);
        ASSERT_TRUE(entry.isObject()) << line;
        // The range-checked at() turns a bad index from the report into an exception, which fails
        // the test, where operator[] would read past the end.
        const auto& phrase = phrases.at(entry["phrase"].asUInt());
        EXPECT_EQ(entry["reference"].asString(), phrase.at(entry["word"].asUInt())) << line;
        EXPECT_EQ(entry["sigma"].asDouble(), 0.75);
        EXPECT_NE(entry["typed"].asString(), entry["reference"].asString()) << line;
        // There is one nearest key for each letter of the reference; these words are plain ASCII,
        // so bytes and letters are the same number.
        EXPECT_EQ(entry["nearest_keys"].asString().size(), entry["reference"].asString().size());
        // The ranker's candidates carry their scores; the shown one among them.
        const Json::Value& candidates = entry["candidates"];
        int scored = 0;
        bool typedIsCandidate = false;
        for (const Json::Value& c : candidates) {
            // Not every candidate has to carry scores, but each one with a "shape" must have the
            // others as well, and at least one such candidate is required below.
            if (c.isMember("shape")) {
                ++scored;
                EXPECT_GT(c["shape"].asDouble(), 0) << line;
                EXPECT_GE(c["ngram"].asDouble(), 0) << line;
                EXPECT_EQ(c["p"].size(), 3u) << line;
            }
            // Candidates keep their capitals; a two-word one ends in the word.
            const std::string word = lower(c["word"].asString());
            // The typed text is in lower case, hence the lowered candidate. For a candidate of two
            // words, the entry's typed word is the second one, so "of the" would match a typed
            // "the".
            const std::string typed = entry["typed"].asString();
            typedIsCandidate |= word == typed || word.ends_with(" " + typed);
        }
        EXPECT_GT(scored, 0) << line;
        EXPECT_TRUE(typedIsCandidate) << line;
        // The rank counts from 1, hence the subtraction. It is null when there is no rank for the
        // reference among the candidates.
        if (!entry["reference_rank"].isNull()) {
            const Json::Value& at = candidates[entry["reference_rank"].asUInt() - 1];
            EXPECT_EQ(lower(at["word"].asString()), entry["reference"].asString()) << line;
        }
    }
    // Ties the two outputs together: the file must have one line for each word the accuracy counts
    // as lost, no more and no fewer.
    EXPECT_EQ(wrong, words - right);
}

} // namespace
