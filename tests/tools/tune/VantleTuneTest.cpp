// vantle-tune run as a user runs it, on a tiny pack and a handful of phrases.

#include <gtest/gtest.h>

#include <json/reader.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "TuningFixture.h"

namespace vantle::test {
namespace {

// Runs the tool through the shell, so the arguments may hold redirections, and returns what
// reaches standard output. The status is the raw one from pclose, where 0 means a normal exit with
// code 0. If the pipe cannot be opened, status is left alone, which is why callers start it at -1.
std::string run(const std::string& arguments, int* status) {
    std::string out;
    FILE* pipe = popen((std::string(VANTLE_TUNE_BINARY) + " " + arguments).c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // Reads to the end before pclose waits, otherwise a tool with much to say could block on a
    // full pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    *status = pclose(pipe);
    return out;
}

// Reports no failure itself: the caller checks the value, as with isObject on the report.
Json::Value parse(std::istream& in) {
    Json::Value value;
    Json::parseFromStream(Json::CharReaderBuilder(), in, &value, nullptr);
    return value;
}

// The plain average over the noise levels, each with the same weight: 0.9, 0.8 and 0.7 give 0.8.
// An empty list gives 0 instead of a division by zero.
double mean(const Json::Value& levels) {
    double sum = 0;
    for (const Json::Value& level : levels)
        sum += level["word_accuracy"].asDouble();
    return levels.empty() ? 0 : sum / levels.size();
}

TEST(VantleTune, FindsABetterSettingAndTheSameOneEveryTime) {
    TempDir dir;
    const auto pack = writeTuningPack(dir, kTapsOnlySettings);
    const auto phrases = writeTuningPhrases(dir);
    // Standard error is dropped, so the captured text is the JSON report alone and two runs can be
    // compared as strings.
    const std::string common = "--pack " + pack.string() + " --phrases " + phrases.string() +
                               " --evaluations 8 --json 2>/dev/null";
    int status = -1;
    // Only this run writes a settings file and uses three workers. The last check expects the same
    // text from a run with one worker and no output file, so neither choice may show in the
    // report.
    const std::string first =
        run(common + " --jobs 3 --output " + (dir / "fitted.json").string(), &status);
    ASSERT_EQ(status, 0) << first;
    std::istringstream in(first);
    const Json::Value report = parse(in);
    ASSERT_TRUE(report.isObject()) << first;
    // Tuning and held-out phrases must add up to the whole list: none dropped, none in both parts.
    EXPECT_EQ(report["phrases"]["tuning"].asUInt() + report["phrases"]["held_out"].asUInt(),
              kTuningPhrases.size());
    EXPECT_LE(report["evaluations"].asUInt(), 8u);
    ASSERT_EQ(report["start"]["tuning"].size(), 3u);
    // The start listens to the taps alone; the language model helps.
    EXPECT_GT(mean(report["fitted"]["tuning"]), mean(report["start"]["tuning"])) << first;
    // The lowest noise level keeps within 0.2 points of the start.
    EXPECT_GE(report["fitted"]["tuning"][0]["word_accuracy"].asDouble(),
              report["start"]["tuning"][0]["word_accuracy"].asDouble() - 0.002);

    // The settings written hold the tables reported, and the rest as it was.
    std::ifstream written(dir / "fitted.json");
    const Json::Value settings = parse(written);
    // The report names the tables, and each must stand unchanged under "ranker" in the file.
    for (const std::string& table : report["tables"].getMemberNames())
        EXPECT_EQ(settings["ranker"][table], report["tables"][table]) << table;
    EXPECT_EQ(settings["ranker"]["type"].asString(), "LinearWeight");

    // The same seed finds the same setting, with any number of workers.
    EXPECT_EQ(run(common + " --jobs 1", &status), first);
}

TEST(VantleTune, RefusesBadInputClearly) {
    TempDir dir;
    const auto phrases = writeTuningPhrases(dir);
    const auto pack = writeTuningPack(dir, kTapsOnlySettings);
    const std::string onPhrases = " --phrases " + phrases.string();
    // The first four cases are wrong in their options. The others name a missing pack, a phrase
    // file used as a pack, a phrase file used as settings, and a missing phrase file. The literals
    // are wrapped in std::string because the elements of a braced list in a range-for must share
    // one type.
    for (const std::string& arguments :
         {std::string("--evaluations 0"), std::string("--jobs many"), std::string("--frobnicate"),
          std::string("--rows 30"), "--pack " + (dir / "missing.jet").string() + onPhrases,
          "--pack " + phrases.string() + onPhrases,
          "--pack " + pack.string() + " --settings " + phrases.string() + onPhrases,
          "--pack " + pack.string() + " --phrases " + (dir / "none.txt").string()}) {
        int status = -1;
        // Here standard error is joined to the output, so the message and its "vantle-tune: "
        // prefix can be found in it.
        const std::string out = run(arguments + " 2>&1", &status);
        EXPECT_NE(status, 0) << arguments;
        EXPECT_NE(out.find("vantle-tune: "), std::string::npos) << arguments << ": " << out;
    }
}

} // namespace
} // namespace vantle::test
