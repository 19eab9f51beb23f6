// Theme strings become themes with their key images; the theme manager
// announces a new one, and every themed view of the keyboard follows it.

#include "KeyboardUITestSupport.h"

#include <NotificationCenter.h>
#include <VantleBaseView.h>
#include <VantleThemeManager.h>
#include <ViewRenderer.h>

#include <cairo.h>

namespace vantle::test {
namespace {

// Follows a theme from its string to the screen. The parameter table checks how strings are read
// into colours, and further tests check what happens to malformed strings, when the manager posts
// a change, and which key images a theme carries. The base view is then rendered to pixels and its
// fade read from the animation log. Last, a running keyboard is given a new theme through its
// settings, and its views and its picture are compared with a theme built separately from the same
// string.
struct ThemeCase {
    const char* string;
    int type;
    // One entry when the string's two colours are equal, two otherwise.
    std::vector<std::uint32_t> background; // 0xAARRGGBB
    std::uint32_t font;
    std::uint32_t homeRow;
    const char* name;
};

// The fixture serves both kinds of test. Just the TEST_P may call GetParam(), since the TEST_F
// ones run without a parameter.
class ThemeTest : public ::testing::TestWithParam<ThemeCase> {
protected:
    // Put in place before a theme is parsed, so that the breadcrumb for a malformed string lands
    // in this recorder.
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
    // The selected colour is the font colour made opaque. The OR sets the alpha byte and leaves
    // red, green and blue alone.
    EXPECT_EQ(theme->selectedFontColour().argb(), c.font | 0xFF000000u);
    EXPECT_EQ(theme->homeRowColour().argb(), c.homeRow);
    EXPECT_EQ(theme->fontKeyboardNormal().pointSize(), 24);
    EXPECT_EQ(theme->fontKeyboardNormal().familyName(), UIFont::kFallbackFamily);
}

// Type 0 gives white letters and type 1 dark grey ones, and the home row's colour goes with the
// type as well. Paper names the same colour twice and so ends up with a single background colour.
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
    // An assertion that ends the test, because the next check reads the first breadcrumb.
    ASSERT_EQ(reporter->breadcrumbs().size(), 1u);
    // The breadcrumb tells that it happened, not what the string was.
    EXPECT_EQ(reporter->breadcrumbs()[0].find("Broken"), std::string::npos);
}

TEST_F(ThemeTest, TheManagerAnnouncesOnlyAnotherThemeString) {
    // Without a stored string the manager starts from the default theme, so announcing that theme
    // first is no change.
    VantleThemeManager manager(std::nullopt);
    EXPECT_EQ(manager.currentTheme()->themeString(), VANTLE_DEFAULT_THEME);
    std::vector<std::string> posted;
    // The handler writes to a local vector, so the observer has to be removed before the test
    // returns.
    NotificationCenter::defaultCenter().addObserver(
        this, VantleThemeDidChangeNotification,
        [&](const Notification& n) { posted.push_back(n.object.stringValue()); });
    manager.themeDidChangeWithThemeString(VANTLE_DEFAULT_THEME);
    manager.themeDidChangeWithThemeString("Paper,1,#FFf0f0f0,#FFe0e0e0");
    manager.themeDidChangeWithThemeString("Paper,1,#FFf0f0f0,#FFe0e0e0");
    // Malformed strings give the default theme: the first is a change, the
    // next one, over the default theme, is none.
    manager.themeDidChangeWithThemeString("Broken");
    manager.themeDidChangeWithThemeString("Broken,too");
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(posted,
              (std::vector<std::string>{"Paper,1,#FFf0f0f0,#FFe0e0e0", VANTLE_DEFAULT_THEME}));
    EXPECT_EQ(manager.currentTheme()->currentThemeType(), VantleThemeType_DARK);
}

// The colour of an image's most opaque pixel, as 0xRRGGBB.
std::uint32_t inkOf(const UIImage& image) {
    cairo_surface_t* surface = image.surface();
    // Cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t best = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            // Rows are stride bytes apart, which may be more than four times the width. Each pixel
            // is read as a 32-bit word with alpha in the top byte.
            const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
            // The most opaque pixel loses least to rounding when its colour is recovered.
            if ((p >> 24) > (best >> 24)) best = p;
        }
    const std::uint32_t alpha = best >> 24;
    // A wholly transparent image has no ink to report, and the division below needs an alpha above
    // zero.
    if (alpha == 0) return 0;
    // Cairo stores colours multiplied by alpha, and this undoes it with rounding. At alpha 128 a
    // stored 32 gives (32 * 255 + 64) / 128 = 64, which is the 0x40 of the dark ink.
    auto channel = [&](int shift) { return (((best >> shift) & 0xFF) * 255 + alpha / 2) / alpha; };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

TEST_F(ThemeTest, LightThemesTakeTheDarkInkedImagesAndDarkThemesTheWhiteOnes) {
    // Set before the themes are made, since their images come from this directory.
    paths::setBundleResourcesDirectory(VANTLE_BUILD_RESOURCES);
    struct Case {
        const char* theme;
        std::uint32_t ink;
    };
    for (const Case& c : {Case{"Paper,1,#FFf0f0f0,#FFf0f0f0", 0x404040}, Case{VANTLE_DEFAULT_THEME, 0xFFFFFF}}) {
        auto theme = VantleTheme::themeWithString(c.theme);
        for (std::size_t i = 0; i < VantleTheme::kImageCount; ++i) {
            SCOPED_TRACE(std::string(c.theme) + " " + VantleTheme::imageNames()[i]);
            const std::shared_ptr<UIImage>& image = theme->images()[i];
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->size(), CGSizeMake(30, 30));
            EXPECT_EQ(inkOf(*image), c.ink);
        }
        // These compare pointers: the two names must share one image, while the two shift states
        // must not.
        EXPECT_EQ(theme->image(VantleThemeImage_BACK_TO_LETTERS), theme->image(VantleThemeImage_LETTERS));
        EXPECT_NE(theme->image(VantleThemeImage_SHIFT_ON), theme->image(VantleThemeImage_SHIFT_OFF));
    }
    // A bundle without the pictures leaves the slots empty, and the theme stands.
    paths::setBundleResourcesDirectory(std::filesystem::temp_directory_path());
    EXPECT_EQ(VantleTheme::themeWithString("Other,1,#FF000000,#FF000000")->images()[0], nullptr);
}

TEST_F(ThemeTest, TheBaseViewRunsItsGradientFromTopToBottomAtAnySize) {
    auto theme = VantleTheme::themeWithString(VANTLE_DEFAULT_THEME);
    auto base = std::make_shared<VantleBaseView>(CGRectMake(0, 0, 100, 50),
                                                 theme->backgroundColorArray());
    // The view was made 100 by 50, so the gradient layer has to follow the new frame. Otherwise
    // the bottom row read below would not hold the last colour.
    base->setFrame(CGRectMake(0, 0, 120, 216));
    EXPECT_EQ(base->gradientLayer().frame(), CGRectMake(0, 0, 120, 216));
    RenderedImage picture = ViewRenderer::render(*base);
    ASSERT_EQ(picture.height(), 216);
    // Rows 0 and 215 are the first and last of 216, where the gradient must have exactly its end
    // colours.
    EXPECT_EQ(picture.pixelARGB(60, 0), 0xFF2D2D2Du);
    EXPECT_EQ(picture.pixelARGB(60, 215), 0xFF141414u);

    // One colour fills.
    base->setBackgroundColours({UIColor::colorWithARGB(0xFF336699)});
    picture = ViewRenderer::render(*base);
    EXPECT_EQ(picture.pixelARGB(10, 10), 0xFF336699u);
    EXPECT_EQ(picture.pixelARGB(110, 200), 0xFF336699u);
}

TEST_F(ThemeTest, TheBaseViewFadesToANewThemeInHalfASecond) {
    Clock::setCurrent(std::make_shared<VirtualClock>());
    auto theme = VantleTheme::themeWithString(VANTLE_DEFAULT_THEME);
    // The view is not handed to the manager. It has to exist before the announcement, because the
    // notification is their sole link.
    auto base = std::make_shared<VantleBaseView>(CGRectMake(0, 0, 100, 50),
                                                 theme->backgroundColorArray());
    CAAnimationLog::clear();
    CAAnimationLog::setRecording(true);
    VantleThemeManager manager(std::nullopt);
    manager.themeDidChangeWithThemeString("Sky,1,#FF336699,#FF113355");
    CAAnimationLog::setRecording(false);
    std::vector<CAAnimationRecord> fades;
    // Picks the fade on this view's gradient layer, whatever else was logged.
    for (const CAAnimationRecord& r : CAAnimationLog::records())
        if (r.keyPath == "colors" && r.layer.lock().get() == &base->gradientLayer()) fades.push_back(r);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].duration, 0.5);
    // The layer already holds the new colours although the clock has not moved; just the visible
    // fade takes the half second.
    EXPECT_EQ(base->gradientLayer().colors(),
              (std::vector<UIColor>{UIColor::colorWithARGB(0xFF336699),
                                    UIColor::colorWithARGB(0xFF113355)}));
    base.reset(); // and stops listening
    // Another real change, so it is posted after the view has gone and must not reach it.
    manager.themeDidChangeWithThemeString(VANTLE_DEFAULT_THEME);
}

class ThemeInKeyboardTest : public KeyboardUITest {
protected:
    // Two different shades, so the top of the gradient can be told from the bottom.
    static constexpr const char* kPaper = "Paper,1,#FFf0f0f0,#FFe0e0e0";

    // How many pixels of a rectangle of the keyboard's picture are within a
    // few steps of a colour.
    static int pixelsNear(const RenderedImage& picture, CGRect r, std::uint32_t rgb) {
        // The edges are cut to whole pixels and the far ones left out. A channel may differ by up
        // to 8, so 0x404040 accepts 0x38 to 0x48, which lets in slightly blended letter edges.
        // Alpha is ignored.
        int count = 0;
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
                const std::uint32_t p = picture.pixelARGB(x, y);
                auto near = [&](int shift) {
                    return std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                    static_cast<int>((rgb >> shift) & 0xFF)) <= 8;
                };
                if (near(16) && near(8) && near(0)) ++count;
            }
        return count;
    }
    // Converted to the coordinates of the controller's view, because that is the view rendered.
    // The label must be on the page now showing, as the key found is used directly.
    CGRect keyRect(const std::string& label) const {
        VantleKey* key = keyPad().keyViewForLabel(label);
        return key->convertRect(key->bounds(), controller->view().get());
    }
};

TEST_F(ThemeInKeyboardTest, AThemeChangeRecoloursEveryPartAndAKeptPageShownAgain) {
    VantleViewController& keyboard = start();
    RenderedImage before = ViewRenderer::render(*keyboard.view());
    // A letter's strokes cover few pixels of its key, so more than five matching ones is enough to
    // tell its colour.
    ASSERT_GT(pixelsNear(before, keyRect("a"), 0xFFFFFF), 5) << "white letters on the dark theme";

    // Away to another page, the theme changes, and back: the page kept for
    // the letters wears the new theme too.
    keyboard.keyboardIDNeedsChange(kVNKeyboardIDEmail);
    // The change comes in by way of the settings, as a saved theme string, and not through a call
    // to the views.
    settings().saveSetting(VANTLE_SETTINGS_THEME, Value(kPaper));
    keyboard.keyboardIDNeedsChange(kVNKeyboardIDQWERTY);
    // Longer than the base view's half-second fade, so the picture shows the finished colours.
    advance(1);
    RenderedImage after = ViewRenderer::render(*keyboard.view());
    EXPECT_GT(pixelsNear(after, keyRect("a"), 0x404040), 5) << "dark letters on the light theme";

    auto light = VantleTheme::themeWithString(kPaper);
    EXPECT_EQ(keyPad().homeRowView()->backgroundColor(), light->homeRowColour());
    VNSuggestionViewController& strip = *keyboard.suggestionVC();
    EXPECT_EQ(strip.fontColour(), light->fontColour().colorWithAlphaComponent(0.5));
    EXPECT_EQ(strip.selectedColour(), light->selectedFontColour());
    VantleControlPadVC& pad = *keyboard.controlPadVC();
    EXPECT_EQ(pad.button(VantleControlPadKey::Space).backgroundColor(), light->spacebarColour());
    EXPECT_EQ(pad.button(VantleControlPadKey::Backspace).backgroundColor(), light->buttonColour());
    EXPECT_EQ(pad.button(VantleControlPadKey::Backspace).imageForState(UIControlStateNormal),
              light->image(VantleThemeImage_BACKSPACE));
    EXPECT_EQ(keyboard.keyboardBaseView()->gradientLayer().colors().front().argb(), 0xFFF0F0F0u);
    // A pixel of the top row, where the gradient has its first colour, confirms in the picture
    // what the layer's colours say.
    EXPECT_EQ(after.pixelARGB(2, 0), 0xFFF0F0F0u);
}

} // namespace
} // namespace vantle::test
