#include "AppBaseTestSupport.h"

#include <CAGradientLayerVantle.h>
#include <ThemeManager.h>
#include <UIColorVantle.h>
#include <VantleSettingsManager.h>

namespace vantle::test {
namespace {

std::optional<std::uint32_t> argbOf(std::optional<UIColor> colour) {
    if (!colour) return std::nullopt;
    return colour->argb();
}

TEST(HexColours, ThreeOrSixDigitsOptionallyAfterAMarkEachComponentWithinItsOwnDigits) {
    struct Case {
        std::optional<std::string_view> hex;
        std::optional<std::uint32_t> argb;
    } cases[] = {
        {"abc", 0xFFAABBCC},
        {"#abc", 0xFFAABBCC},
        {"aabbcc", 0xFFAABBCC},
        {"#AaBbCc", 0xFFAABBCC},
        {"#0f0f0f", 0xFF0F0F0F},
        // A component stops at its first non-hex digit, never reading on
        // into the next component.
        {"1g2233", 0xFF012233},
        {"#12345z", 0xFF123405},
        // A component that begins with a non-hex digit: no colour.
        {"#g0f0f0", std::nullopt},
        {"f0g", std::nullopt},
        // Neither three nor six digits: no colour.
        {"#", std::nullopt},
        {"", std::nullopt},
        {"#f0f0", std::nullopt},
        {"ffffff0", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(argbOf(UIColorVantle::colorWithHexString(c.hex)), c.argb)
            << (c.hex ? std::string(*c.hex) : std::string("(none)"));
    // Each component is its digits divided by 255.
    EXPECT_DOUBLE_EQ(UIColorVantle::colorWithHexString("#0f0000")->red(), 15 / 255.0);
}

TEST(HexColours, AlphaFirstHexReadsAllItHasAndNeverPastItsEnd) {
    struct Case {
        std::string_view hex;
        std::uint32_t argb;
    } cases[] = {
        {"#0081d4fa", 0x0081D4FA}, // the colour 81d4fa at alpha 0
        {"#FF81d4fa", 0xFF81D4FA},
        {"", 0},                   // nothing to skip, nothing to read
        {"#", 0},
        {"x12", 0x12},             // any first mark is skipped
        {"#ff00zz00", 0xFF00},     // up to the first non-hex digit
        {"#FFFFFFFFFF", 0xFFFFFFFF}, // too long for 32 bits: the largest value
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIColorVantle::colourWithAlphaHexString(c.hex).argb(), c.argb) << c.hex;
}

TEST(ColourBlends, GreysBlendAsTheirWhiteAndPercentIsNotClamped) {
    const UIColor grey = UIColor::colorWithWhite(0.5, 1);
    const UIColor red = UIColor::colorWithRed(1, 0, 0, 0.5);
    EXPECT_EQ(UIColorVantle::colorFromColor(grey, red, 0), grey);
    EXPECT_EQ(UIColorVantle::colorFromColor(grey, red, 1), red);
    const UIColor half = UIColorVantle::colorFromColor(grey, red, 0.5);
    EXPECT_DOUBLE_EQ(half.red(), 0.75);
    EXPECT_DOUBLE_EQ(half.green(), 0.25);
    EXPECT_DOUBLE_EQ(half.blue(), 0.25);
    EXPECT_DOUBLE_EQ(half.alpha(), 0.75);
    // Past the second colour the blend goes on (as far as a colour reaches).
    EXPECT_DOUBLE_EQ(UIColorVantle::colorFromColor(UIColor::blackColor(), grey, 1.5).red(), 0.75);
}

TEST(Gradients, AVerticalGradientRunsTopToBottomThroughTwoColours) {
    auto layer = CAGradientLayerVantle::verticalGradientLayerWithTop(UIColor::redColor(), UIColor::blueColor());
    EXPECT_EQ(layer->colors(), (std::vector<UIColor>{UIColor::redColor(), UIColor::blueColor()}));
    EXPECT_EQ(layer->locations(), (std::vector<double>{0, 1}));
    EXPECT_EQ(layer->startPoint(), CGPointMake(0.5, 0));
    CAGradientLayerVantle::updateWithTop(*layer, UIColor::greenColor(), UIColor::whiteColor());
    EXPECT_EQ(layer->colors(), (std::vector<UIColor>{UIColor::greenColor(), UIColor::whiteColor()}));
}

TEST(DarkTint, TheThemeStringsSecondComponentWhateverItsSeparator) {
    struct Case {
        std::string_view theme;
        bool dark;
    } cases[] = {
        {"Pearl,1,#FFf0f0f0,#FFf0f0f0", true},
        {"Pearl, 1, #FFf0f0f0, #FFf0f0f0", true},
        {"Jet Black,0,#FF2d2d2d,#FF141414", false},
        {"Jet Black, 0, #FF2d2d2d, #FF141414", false},
        {"Odd,2,x,y", true},     // any non-zero number
        {"Odd,yes,x,y", false},  // no number
        {"Alone", false},        // one part
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ThemeManager::darkTintOfTheme(c.theme), c.dark) << c.theme;
}

class ThemeColoursTest : public AppBaseTest {};

TEST_F(ThemeColoursTest, TheCurrentThemesValuesGiveTheAppsColoursOrNoColour) {
    ThemeManager& themes = ThemeManager::sharedManager();
    struct Case {
        std::string theme;
        std::optional<std::uint32_t> navbar;
        std::optional<std::uint32_t> widget;
        std::uint32_t tint;
        bool gradient;
    } cases[] = {
        {"Jet Black,0,#FF2d2d2d,#FF141414", 0xFF2D2D2D, 0xFF141414, 0xFFFFFFFF, true},
        // The light grey bar written exactly so turns the widgets dark grey.
        {"Pearl, 1, #FFf0f0f0, #FFf0f0f0", 0xFFF0F0F0, 0xFF404040, 0xFF404040, false},
        // The same grey in capitals does not; "many" is no number.
        {"Shout,0,#FFF0F0F0,#FFF0F0F0", 0xFFF0F0F0, 0xFF00FF00, 0xFFFFFFFF, false},
        // Not in the table: no values, no colours.
        {"Unknown,0,#FF000000,#FF000000", std::nullopt, std::nullopt, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        themes.setCurrentTheme(c.theme, {}, false);
        EXPECT_EQ(argbOf(UIColorVantle::navigationBarColor()), c.navbar);
        EXPECT_EQ(argbOf(UIColorVantle::widgetTintColor()), c.widget);
        EXPECT_EQ(UIColorVantle::tintColor().argb(), c.tint);
        EXPECT_EQ(themes.gradient(), c.gradient);
    }
    EXPECT_FALSE(themes.iconTopHexColor());
    EXPECT_EQ(UIColorVantle::iconSelectionColorForDarkTint(true).argb(), 0x33A3A3A3u);
    EXPECT_EQ(UIColorVantle::vantleColor().argb(), 0xFF34A0C2u);
    EXPECT_EQ(UIColorVantle::vantleGray().argb(), 0xFFEFEFF4u);
}

} // namespace
} // namespace vantle::test
