// The suggestion strip as it is made and re-sized: its cells, colours,
// fonts and frames for the keyboard's size and orientation.

#include "KeyboardUITestSupport.h"

#include <VNSuggestionViewController.h>

namespace vantle::test {
namespace {

class Delegate : public VNSuggestionViewDelegate {
public:
    UIFont getKeypadFont() const override { return UIFont::fontWithName("HelveticaNeue", 24); }
    bool isInLandscape() const override { return landscape; }
    bool landscape = false;
};

class StripTest : public ::testing::Test {
protected:
    std::shared_ptr<VantleTheme> theme = VantleTheme::themeWithString(VANTLE_DEFAULT_THEME);
    Delegate delegate;
};

TEST_F(StripTest, AStripOfNineEmptyCellsInTheThemesColours) {
    auto strip = VNSuggestionViewController::initWithTheme(theme, 1, CGRectMake(0, 0, 375, 162),
                                                            &delegate);
    EXPECT_EQ(strip->maxSuggestions(), 9);
    EXPECT_EQ(strip->suggestionSegment().numberOfSegments(), 9);
    EXPECT_EQ(strip->suggestions(), std::vector<std::string>(9, ""));
    EXPECT_EQ(strip->suggestionCellViewWidths(), std::vector<float>(9, 0.0f));
    EXPECT_FALSE(strip->isSuggestionVisible());
    EXPECT_EQ(strip->fontColour(), theme->fontColour().colorWithAlphaComponent(0.5));
    EXPECT_EQ(strip->selectedColour(), theme->selectedFontColour());
    const float height = static_cast<float>(162 * 0.11);
    EXPECT_EQ(strip->view()->frame(), CGRectMake(0, 0, 375, height));
    EXPECT_EQ(strip->myScrollView()->frame(), CGRectMake(0, 0, 375, height));
    EXPECT_FALSE(strip->myScrollView()->isUserInteractionEnabled());
    EXPECT_FALSE(strip->myScrollView()->showsHorizontalScrollIndicator());
    EXPECT_EQ(strip->suggestionSegment().frame(), CGRectMake(0, 0, 3 * 375, height));
    const auto normal = strip->suggestionSegment().titleTextAttributesForState(UIControlStateNormal);
    const auto selected =
        strip->suggestionSegment().titleTextAttributesForState(UIControlStateSelected);
    EXPECT_EQ(normal.foregroundColor, strip->fontColour());
    EXPECT_EQ(selected.foregroundColor, strip->selectedColour());
    EXPECT_EQ(normal.font, strip->currentTextFont());
}

TEST_F(StripTest, TheFontFollowsTheKeyFontSizeAndOrientation) {
    struct Case {
        int size;
        bool landscape;
        double points;
    };
    for (const Case& c : {Case{1, false, 14.4}, Case{0, false, 14.4}, Case{2, false, 14.4 * 0.9},
                          Case{1, true, 14.4 * 0.8}, Case{2, true, 14.4 * 0.8 * 0.9}}) {
        delegate.landscape = c.landscape;
        auto strip = VNSuggestionViewController::initWithTheme(
            theme, c.size, CGRectMake(0, 0, 375, 162), &delegate);
        EXPECT_NEAR(strip->defaultFont().pointSize(), c.points, 1e-5) << c.size << c.landscape;
        EXPECT_EQ(strip->currentTextFont(), strip->defaultFont());
        EXPECT_EQ(strip->isInLandscape(), c.landscape);
    }
}

TEST_F(StripTest, ASizeChangeReframesAndLandscapeHidesTheRow) {
    auto strip = VNSuggestionViewController::initWithTheme(theme, 1, CGRectMake(0, 0, 375, 162),
                                                            &delegate);
    strip->respondToSizeChange(2, CGRectMake(0, 0, 320, 135));
    const float height = static_cast<float>(135 * 0.11);
    EXPECT_EQ(strip->view()->frame(), CGRectMake(0, 0, 320, height));
    EXPECT_EQ(strip->suggestionSegment().frame(), CGRectMake(0, 0, 960, height));
    EXPECT_NEAR(strip->currentTextFont().pointSize(), 14.4 * 0.9, 1e-5);
    EXPECT_FALSE(strip->suggestionSegment().isHidden());

    delegate.landscape = true;
    strip->respondToSizeChange(1, CGRectMake(0, 0, 667, 121));
    EXPECT_EQ(strip->view()->frame().size.height, static_cast<float>(121 * 0.101));
    EXPECT_TRUE(strip->suggestionSegment().isHidden());
    strip->displaySuggestionView(true);
    EXPECT_TRUE(strip->suggestionSegment().isHidden()) << "never shown in landscape";

    delegate.landscape = false;
    strip->displaySuggestionView(true);
    EXPECT_FALSE(strip->suggestionSegment().isHidden());
    // With no list showing, a fade-out step hides the row at once.
    strip->fadeoutSuggestionsDeffered(true);
    EXPECT_TRUE(strip->suggestionSegment().isHidden());
    EXPECT_EQ(strip->fadeoutRequestCount(), 0);
}

using StripInKeyboardTest = KeyboardUITest;

TEST_F(StripInKeyboardTest, TheKeyboardsStripSitsAtopTheKeyPadAndShowsOnlyOnLetters) {
    VantleViewController& keyboard = start();
    VNSuggestionViewController& strip = *keyboard.suggestionVC();
    EXPECT_EQ(strip.view()->superview(), &keyPad());
    EXPECT_EQ(strip.view()->frame(), CGRectMake(0, 0, 375, static_cast<float>(162 * 0.11)));
    EXPECT_NEAR(strip.defaultFont().pointSize(), keyboard.getKeypadFont().pointSize() * 0.6, 1e-9);
    keyboard.keyboardIDNeedsChange(kVNKeyboardIDNumbers);
    EXPECT_TRUE(strip.suggestionSegment().isHidden());
    keyboard.keyboardIDNeedsChange(kVNKeyboardIDQWERTY);
    EXPECT_FALSE(strip.suggestionSegment().isHidden());
}

} // namespace
} // namespace vantle::test
