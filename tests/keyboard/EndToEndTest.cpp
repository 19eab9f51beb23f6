// The demo sentence typed on the drawn keyboard with the bundled US English
// pack: in process, and by vantle-keyboard as a child process on a fresh
// home folder, with its options and errors.

#include "ExtensionTestSupport.h"

#include <Subprocess.h>

#include <cairo.h>

#include <fstream>
#include <sstream>

namespace vantle::test {
namespace {

// One touch script is played two ways and both are held to this string, trailing space included.
// The first test plays it on the fixture's host and reads the document, while the tool tests start
// the program through runKeyboard and look for the sentence after "text: " on standard output. The
// tool tests share a fixture whose home folder reaches the child through the environment, so files
// a test puts there beforehand are what the child finds.
constexpr const char* kSentence = "Please call me when you get home tonight ";

TEST_F(ExtensionTest, TheDemoScriptTypesTheSentenceInProcess) {
    // Swapped before present(), so the keyboard comes up with the bundled pack and not the
    // fixture's tiny one.
    useBundledPack();
    present();
    Error error;
    std::optional<UITouchScript> script = UITouchScript::load(VANTLE_DEMO_TOUCHES, &error);
    ASSERT_TRUE(script) << error.description;
    ASSERT_FALSE(host->play(*script));
    host->settle(2);
    EXPECT_EQ(host->document().text(), kSentence);
}

// The child's output, its error output apart (a sanitizer's report may
// follow it there), and its exit status.
struct ToolRun {
    std::vector<std::string> lines;
    std::string errors;
    int status = -1;
};

// Both strings are pasted into a shell command unquoted, so callers quote their own paths, and
// environment is a space-separated list of NAME=value words for env. Error output goes to a file,
// so a child that writes a lot there cannot stall while only its standard output is being read.
ToolRun runKeyboard(const std::string& arguments, const std::string& environment = "") {
    TempDir scratch;
    const std::filesystem::path errors = scratch / "errors";
    // With exec, the shell and then env are replaced by the tool, so the status collected below is
    // the tool's own.
    Subprocess child("/bin/sh", {"-c", "exec env " + environment + " \"" + VANTLE_KEYBOARD_TOOL +
                                           "\" " + arguments + " 2>\"" + errors.string() + "\""});
    child.closeInput();
    ToolRun run;
    while (std::optional<std::string> line = child.readLine()) run.lines.push_back(*line);
    // Waits only once the output has been read to its end, since a child blocked on a full pipe
    // would never exit. The error file is read after that, when it is complete, and before scratch
    // goes away.
    run.status = child.wait();
    run.errors = readFile(errors);
    return run;
}

class KeyboardToolTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("VANTLE_HOME", home.path().c_str(), 1); }
    TempDir home;
};

TEST_F(KeyboardToolTest, HeadlessItPrintsTheFieldAndWritesTheScreen) {
    const std::filesystem::path png = home / "keyboard.png";
    const ToolRun run = runKeyboard(std::string("--headless --touches \"") + VANTLE_DEMO_TOUCHES +
                                "\" --png \"" + png.string() + "\"");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, std::vector<std::string>{std::string("text: ") + kSentence});
    // Cairo returns a surface in an error state, not null, when the file is missing or unreadable,
    // so the status is checked before the size.
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture), 375);
    EXPECT_EQ(cairo_image_surface_get_height(picture), 667);
    cairo_surface_destroy(picture);
}

TEST_F(KeyboardToolTest, ItPrintsTheKeysOfTheDrawnLayoutForAnyScreen) {
    struct Case {
        const char* options;
        double keyboardHeight;
    };
    for (const Case& c : {Case{"", 216}, Case{"--screen 667x375", 162},
                          Case{"--screen 768x1024 --pad", 264}}) {
        const ToolRun run = runKeyboard(std::string("--print-keys ") + c.options);
        EXPECT_EQ(run.status, 0) << c.options;
        // 26 letters and five other keys, one per line. The count is taken on the lines because
        // the map below would merge repeated labels.
        ASSERT_EQ(run.lines.size(), 26u + 5u) << c.options;
        std::map<std::string, CGRect> keys;
        for (const std::string& line : run.lines) {
            std::istringstream fields(line);
            std::string label;
            CGRect r;
            ASSERT_TRUE(fields >> label >> r.origin.x >> r.origin.y >> r.size.width >> r.size.height)
                << line;
            keys[label] = r;
        }
        // Rows run top to bottom, and the control pad ends at the keyboard's bottom.
        EXPECT_LT(keys.at("q").midY(), keys.at("a").midY());
        EXPECT_LT(keys.at("a").midY(), keys.at("z").midY());
        EXPECT_LT(keys.at("q").midX(), keys.at("p").midX());
        // Heights count from the keyboard's top, not the screen's: on the default screen the space
        // key ends kMargin above 216.
        EXPECT_NEAR(keys.at("space").maxY(), c.keyboardHeight - VantleControlPadVC::kMargin, 0.06)
            << c.options;
    }
}

TEST_F(KeyboardToolTest, BadScriptsAndOptionsExitTwoAndNoPackExitsOne) {
    TempDir scripts;
    // The second line's "up" lacks its y coordinate, so the message has to start with the path and
    // ":2: ".
    const std::filesystem::path bad = scripts.write("bad.touches", "0 0 down 10 10\n0.1 0 up 10\n");
    ToolRun run = runKeyboard("--headless --touches \"" + bad.string() + "\"");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors.rfind(bad.string() + ":2: ", 0), 0u) << run.errors;

    EXPECT_EQ(runKeyboard("--headless --touches /nonexistent/script").status, 2);
    // An unknown option, a screen size with one number or a zero width, then --touches and
    // --headless each alone, and --print-keys combined with both.
    for (const char* options : {"--bogus", "--screen 12", "--screen 0x300", "--touches x.touches",
                                "--headless", "--print-keys --headless --touches x"})
        EXPECT_EQ(runKeyboard(options).status, 2) << options;

    // A damaged pack where the keyboard looks first leaves it nothing to type with.
    std::filesystem::path resources = home / "group" / "group.com.morravine.Vantle" / "Resources";
    std::filesystem::create_directories(resources);
    // The temporary stream closes at the end of this statement, so the contents are written before
    // the child starts.
    std::ofstream(resources / "resourceArchive-en-US.jet") << "not a pack";
    run = runKeyboard("--print-keys");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("vantle-keyboard: "), std::string::npos) << run.errors;
    // Without full access the shared folder is out of reach: the bundle's pack serves.
    EXPECT_EQ(runKeyboard("--print-keys", "VANTLE_ACCESS=no-shared-container").status, 0);
}

TEST_F(KeyboardToolTest, KeyClicksAreLoggedCuesOnlyWithFullAccess) {
    const std::string script = std::string("--headless --touches \"") + VANTLE_DEMO_TOUCHES + "\"";
    ToolRun run = runKeyboard(script, "VANTLE_LOG_LEVEL=debug");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("audio: click sound"), std::string::npos);
    EXPECT_NE(run.errors.find("audio: flick sound"), std::string::npos);
    run = runKeyboard(script, "VANTLE_LOG_LEVEL=debug VANTLE_ACCESS=no-shared-container");
    // The sentence still arrives, so the missing click lines cannot come from keys that were never
    // hit.
    EXPECT_EQ(run.lines, std::vector<std::string>{std::string("text: ") + kSentence});
    EXPECT_EQ(run.errors.find("click sound"), std::string::npos);
}

} // namespace
} // namespace vantle::test
