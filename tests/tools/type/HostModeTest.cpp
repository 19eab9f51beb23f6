// vantle-type --host: the keyboard's engine manager typing into a simulated
// host field, with the bundled pack.

#include <Subprocess.h>
#include <TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vantle::test {
namespace {

// Returns the tool's output line by line, and sets the status only once the output has ended.
std::vector<std::string> run(const std::vector<std::string>& arguments, int* status) {
    Subprocess tool(VANTLE_TYPE_TOOL, arguments);
    // Closed before any reading, so a tool that waits for input sees its end instead of hanging
    // the test.
    tool.closeInput();
    std::vector<std::string> lines;
    while (std::optional<std::string> line = tool.readLine())
        lines.push_back(*line);
    *status = tool.wait();
    return lines;
}

TEST(VantleTypeHost, PrintsTheHostFieldAfterTapsSwipesCursorMovesAndOutsideEdits) {
    // A fresh home for the run keeps anything an earlier run left behind out of the result.
    TempDir home;
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);
    int status = -1;
    const std::vector<std::string> lines =
        run({"--host", "--noise", "0", "hello world", "hello [back] world",
             "good morning [cursor:0] [insert:Well, ] friends"},
            &status);
    EXPECT_EQ(status, 0);
    // Three lines for each typed argument: the argument, the plain keyboard and the host field. In
    // the second, [back] takes "Hello" away, so "World" starts the field and gets the capital. In
    // the third, the cursor goes to 0, "Well, " is inserted there, and "friends" lands after it,
    // ahead of "Good morning".
    EXPECT_EQ(lines,
              (std::vector<std::string>{"hello world", "  plain keyboard: hello world",
                                        "  host field:     Hello world", "hello [back] world",
                                        "  plain keyboard: hello world", "  host field:     World",
                                        "good morning [cursor:0] [insert:Well, ] friends",
                                        "  plain keyboard: good morning friends",
                                        "  host field:     Well, friends Good morning"}));
}

TEST(VantleTypeHost, MarksAreTypedFromTheSymbolsPageAndBringTheirOwnSpace) {
    TempDir home;
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);
    int status = -1;
    const std::vector<std::string> lines =
        run({"--host", "--noise", "0", "hello there. how are you, my friend? i don't know"},
            &status);
    EXPECT_EQ(status, 0);
    // Must hold before lines[2] is read.
    ASSERT_EQ(lines.size(), 3u);
    // The sentence marks are followed by a capital and a single space, and the lone "i" is raised
    // as well.
    EXPECT_EQ(lines[2], "  host field:     Hello there. How are you, my friend? I don't know");
}

TEST(VantleTypeHost, AMissingPackIsAClearError) {
    int status = -1;
    run({"--host", "--pack", "/nonexistent/pack.jet", "x"}, &status);
    // Status 1 is a failure while running; a bad option value gives 2.
    EXPECT_EQ(status, 1);
}

} // namespace
} // namespace vantle::test
