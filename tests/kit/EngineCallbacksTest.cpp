// The main controller answering the engine manager: suggestion lists and
// selections go to the strip, learned and forgotten words to the word
// lists and a status line over the key pad, in place of the strip.

#include "KeyboardUITestSupport.h"

#include <UIAccessibility.h>
#include <VNDictionaryManager.h>

namespace vantle::test {
namespace {

class EngineCallbacksTest : public KeyboardUITest {
protected:
    std::vector<std::string> statusLines() const {
        std::vector<std::string> lines;
        for (const auto& subview : keyPad().subviews())
            if (auto* label = dynamic_cast<UILabel*>(subview.get());
                label && label->frame().size.height == VantleViewController::kStatusLineHeight)
                lines.push_back(label->text());
        return lines;
    }
    bool stripShown() const { return !controller->suggestionVC()->view()->isHidden(); }
};

TEST_F(EngineCallbacksTest, ListsReachTheStripPunctuationSharesItAndAnEmptyOneHidesIt) {
    VantleViewController& keyboard = start();
    VNSuggestionViewController& strip = *keyboard.suggestionVC();
    keyboard.showSuggestions({"cat", "car", "can"}, 0, VNSuggestionsType_WORDS);
    EXPECT_EQ(strip.suggestions(), (std::vector<std::string>{"cat", "car", "can"}));
    EXPECT_EQ(strip.suggestionSegment().selectedSegmentIndex(), 0);
    EXPECT_FALSE(strip.isPunctuation());
    keyboard.selectSuggestionWithIndex(2);
    EXPECT_EQ(strip.suggestionSegment().selectedSegmentIndex(), 2);

    keyboard.showSuggestions({".", ","}, 1, VNSuggestionsType_PUNCTUATION);
    EXPECT_TRUE(strip.isPunctuation());
    EXPECT_FLOAT_EQ(strip.suggestionCellViewWidths()[0], 375.0f / 2);

    keyboard.vantleEngineManager()->setIsShowingSuggestion(true);
    keyboard.showSuggestions({}, 0, VNSuggestionsType_EMPTY);
    EXPECT_FALSE(keyboard.vantleEngineManager()->isShowingSuggestion());
    EXPECT_EQ(strip.suggestionSegment().titleForSegmentAtIndex(0), "");
}

TEST_F(EngineCallbacksTest, ALearnedOrForgottenWordIsToldAndGoesToTheWordLists) {
    VantleViewController& keyboard = start();
    VNDictionaryManager words;
    keyboard.setDictionaryManager(&words);
    keyboard.dictionaryModifiedWithEvent(VNDictionaryChangeEvent_ADDED_BY_USER, "zorp");
    EXPECT_EQ(statusLines(), std::vector<std::string>{"Learned zorp"});
    EXPECT_TRUE(words.containsWord("zorp"));
    UILabel& line = *keyboard.statusLine();
    EXPECT_EQ(line.textAlignment(), NSTextAlignment::Center);
    EXPECT_EQ(line.font(), keyboard.suggestionVC()->currentTextFont());
    EXPECT_EQ(line.textColor(), keyboard.currentTheme()->fontColour());
    EXPECT_EQ(line.frame().size.width, keyPad().bounds().size.width);

    keyboard.dictionaryModifiedWithEvent(VNDictionaryChangeEvent_REMOVED_BY_USER, "zorp");
    EXPECT_EQ(statusLines(), std::vector<std::string>{"Forgot zorp"});
    EXPECT_FALSE(words.containsWord("zorp"));
    // What the engine learns by itself is kept without a word on screen.
    advance(0.6);
    keyboard.dictionaryModifiedWithEvent(VNDictionaryChangeEvent_AUTO_LEARNED, "blick");
    EXPECT_TRUE(statusLines().empty());
    EXPECT_TRUE(words.containsWord("blick"));
    keyboard.setDictionaryManager(nullptr);
}

TEST_F(EngineCallbacksTest, StatusLinesShowOneAtATimeEachGoingAfterItsOwnHalfSecond) {
    VantleViewController& keyboard = start();
    keyboard.showStatusLine("first");
    EXPECT_FALSE(stripShown());
    advance(0.3);
    keyboard.showStatusLine("second");
    EXPECT_EQ(statusLines(), std::vector<std::string>{"second"});
    advance(0.3); // the first line's half second is over
    EXPECT_EQ(statusLines(), std::vector<std::string>{"second"});
    EXPECT_FALSE(stripShown());
    advance(0.25);
    EXPECT_TRUE(statusLines().empty());
    EXPECT_TRUE(stripShown());
}

TEST_F(EngineCallbacksTest, UnderTheScreenReaderALineStaysUntilTheReaderStops) {
    VantleViewController& keyboard = start();
    UIAccessibilitySetVoiceOverRunning(true);
    keyboard.showStatusLine("first");
    keyboard.showStatusLine("second");
    advance(2);
    EXPECT_EQ(statusLines(), std::vector<std::string>{"second"}) << "one, not a pile";
    EXPECT_FALSE(stripShown());
    UIAccessibilitySetVoiceOverRunning(false);
    advance(0.6);
    EXPECT_TRUE(statusLines().empty());
    EXPECT_TRUE(stripShown());
}

} // namespace
} // namespace vantle::test
