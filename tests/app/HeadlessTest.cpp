#include "AppTestSupport.h"

#include <Json.h>

#include <cairo.h>

#include <cstring>

namespace vantle::test {
namespace {

constexpr const char* kSetUp = "system add-keyboard\nsystem input-mode com.morravine.Vantle.extension\nlaunch\n";

std::int64_t selectedIndexOf(const std::string& line) {
    std::optional<Value> state = json::parse(line);
    return state && state->find("selectedIndex") ? state->find("selectedIndex")->integerValue() : -1;
}

// A picture's pixel as 0xAARRGGBB.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file)
        : surface_(cairo_image_surface_create_from_png(file.c_str())) {}
    ~Picture() { cairo_surface_destroy(surface_); }
    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    std::uint32_t at(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface_) +
                                   static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
        std::uint32_t p;
        std::memcpy(&p, row + x * 4, 4);
        return p;
    }

private:
    cairo_surface_t* surface_;
};

class HeadlessTest : public ::testing::Test {
protected:
    TempDir home;
};

TEST_F(HeadlessTest, TapsAndDragsOnTheScreenSwitchPages) {
    AppRun run = runApp(home, std::string(kSetUp) +
                                  "state\n"
                                  "tap \"Settings Tab\"\nwait 0.5\nstate\n"
                                  "drag Settings 200 0 0.3\nwait 0.5\nstate\n"
                                  "drag \"My Vantle\" -60 0 0.1\nwait 0.5\nstate\n"
                                  "background\nactivate\nstate\n");
    ASSERT_EQ(run.status, 0) << run.lines.back();
    ASSERT_EQ(run.states.size(), 5u);
    std::vector<std::int64_t> pages;
    for (const auto& line : run.states) pages.push_back(selectedIndexOf(line));
    // Appearance at launch; Settings by its tab; a slow drag back past half a
    // page to My Vantle; a short fling on to Settings; an activation moves nothing.
    EXPECT_EQ(pages, (std::vector<std::int64_t>{1, 3, 2, 3, 3}));
    std::optional<Value> state = json::parse(run.states.front());
    ASSERT_TRUE(state);
    EXPECT_EQ(*state->find("presented"), Value());
    EXPECT_EQ(*state->find("theme"), Value("Jet Black,0,#FF2d2d2d,#FF141414"));
    EXPECT_EQ(*state->find("statusBarStyle"), Value("lightContent"));
}

TEST_F(HeadlessTest, WithoutTheKeyboardTheInstallTutorialIsPresentedOverTheMenu) {
    AppRun run = runApp(home, "state\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.states.size(), 1u);
    std::optional<Value> state = json::parse(run.states[0]);
    EXPECT_EQ(*state->find("presented"), Value("SettingsTutorialViewController"));
    EXPECT_EQ(*state->find("selectedIndex"), Value(0));
}

TEST_F(HeadlessTest, PicturesShowTheBarInTheThemesColourAndTheIndicatorUnderTheSelectedTab) {
    AppRun run = runApp(home, std::string(kSetUp) + "png first\ntap \"My Vantle Tab\"\nwait 0.5\npng badges\n"
                                                    "size 667 375\npng turned\n");
    ASSERT_EQ(run.status, 0) << run.lines.back();
    Picture first(home / "pictures" / "first.png");
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.width(), 375);
    EXPECT_EQ(first.height(), 667);
    const std::uint32_t bar = 0xFF2D2D2D, white = 0xFFFFFFFF;
    EXPECT_EQ(first.at(10, 10), bar);  // under the status bar
    EXPECT_EQ(first.at(10, 40), bar);  // the tab bar
    // Four buttons of 93.75 points: the indicator is 4 points tall at the bottom.
    EXPECT_EQ(first.at(140, 62), white);
    EXPECT_EQ(first.at(40, 62), bar);
    EXPECT_EQ(first.at(140, 57), bar);
    EXPECT_EQ(first.at(10, 300), 0xFFEFEFF4u); // the page
    // The tab icons take the bar's tint: the selected one filled, the menu's lines.
    EXPECT_EQ(first.at(140, 42), white);
    EXPECT_EQ(first.at(46, 42), white);
    EXPECT_EQ(first.at(46, 39), bar);

    Picture badges(home / "pictures" / "badges.png");
    ASSERT_TRUE(badges.ok());
    EXPECT_EQ(badges.at(140, 62), bar);
    EXPECT_EQ(badges.at(230, 62), white);

    Picture turned(home / "pictures" / "turned.png");
    ASSERT_TRUE(turned.ok());
    EXPECT_EQ(turned.width(), 667);
    EXPECT_EQ(turned.height(), 375);
    EXPECT_EQ(turned.at(2 * 667 / 4 + 20, 62), white); // still the third tab, wider
}

TEST_F(HeadlessTest, ABadLineStopsTheScriptWithItsFileAndNumber) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"state\ntap\n", 2, "\"tap\" takes 1 argument"},
        {"jump 3\n", 1, "unknown command \"jump\""},
        {"state\n\n# a comment\ndrag Menu 10 x 0.2\n", 4, "\"x\" is not a number"},
        {"tap \"Menu Tab\n", 1, "a quote is not closed"},
        {"png ../escape\n", 1, "no plain file name"},
        {"wait -1\n", 1, "\"wait\" takes seconds"},
        {"system reboot\n", 1, "\"system\" does add-keyboard or input-mode"},
        {"state\nlaunch\n", 2, "\"launch\" comes before the lines that need the app"},
        {"launch\nlaunch\n", 2, "the app launches once"},
        {"size 0 100\n", 1, "\"size\" takes a width and a height"},
        {"size 100 100000\n", 1, "from 1 to 4096"},
        // Found only while it runs: what came before it has run.
        {"state\ntap Nowhere\nstate\n", 2, "no view on screen is labelled \"Nowhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        AppRun run = runApp(home, c.script);
        EXPECT_EQ(run.status, 1);
        const std::string expected = (home / "script.txt").string() + ":" + std::to_string(c.line) + ": ";
        bool named = false;
        for (const auto& line : run.lines)
            named = named || (line.starts_with(expected) && line.find(c.says) != std::string::npos);
        EXPECT_TRUE(named) << (run.lines.empty() ? std::string("(no output)") : run.lines.back());
        // A script that does not check out runs nothing at all.
        if (std::string_view(c.says).find("Nowhere") == std::string_view::npos) {
            EXPECT_TRUE(run.states.empty());
        } else {
            EXPECT_EQ(run.states.size(), 1u);
        }
    }
}

} // namespace
} // namespace vantle::test
