// A short run of vantle-bench on the development set and the bundled pack:
// the engine must beat the letters of the nearest keys at the lowest noise.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/writer.h>

#include "TempDir.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

std::string run(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    *status = pclose(pipe);
    return out;
}

// The JSON report of a run with the options (null when there is none).
Json::Value reportOf(const std::string& options) {
    int status = -1;
    const std::string out =
        run(std::string(VANTLE_BENCH_BINARY) + " " + options + " --json 2>/dev/null", &status);
    EXPECT_EQ(status, 0) << out;
    Json::Value report;
    std::istringstream in(out);
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &report, nullptr)) << out;
    return report;
}

TEST(VantleBench, BeatsTheNearestKeysOnAShortRun) {
    const Json::Value report = reportOf("--limit 25 --noise 0.25");
    EXPECT_EQ(report["phrases"].asInt(), 25);
    EXPECT_GE(report["words"].asInt(), 100);
    ASSERT_EQ(report["levels"].size(), 1u);
    const Json::Value& level = report["levels"][0];
    EXPECT_GE(level["word_accuracy"].asDouble(), level["baseline_word_accuracy"].asDouble())
        << report;
    EXPECT_LE(level["cer"].asDouble(), level["baseline_cer"].asDouble()) << report;
}

TEST(VantleBench, ALineOfOverAThousandWordsIsScoredWhole) {
    // Longer than one scored text, so it is typed and scored in parts; every
    // word still counts once.
    vantle::test::TempDir dir;
    std::string line;
    for (int i = 0; i < 1100; ++i)
        line += std::string(i ? " " : "") + (i % 3 == 0 ? "hello" : i % 3 == 1 ? "there" : "world");
    const auto phrases = dir.write("long.txt", line + "\n");
    const Json::Value report = reportOf("--phrases " + phrases.string() + " --noise 0");
    EXPECT_EQ(report["phrases"].asInt(), 1);
    EXPECT_EQ(report["words"].asInt(), 1100);
    ASSERT_EQ(report["levels"].size(), 1u);
    const Json::Value& level = report["levels"][0];
    EXPECT_GT(level["word_accuracy"].asDouble(), 0.95) << report;
    EXPECT_GT(level["top3"].asDouble(), 0.95) << report;
    EXPECT_LT(level["cer"].asDouble(), 0.05) << report;
    EXPECT_DOUBLE_EQ(level["baseline_word_accuracy"].asDouble(), 1.0) << report;
}

TEST(VantleBench, RefusesBadOptionsClearly) {
    for (const char* options :
         {"--noise fast", "--limit", "--frobnicate", "--phrases /nonexistent/x"}) {
        int status = -1;
        std::string out = run(std::string(VANTLE_BENCH_BINARY) + " " + options + " 2>&1", &status);
        EXPECT_NE(status, 0) << options;
        EXPECT_NE(out.find("vantle-bench: "), std::string::npos) << options << ": " << out;
    }
}

} // namespace
