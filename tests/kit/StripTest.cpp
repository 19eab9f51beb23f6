// The suggestion strip: its cells, colours, fonts and frames for the
// keyboard's size and orientation; the lists it shows, the selection it
// centres, its steps back and forth and its fading.

#include "KeyboardUITestSupport.h"

#include <NotificationCenter.h>
#include <VNSuggestionViewController.h>

namespace vantle::test {
namespace {

// Runs the suggestion strip directly, with a stand-alone theme and a small delegate supplying the
// two things the strip asks of its keyboard: a key font and the orientation. The first tests look
// at a strip with no words, and at its frames and fonts as the size changes. A derived fixture
// then puts in a virtual clock and feeds the strip lists, selections, steps and fades, reading
// results back from the segment control. The last test starts a complete keyboard and checks the
// same measures on the strip that the keyboard made for itself.
class Delegate : public VNSuggestionViewDelegate {
public:
    UIFont getKeypadFont() const override { return UIFont::fontWithName("HelveticaNeue", 24); }
    // Tests flip the flag between calls to turn the keyboard without building a new strip.
    bool isInLandscape() const override { return landscape; }
    bool landscape = false;
};

// The strip is given a plain pointer to the delegate. The delegate is a member here and the strips
// are locals of the tests, so it outlives them.
class StripTest : public ::testing::Test {
protected:
    std::shared_ptr<VantleTheme> theme = VantleTheme::themeWithString(VANTLE_DEFAULT_THEME);
    Delegate delegate;
};

TEST_F(StripTest, AStripOfNineEmptyCellsInTheThemesColours) {
    // The rectangle is the keyboard's, not the strip's: the strip keeps the width and works out
    // its own height from the 162.
    auto strip = VNSuggestionViewController::initWithTheme(theme, 1, CGRectMake(0, 0, 375, 162),
                                                            &delegate);
    EXPECT_EQ(strip->maxSuggestions(), 9);
    EXPECT_EQ(strip->suggestionSegment().numberOfSegments(), 9);
    // There are nine slots even before a list arrives. Once one is shown, suggestions() holds just
    // the words shown, while the segments stay at nine.
    EXPECT_EQ(strip->suggestions(), std::vector<std::string>(9, ""));
    EXPECT_EQ(strip->suggestionCellViewWidths(), std::vector<float>(9, 0.0f));
    EXPECT_FALSE(strip->isSuggestionVisible());
    EXPECT_EQ(strip->fontColour(), theme->fontColour().colorWithAlphaComponent(0.5));
    EXPECT_EQ(strip->selectedColour(), theme->selectedFontColour());
    // The product is worked out as a double and then narrowed, 17.82 here. The frames are compared
    // exactly, so doing the multiplication in float could differ in the last bit.
    const float height = static_cast<float>(162 * 0.11);
    EXPECT_EQ(strip->view()->frame(), CGRectMake(0, 0, 375, height));
    EXPECT_EQ(strip->myScrollView()->frame(), CGRectMake(0, 0, 375, height));
    EXPECT_FALSE(strip->myScrollView()->isUserInteractionEnabled());
    EXPECT_FALSE(strip->myScrollView()->showsHorizontalScrollIndicator());
    // Three times the visible width over nine cells gives 1125 / 9 = 125 points a cell, so three
    // cells are in view and the rest are reached by scrolling.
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
    // The base is the delegate's 24 points times 0.6, which is 14.4. Size 2 takes a tenth off
    // (12.96), landscape a fifth (11.52), and together they give 10.368. Size 0 counts as size 1.
    for (const Case& c : {Case{1, false, 14.4}, Case{0, false, 14.4}, Case{2, false, 14.4 * 0.9},
                          Case{1, true, 14.4 * 0.8}, Case{2, true, 14.4 * 0.8 * 0.9}}) {
        // Set before the strip is made, so that the font it starts with already fits the
        // orientation.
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
    // Size and rectangle change together: the height becomes 135 * 0.11 = 14.85, the segments 3 *
    // 320 = 960 wide, and the font shrinks for size 2.
    strip->respondToSizeChange(2, CGRectMake(0, 0, 320, 135));
    const float height = static_cast<float>(135 * 0.11);
    EXPECT_EQ(strip->view()->frame(), CGRectMake(0, 0, 320, height));
    EXPECT_EQ(strip->suggestionSegment().frame(), CGRectMake(0, 0, 960, height));
    EXPECT_NEAR(strip->currentTextFont().pointSize(), 14.4 * 0.9, 1e-5);
    EXPECT_FALSE(strip->suggestionSegment().isHidden());

    delegate.landscape = true;
    strip->respondToSizeChange(1, CGRectMake(0, 0, 667, 121));
    // Landscape uses a smaller share of the height, 0.101 instead of 0.11, so 121 gives about
    // 12.22. The frame is still kept up to date although the row is hidden.
    EXPECT_EQ(strip->view()->frame().size.height, static_cast<float>(121 * 0.101));
    EXPECT_TRUE(strip->suggestionSegment().isHidden());
    strip->displaySuggestionView(true);
    EXPECT_TRUE(strip->suggestionSegment().isHidden()) << "never shown in landscape";

    // Just the flag is turned back, with no size change, so the display call has to ask the
    // delegate again instead of relying on the orientation of the last reframing.
    delegate.landscape = false;
    strip->displaySuggestionView(true);
    EXPECT_FALSE(strip->suggestionSegment().isHidden());
    // With no list showing, a fade-out step hides the row at once.
    strip->fadeoutSuggestionsDeffered(true);
    EXPECT_TRUE(strip->suggestionSegment().isHidden());
    // Hiding at once takes the place of a fade, so the request is not counted towards one.
    EXPECT_EQ(strip->fadeoutRequestCount(), 0);
}

// Takes the first words of a fixed table, so count must lie between 0 and 12. Twelve are enough to
// overfill the nine cells.
std::vector<std::string> words(int count) {
    static const char* names[] = {"one", "two", "three", "four", "five", "six",
                                  "seven", "eight", "nine", "ten", "eleven", "twelve"};
    return std::vector<std::string>(names, names + count);
}

class StripListTest : public StripTest {
protected:
    // The clock goes in before a test calls make(), so the strip's timed work runs in virtual time
    // and the tests need not really wait.
    void SetUp() override { Clock::setCurrent(clock); }
    std::shared_ptr<VNSuggestionViewController> make() {
        return VNSuggestionViewController::initWithTheme(theme, 1, CGRectMake(0, 0, 375, 162),
                                                         &delegate);
    }
    // Returns all nine titles, the empty ones too, so an expected list has to be padded to nine
    // before it is compared.
    static std::vector<std::string> titles(const VNSuggestionViewController& strip) {
        std::vector<std::string> shown;
        for (int i = 0; i < strip.suggestionSegment().numberOfSegments(); ++i)
            shown.push_back(strip.suggestionSegment().titleForSegmentAtIndex(i));
        return shown;
    }
    static int selected(const VNSuggestionViewController& strip) {
        return strip.suggestionSegment().selectedSegmentIndex();
    }
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
};

TEST_F(StripListTest, ListsOfEveryLengthAndSelectionsInsideAndOutsideThem) {
    // A refused selection also shows what showSuggestions had selected by itself: with three
    // words, index 2 and then -1, the 2 left at the end can have come from the list's own index
    // alone.
    struct Case {
        const char* name;
        int count;         // words given
        int index;         // the index they come with
        int select;        // then selected
        int shown;         // titled cells
        int selectedAfter; // the cell selected in the end
    };
    const Case cases[] = {
        {"twelve words show the first nine", 12, 1, 8, 9, 8},
        {"nine words, the last selected", 9, 8, 8, 9, 8},
        {"an index other than 1 is selected at once", 3, 2, 2, 3, 2},
        {"two words: an empty cell is not selected", 2, 1, 5, 2, 1},
        {"one past the last segment", 2, 0, 9, 2, 0},
        {"a negative index is as far outside", 3, 2, -1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh strip for each case, so that a selection left by the case before cannot pass for
        // this one's.
        auto strip = make();
        strip->showSuggestions(words(c.count), c.index);
        strip->selectSuggestionWithIndex(c.select, false);
        std::vector<std::string> expected = words(std::min(c.count, 9));
        EXPECT_EQ(strip->suggestions(), expected);
        // Pads with empty strings: for two words, the seven remaining cells must have lost their
        // titles.
        expected.resize(9);
        EXPECT_EQ(titles(*strip), expected);
        EXPECT_TRUE(strip->isSuggestionVisible());
        EXPECT_EQ(selected(*strip), c.selectedAfter);
        // Compares two truths, so it checks both ways: a cell with a word must have a width and a
        // cell without one must have none. With two words, cells 0 and 1 are wide and 2 to 8 are
        // zero.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(strip->suggestionCellViewWidths()[static_cast<std::size_t>(i)] == 0,
                      i >= c.shown)
                << i;
    }
}

TEST_F(StripListTest, AnEmptyListClearsTheTitlesAndLeavesTheVisibleFlag) {
    auto strip = make();
    strip->showSuggestions(words(3), 1);
    strip->showSuggestions({}, 0);
    EXPECT_EQ(titles(*strip), std::vector<std::string>(9, ""));
    EXPECT_TRUE(strip->isSuggestionVisible());
    // The other half of the rule: a strip that never showed a list stays not visible, so an empty
    // list neither sets nor clears the flag.
    auto fresh = make();
    fresh->showSuggestions({}, 0);
    EXPECT_FALSE(fresh->isSuggestionVisible());
}

TEST_F(StripListTest, TheSelectedCellIsCentredAnimatedInPortraitAtOnceInLandscape) {
    auto strip = make();
    strip->showSuggestions({"a", "wonderfully", "long", "list"}, 1);
    const std::vector<float>& w = strip->suggestionCellViewWidths();
    EXPECT_EQ(w[0], static_cast<float>(375.0 / 3)) << "short titles take a third";
    // A lower bound rather than an exact width, because the measured text depends on the font in
    // use.
    EXPECT_GT(w[1], static_cast<float>(375.0 / 3) - 1) << "long ones their text and 15";
    // Recording covers the selection alone, so animations started while the list was being shown
    // cannot be taken for the slide.
    CAAnimationLog::clear();
    CAAnimationLog::setRecording(true);
    strip->selectSuggestionWithIndex(2);
    CAAnimationLog::setRecording(false);
    // The cell's middle minus half the visible width. If all three cells were 125 wide, this would
    // be 125 + 125 + 62.5 - 187.5 = 125.
    EXPECT_NEAR(strip->myScrollView()->contentOffset().x, w[0] + w[1] + w[2] / 2 - 375.0 / 2, 1e-3);
    EXPECT_EQ(strip->myScrollView()->contentOffset().y, 0);
    bool slid = false;
    // A scroll view's offset is the origin of its bounds, so the slide is logged as an animation
    // of "bounds". One matching record is enough.
    for (const CAAnimationRecord& r : CAAnimationLog::records())
        slid = slid || (r.keyPath == "bounds" && r.duration == 0.3 &&
                        r.timingFunction == CAMediaTimingFunction::EaseOut);
    EXPECT_TRUE(slid);

    // In landscape the row is hidden and nothing slides.
    delegate.landscape = true;
    auto sideways = make();
    sideways->showSuggestions(words(4), 1);
    EXPECT_TRUE(sideways->suggestionSegment().isHidden());
    CAAnimationLog::clear();
    CAAnimationLog::setRecording(true);
    // Called just as in portrait, without the second argument, so the missing animation is due to
    // the orientation. The selection itself still has to move.
    sideways->selectSuggestionWithIndex(3);
    CAAnimationLog::setRecording(false);
    EXPECT_EQ(selected(*sideways), 3);
    EXPECT_TRUE(CAAnimationLog::records().empty());
}

TEST_F(StripListTest, PunctuationSharesTheWidthEquallyAndNeverScrolls) {
    auto strip = make();
    // Set before the list is shown, because the cell widths are expected to be ready when
    // showSuggestions returns: 375 / 5 = 75 each.
    strip->setIsPunctuation(true);
    strip->showSuggestions({".", ",", "?", "!", ":"}, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(strip->suggestionCellViewWidths()[static_cast<std::size_t>(i)], 75);
    strip->selectSuggestionWithIndex(4, false);
    EXPECT_EQ(selected(*strip), 4);
    // Centring the fifth cell would ask for an offset of 300 + 37.5 - 187.5 = 150. The five cells
    // exactly fill the width, so the row must stay where it is.
    EXPECT_EQ(strip->myScrollView()->contentOffset(), CGPointMake(0, 0));
}

TEST_F(StripListTest, NextWrapsPreviousStopsAndWithoutWordsNeitherMoves) {
    auto strip = make();
    strip->showSuggestions(words(3), 1);
    strip->selectNextWithSpeed(1);
    EXPECT_EQ(selected(*strip), 2);
    strip->selectNextWithSpeed(1);
    EXPECT_EQ(selected(*strip), 0) << "from the last word to the first";
    strip->selectPreviousWithSpeed(1);
    EXPECT_EQ(selected(*strip), 0) << "stops at the first";

    auto empty = make();
    empty->showSuggestions({}, 0);
    // The selection of a strip without words is not fixed here, just remembered, so that both
    // steps can be shown to leave it alone.
    const int before = selected(*empty);
    empty->selectNextWithSpeed(1);
    empty->selectPreviousWithSpeed(1);
    EXPECT_EQ(selected(*empty), before);
}

TEST_F(StripListTest, ThreeFadeOutsHideTheRowAndANewListOrASelectionBringsItBack) {
    auto strip = make();
    strip->showSuggestions(words(3), 1);
    // Reads the first cell's alpha anew at each call, since the fading acts on the segment views.
    auto alpha = [&] { return strip->suggestionSegment().segmentViews()[0]->alpha(); };
    strip->fadeoutSuggestionsDeffered(true);
    EXPECT_NEAR(alpha(), 0.8, 1e-6);
    strip->fadeoutSuggestionsDeffered(true);
    EXPECT_NEAR(alpha(), 0.6, 1e-6);
    // A selection stops the fading and shows the cells whole.
    strip->selectSuggestionWithIndex(2, false);
    EXPECT_EQ(alpha(), 1);
    EXPECT_EQ(strip->fadeOutAlpha(), 1);
    // The count starts over after the selection. The first two steps dim to 0.8 and 0.6 again, but
    // the third goes straight to 0 instead of 0.4.
    for (int i = 0; i < 3; ++i) strip->fadeoutSuggestionsDeffered(true);
    EXPECT_EQ(alpha(), 0);
    // The alpha is 0 before the clock moves. Hiding the row, clearing the visible flag and
    // restoring the alpha are checked once the virtual time has run.
    RunLoop::main().runFor(durationFromSeconds(1.7));
    EXPECT_TRUE(strip->suggestionSegment().isHidden());
    EXPECT_FALSE(strip->isSuggestionVisible());
    EXPECT_EQ(alpha(), 1) << "ready for the next list";

    strip->showSuggestions(words(2), 1);
    EXPECT_FALSE(strip->suggestionSegment().isHidden());
    EXPECT_EQ(strip->fadeOutAlpha(), 1);
}

TEST_F(StripListTest, ANewThemeRecoloursTheTitles) {
    auto strip = make();
    // The strip must exist before the post, as it learns of the theme through the notification,
    // whose object is the theme string. The expected colours come from a theme built separately
    // from that string.
    NotificationCenter::defaultCenter().post(VantleThemeDidChangeNotification,
                                             Value("Paper,1,#FFf0f0f0,#FFf0f0f0"));
    auto paper = VantleTheme::themeWithString("Paper,1,#FFf0f0f0,#FFf0f0f0");
    EXPECT_EQ(strip->fontColour(), paper->fontColour().colorWithAlphaComponent(0.5));
    EXPECT_EQ(strip->suggestionSegment().titleTextAttributesForState(UIControlStateSelected)
                  .foregroundColor,
              paper->selectedFontColour());
}

using StripInKeyboardTest = KeyboardUITest;

TEST_F(StripInKeyboardTest, TheKeyboardsStripSitsAtopTheKeyPadAndShowsOnlyOnLetters) {
    VantleViewController& keyboard = start();
    // The reference is kept across both page changes, so it is one and the same strip that hides
    // and comes back.
    VNSuggestionViewController& strip = *keyboard.suggestionVC();
    EXPECT_EQ(strip.view()->superview(), &keyPad());
    EXPECT_EQ(strip.view()->frame(), CGRectMake(0, 0, 375, static_cast<float>(162 * 0.11)));
    // Checked as a ratio to the keyboard's own key font, so it holds whatever size that font has.
    EXPECT_NEAR(strip.defaultFont().pointSize(), keyboard.getKeypadFont().pointSize() * 0.6, 1e-9);
    keyboard.keyboardIDNeedsChange(kVNKeyboardIDNumbers);
    EXPECT_TRUE(strip.suggestionSegment().isHidden());
    keyboard.keyboardIDNeedsChange(kVNKeyboardIDQWERTY);
    EXPECT_FALSE(strip.suggestionSegment().isHidden());
}

} // namespace
} // namespace vantle::test
