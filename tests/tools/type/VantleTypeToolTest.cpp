// vantle-type run as its users run it: lines of any length, and clear
// errors for what it cannot use.

#include <TempDir.h>
#include <ToolRun.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vantle::test {
namespace {

ToolRun runTool(const TempDir& dir, const std::vector<std::string>& arguments,
                const std::string& input = {},
                const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    return vantle::test::runTool(VANTLE_TYPE_TOOL, arguments, dir.path(), input, environment);
}

// A megabyte line that holds a thousand words among punctuation, digits,
// emoji and flags is typed in about the time its words take.
TEST(VantleTypeTool, AMegabyteLineIsWalkedOnce) {
    const std::vector<std::string> words{"the",  "quick", "brown", "fox",   "jumps",
                                         "over", "lazy",  "dog",   "hello", "world"};
    // Clusters of one to eight UTF-16 units, none of them a letter.
    const std::string filler =
        " 12, 3.4 \xE2\x80\x94 \xF0\x9F\x98\x80 \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
        " 5\xCC\x81 ! ";
    std::string line, expected;
    for (size_t i = 0; i < 1000; ++i) {
        const std::string& word = words[i % words.size()];
        line += word;
        expected += (i ? " " : "") + word;
        while (line.size() < (i + 1) * 1000)
            line += filler;
    }
    ASSERT_GE(line.size(), 1000000u);

    TempDir dir;
    const auto input = dir.write("line.txt", line + "\n");
    const auto start = std::chrono::steady_clock::now();
    const ToolRun run = runTool(dir, {"--noise", "0"}, input.string());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream out(run.out);
    for (std::string text; std::getline(out, text);)
        lines.push_back(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], line);
    EXPECT_EQ(lines[1], "  plain keyboard: " + expected);
    const std::string prefix = "  Vantle:         ";
    ASSERT_TRUE(lines[2].starts_with(prefix));
    const std::string typed = lines[2].substr(prefix.size());
    EXPECT_EQ(std::count(typed.begin(), typed.end(), ' '), 999) << "a thousand words";
    // A generous bound, far above the run's time in any build: walking the
    // line from its start for every character took hours.
    EXPECT_LT(seconds, 300) << "the line took " << seconds << " s";
}

TEST(VantleTypeTool, AFolderOfTapsIsRefused) {
    TempDir dir;
    const ToolRun run = runTool(dir, {"--taps", dir.path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("cannot read " + dir.path().string() + ": Is a directory"),
              std::string::npos)
        << run.err;
}

TEST(VantleTypeTool, AnUnwritableHomeIsBlamedNotThePack) {
    TempDir dir;
    // Even root cannot make a folder below a file.
    const auto file = dir.write("plain-file", "x");
    const ToolRun run =
        runTool(dir, {"--host", "hello"}, {}, {{"VANTLE_HOME", (file / "home").string()}});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot use the home folder " + (file / "home").string() +
                           " (VANTLE_HOME): Not a directory"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("language pack"), std::string::npos) << run.err;
}

TEST(VantleTypeTool, AnEmptyHomeVariableLeavesTheUsersDataAlone) {
    TempDir dir;
    const auto user = dir / "user";
    std::filesystem::create_directories(user);
    const ToolRun run = runTool(dir, {"--host", "--noise", "0", "hello"}, {},
                                {{"VANTLE_HOME", ""},
                                 {"HOME", user.string()},
                                 {"XDG_DATA_HOME", (user / "data").string()}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("host field:     Hello"), std::string::npos) << run.out;
    // The run had a home of its own, removed at its end.
    EXPECT_TRUE(std::filesystem::is_empty(user));
}

TEST(VantleTypeTool, UntrustedTextIsEscapedInMessages) {
    TempDir dir;
    const ToolRun badValue = runTool(dir, {"--seed", "\x1b]0;title\x07"});
    EXPECT_EQ(badValue.status, 2);
    EXPECT_NE(badValue.err.find("--seed needs a number, not \"\\x1B]0;title\\x07\""),
              std::string::npos)
        << badValue.err;
    EXPECT_EQ(badValue.err.find('\x1b'), std::string::npos);

    const ToolRun action =
        runTool(dir, {"--host", "--noise", "0", "hi [\x1b[2Jboom]"}, {}, {{"VANTLE_HOME", ""}});
    EXPECT_EQ(action.status, 0) << action.err;
    EXPECT_NE(action.err.find("unknown action [\\x1B[2Jboom]"), std::string::npos) << action.err;
    EXPECT_EQ(action.err.find('\x1b'), std::string::npos);
}

} // namespace
} // namespace vantle::test
