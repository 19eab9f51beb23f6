// Theme strings become themes; the base view paints their background.

#include "KeyboardUITestSupport.h"

#include <NotificationCenter.h>
#include <VantleBaseView.h>
#include <VantleThemeManager.h>
#include <ViewRenderer.h>

namespace vantle::test {
namespace {

struct ThemeCase {
    const char* string;
    int type;
    std::vector<std::uint32_t> background; // 0xAARRGGBB
    std::uint32_t font;
    std::uint32_t homeRow;
    const char* name;
};

class ThemeTest : public ::testing::TestWithParam<ThemeCase> {
protected:
    void SetUp() override { CrashReporter::setShared(reporter); }
    std::shared_ptr<RecordingCrashReporter> reporter = std::make_shared<RecordingCrashReporter>();
};

TEST_P(ThemeTest, AThemeStringBecomesItsColours) {
    const ThemeCase& c = GetParam();
    auto theme = VantleTheme::themeWithString(c.string);
    EXPECT_EQ(theme->currentThemeType(), c.type);
    EXPECT_EQ(theme->themeName(), c.name);
    std::vector<std::uint32_t> background;
    for (const UIColor& colour : theme->backgroundColorArray()) background.push_back(colour.argb());
    EXPECT_EQ(background, c.background);
    EXPECT_EQ(theme->fontColour().argb(), c.font);
    EXPECT_EQ(theme->selectedFontColour().argb(), c.font | 0xFF000000u);
    EXPECT_EQ(theme->homeRowColour().argb(), c.homeRow);
    EXPECT_EQ(theme->fontKeyboardNormal().pointSize(), 24);
    EXPECT_EQ(theme->fontKeyboardNormal().familyName(), UIFont::kFallbackFamily);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, ThemeTest,
    ::testing::Values(
        ThemeCase{"Jet Black,0,#FF2d2d2d,#FF141414", 0, {0xFF2D2D2D, 0xFF141414}, 0xFFFFFFFF,
                  0x33FFFFFF, "Jet Black"},
        ThemeCase{"Paper,1,#FFf0f0f0,#FFf0f0f0", 1, {0xFFF0F0F0}, 0xFF404040, 0x99FFFFFF, "Paper"},
        // Six digits read as 0x00RRGGBB: the colour is clear.
        ThemeCase{"Glass,1,#336699,#FF000000", 1, {0x00336699, 0xFF000000}, 0xFF404040, 0x99FFFFFF,
                  "Glass"},
        // Three fields would be read past their end: the default theme.
        ThemeCase{"Broken,1,#FFffffff", 0, {0xFF2D2D2D, 0xFF141414}, 0xFFFFFFFF, 0x33FFFFFF,
                  "Jet Black"}));

TEST_F(ThemeTest, AShortThemeStringIsLoggedAndGivesTheDefaultTheme) {
    auto theme = VantleTheme::themeWithString("Broken,1");
    EXPECT_EQ(theme->themeString(), VANTLE_DEFAULT_THEME);
    ASSERT_EQ(reporter->breadcrumbs().size(), 1u);
    // The breadcrumb tells that it happened, not what the string was.
    EXPECT_EQ(reporter->breadcrumbs()[0].find("Broken"), std::string::npos);
}

TEST_F(ThemeTest, TheManagerAnnouncesOnlyAnotherThemeString) {
    VantleThemeManager manager(std::nullopt);
    EXPECT_EQ(manager.currentTheme()->themeString(), VANTLE_DEFAULT_THEME);
    std::vector<std::string> posted;
    NotificationCenter::defaultCenter().addObserver(
        this, VantleThemeDidChangeNotification,
        [&](const Notification& n) { posted.push_back(n.object.stringValue()); });
    manager.themeDidChangeWithThemeString(VANTLE_DEFAULT_THEME);
    manager.themeDidChangeWithThemeString("Paper,1,#FFf0f0f0,#FFe0e0e0");
    manager.themeDidChangeWithThemeString("Paper,1,#FFf0f0f0,#FFe0e0e0");
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(posted, std::vector<std::string>{"Paper,1,#FFf0f0f0,#FFe0e0e0"});
    EXPECT_EQ(manager.currentTheme()->currentThemeType(), VantleThemeType_LIGHT);
}

TEST_F(ThemeTest, TheBaseViewRunsItsGradientFromTopToBottomAtAnySize) {
    auto theme = VantleTheme::themeWithString(VANTLE_DEFAULT_THEME);
    auto base = std::make_shared<VantleBaseView>(CGRectMake(0, 0, 100, 50),
                                                 theme->backgroundColorArray());
    base->setFrame(CGRectMake(0, 0, 120, 216));
    EXPECT_EQ(base->gradientLayer().frame(), CGRectMake(0, 0, 120, 216));
    RenderedImage picture = ViewRenderer::render(*base);
    ASSERT_EQ(picture.height(), 216);
    EXPECT_EQ(picture.pixelARGB(60, 0), 0xFF2D2D2Du);
    EXPECT_EQ(picture.pixelARGB(60, 215), 0xFF141414u);

    // One colour fills.
    base->setBackgroundColours({UIColor::colorWithARGB(0xFF336699)});
    picture = ViewRenderer::render(*base);
    EXPECT_EQ(picture.pixelARGB(10, 10), 0xFF336699u);
    EXPECT_EQ(picture.pixelARGB(110, 200), 0xFF336699u);
}

} // namespace
} // namespace vantle::test
