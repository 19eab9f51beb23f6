// Taps on letters, symbols and emoji, and the case of the next letter.

#include <gtest/gtest.h>

#include "TypingFixture.h"
#include "TypingGestures.h"
#include "VNKeyboard.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"

namespace {

using namespace vantle::test;
using namespace vantle::test::gestures;

// Four taps give one block and one composing range, 0 to 4. No request goes out while letters are
// still arriving; recognition waits for something that closes the word, as the full stop does in
// PunctuationClosesTheWordAndCorrectsItFirst.
TEST(TypingTaps, LettersBuildOneComposingWordWithoutRecognition) {
    TypingFixture f;
    f.startSession("", 0);
    // Drops the calls recorded while the session started, so the exact lists and counts below
    // cover the taps alone.
    f.host.clear();
    type(f, "helo");
    EXPECT_EQ(hostText(f), "Helo");
    EXPECT_EQ(f.host.cursor(), 4);
    EXPECT_EQ(f.host.editorState.composingStart, 0);
    EXPECT_EQ(f.host.editorState.composingEnd, 4);
    EXPECT_TRUE(f.integrator.requests().empty());
    // The sentence start shifts the first letter only.
    EXPECT_EQ(f.host.callsNamed("onCaseChanged"), std::vector<std::string>{"onCaseChanged(false)"});
    EXPECT_EQ(count(f.host, "onBeginBatchEdit"), 4);
    ASSERT_EQ(f.controller->getTextBlocks().size(), 1u);
    EXPECT_EQ(blockAt(f, 0)->getRequest().getPoints(true).size(), 4u);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingTaps, KeyStringsAreMappedBeforeTheyAreTyped) {
    TypingFixture f;
    CGPoint q = f.integrator.getKeyboard()->getPointForChar("q", kVNKeyboardIDQWERTY);
    f.startSession("", 0);
    // No character: the nearest key of the page.
    f.event([&] {
        // The string is empty and the point is exactly that of q, so the letter can come only from
        // the position. It arrives as Q because an empty field starts a sentence.
        f.controller->sendPoint(static_cast<float>(q.x), static_cast<float>(q.y), 1, 0,
                                VNUnicodeString());
    });
    EXPECT_EQ(hostText(f), "Q");
    // A combining mark on its dotted circle types the mark alone.
    type(f, "\u25CC\u0301");
    // Two code points went in, U+25CC and U+0301, and only the second reached the field, where it
    // joins the Q before it.
    EXPECT_EQ(hostText(f), "Q\u0301");
    // Shift only ever changes letters of the letter pages.
    f.event([&] { f.controller->shiftPressed("test", true); });
    type(f, "a");
    EXPECT_EQ(hostText(f), "Q\u0301A");
    EXPECT_TRUE(f.consistent());
}

// The cursor stands between He and llo, so x lands at index 2 and the cursor moves to 3. The
// composing range runs from 0 to 6, the five old letters and the new one, and stops before the
// space.
TEST(TypingTaps, ATapInsideAWordEditsItAndKeepsTheWholeWordComposing) {
    TypingFixture f;
    f.startSession("Hello there", 2);
    f.host.clear();
    type(f, "x");
    EXPECT_EQ(hostText(f), "Hexllo there");
    EXPECT_EQ(f.host.cursor(), 3);
    EXPECT_EQ(f.host.editorState.composingStart, 0);
    EXPECT_EQ(f.host.editorState.composingEnd, 6);
    EXPECT_TRUE(blockAt(f, 0)->getIsUserEditedText());
    EXPECT_TRUE(f.consistent());
}

TEST(TypingTaps, WithoutAutoCorrectionEveryCharacterIsCommitted) {
    TypingFixture f;
    f.controller->setCorrectionMode(VNCorrectionMode_NO_AUTOCORRECTION);
    f.startSession("", 0);
    type(f, "hey");
    EXPECT_EQ(hostText(f), "Hey");
    // Start and end both at the cursor mean that no text is composing. The last composing call
    // therefore carries just y, as h and e were already committed by then.
    EXPECT_EQ(f.host.editorState.composingStart, 3);
    EXPECT_EQ(f.host.editorState.composingEnd, 3);
    EXPECT_EQ(f.host.callsNamed("onSetComposingText").back(), "onSetComposingText(\"y\")");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingTaps, AnAccurateLongPressMarksTheBlock) {
    TypingFixture f;
    f.startSession("", 0);
    // The long press comes before the letter and is used up by it: the block takes the mark and
    // the type falls back to NONE, so it does not carry over to a later tap.
    f.controller->longPress(VNLongPressType_ACCURATE, 3, 4);
    type(f, "a");
    EXPECT_TRUE(blockAt(f, 0)->getIsAccuratelyTyped());
    EXPECT_EQ(f.controller->getLastLongPressType(), VNLongPressType_NONE);
}

struct SymbolCase {
    const char* name;
    const char* word;
    const char* symbol;
    VNKeyboardID keyboard;
    const char* host;
    // 1 means that the symbol and the t after it joined the word; 3 means that the word, the
    // symbol and the t have a block each.
    size_t blocks;
};

class SymbolTaps : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(SymbolTaps, JoinTheWordOrStartABlock) {
    const SymbolCase& c = GetParam();
    TypingFixture f;
    f.startSession("", 0);
    type(f, c.word);
    type(f, c.symbol, c.keyboard);
    type(f, "t");
    EXPECT_EQ(hostText(f), c.host);
    EXPECT_EQ(f.controller->getTextBlocks().size(), c.blocks);
    EXPECT_TRUE(f.consistent());
}

INSTANTIATE_TEST_SUITE_P(Cases, SymbolTaps,
                         ::testing::Values(SymbolCase{"apostrophe", "don", "'", kNumbers, "Don't",
                                                      1},
                                           SymbolCase{"hyphen", "e", "-", kNumbers, "E-t", 1},
                                           SymbolCase{"digit", "b", "3", kNumbers, "B3t", 1},
                                           // In an address every symbol belongs to the token.
                                           SymbolCase{"address", "a@b", ".", kNumbers, "A@b.t", 1},
                                           SymbolCase{"web", "www", "?", kSymbols, "Www?t", 1},
                                           SymbolCase{"hash", "a", "#", kSymbols, "A#t", 1},
                                           SymbolCase{"parenthesis", "a", "(", kSymbols, "A(t", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TypingTaps, PunctuationClosesTheWordAndCorrectsItFirst) {
    TypingFixture f;
    useEnglishPunctuationRules(f);
    // The candidates are lower case, yet the field ends up with Hello: the correction takes over
    // the capital of the typed Helo.
    script(f, "helo", {"hello", "help"});
    f.startSession("", 0);
    type(f, "helo");
    // The mark ends the word, and the rules add a space behind the mark. Hello, the stop and the
    // space make 5 + 1 + 1, which is the cursor position 7.
    type(f, ".", kNumbers);
    EXPECT_EQ(hostText(f), "Hello. ");
    EXPECT_EQ(f.host.cursor(), 7);
    ASSERT_EQ(f.integrator.requests().size(), 2u); // the word, then the mark's candidates
    EXPECT_EQ(f.integrator.requests()[0].text, VNUnicodeString("Helo"));
    EXPECT_TRUE(blockAt(f, 1)->getIsPunctuationInside());
    EXPECT_TRUE(f.consistent());
    // The sentence ended: the next letter is a capital.
    EXPECT_TRUE(f.controller->isShifted());
    type(f, "so");
    EXPECT_EQ(hostText(f), "Hello. So");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingTaps, PunctuationAfterASpaceTakesItsPlace) {
    TypingFixture f;
    useEnglishPunctuationRules(f);
    // The existing space is at index 5 and the cursor behind it at 6. The comma takes index 5 and
    // the space moves to 6, so the text grows by one character and the cursor ends at 7.
    f.startSession("Hello ", 6);
    type(f, ",", kNumbers);
    EXPECT_EQ(hostText(f), "Hello, ");
    EXPECT_EQ(f.host.cursor(), 7);
    EXPECT_TRUE(f.consistent());
    type(f, "you");
    EXPECT_EQ(hostText(f), "Hello, you");
    EXPECT_TRUE(f.consistent());
}

// Same text, cursor and key as in PunctuationAfterASpaceTakesItsPlace, but with the English rules
// left out. The comma then stays behind the space, so moving the space is the work of the rules.
TEST(TypingTaps, WithoutAGrammarASymbolIsTypedAsItIs) {
    TypingFixture f;
    f.startSession("Hello ", 6);
    type(f, ",", kNumbers);
    EXPECT_EQ(hostText(f), "Hello ,");
    EXPECT_TRUE(blockAt(f, 1)->getIsPunctuationInside());
    EXPECT_TRUE(f.consistent());
}

TEST(TypingTaps, ASymbolBeforeAWordsSpaceGoesBetweenThem) {
    TypingFixture f;
    // The cursor is at the end of Hello with the space to its right. The symbol attaches to the
    // word on its left and adds no space, since one already follows.
    f.startSession("Hello world", 5);
    type(f, "#", kSymbols);
    EXPECT_EQ(hostText(f), "Hello# world");
    EXPECT_EQ(f.host.cursor(), 6);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingTaps, AnEmojiIsFollowedByASpace) {
    TypingFixture f;
    f.startSession("", 0);
    type(f, "hi");
    type(f, "😊", kEmoji);
    EXPECT_EQ(hostText(f), "Hi😊 ");
    // The cursor counts UTF-16 units, and this emoji takes two: 2 for Hi, 2 for the emoji and 1
    // for the space give 5.
    EXPECT_EQ(f.host.cursor(), 5);
    EXPECT_TRUE(blockAt(f, 1)->getIsEmojiTextBlock());
    EXPECT_TRUE(f.consistent());
    // After a symbol run with its space, that space moves behind the emoji.
    type(f, "(", kSymbols);
    space(f);
    ASSERT_EQ(hostText(f), "Hi😊 ( ");
    ASSERT_TRUE(blockAt(f, 2)->getIsSymbolsTextBlock());
    type(f, "🔥", kEmoji);
    EXPECT_EQ(hostText(f), "Hi😊 (🔥 ");
    EXPECT_TRUE(f.consistent());
    // Inside a word the emoji goes at the cursor, between the two halves.
    f.startSession("abcd", 2);
    type(f, "😊", kEmoji);
    EXPECT_EQ(hostText(f), "ab😊 cd");
    EXPECT_EQ(f.host.cursor(), 5);
    EXPECT_TRUE(f.consistent());
}

struct CaseRule {
    const char* name;
    VNCapitalizationMode mode;
    const char* text;
    bool shifted;
};

class CaseRules : public ::testing::TestWithParam<CaseRule> {};

TEST_P(CaseRules, DecideTheNextLetter) {
    const CaseRule& c = GetParam();
    TypingFixture f;
    // The mode has to be in place before the session starts, because the shift is read straight
    // after the start without a key being typed.
    f.controller->setCapitalizationMode(c.mode);
    VNUnicodeString text(c.text);
    f.startSession(text, static_cast<int>(text.length()));
    EXPECT_EQ(f.controller->isShifted(), c.shifted);
}

// In the sentence mode a full stop is not enough: "Hi." gives false and turns true once a space
// follows, while a line break counts by itself. In the word mode a comma is enough without a
// space.
INSTANTIATE_TEST_SUITE_P(
    Modes, CaseRules,
    ::testing::Values(
        CaseRule{"emptyField", VNCapitalizationMode_SENTENCES, "", true},
        CaseRule{"afterFullStopAndSpace", VNCapitalizationMode_SENTENCES, "Hi. ", true},
        CaseRule{"afterFullStopNoSpace", VNCapitalizationMode_SENTENCES, "Hi.", false},
        CaseRule{"afterLineBreak", VNCapitalizationMode_SENTENCES, "Hi\n", true},
        CaseRule{"afterAWord", VNCapitalizationMode_SENTENCES, "Hi ", false},
        CaseRule{"everyWord", VNCapitalizationMode_WORDS, "Hi ", true},
        CaseRule{"everyWordAlsoAfterPunctuation", VNCapitalizationMode_WORDS, "Hi,", true},
        CaseRule{"allCapitals", VNCapitalizationMode_ALL_CHARACTERS, "Hi th", true},
        CaseRule{"none", VNCapitalizationMode_NONE, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypingTaps, ALanguageWithoutCapitalsNeverShiftsButShiftStillToggles) {
    TypingFixture f;
    // Set before the session starts, since the empty field would otherwise shift the first letter.
    f.languageData.usesCaps = false;
    f.startSession("", 0);
    EXPECT_FALSE(f.controller->isShifted());
    type(f, "a");
    EXPECT_EQ(hostText(f), "a");
    f.host.clear();
    f.event([&] { f.controller->shiftPressed("test", true); });
    EXPECT_TRUE(f.controller->isShifted());
    EXPECT_EQ(f.host.callsNamed("onCaseChanged"), std::vector<std::string>{"onCaseChanged(true)"});
}

TEST(TypingTaps, TheSpaceBarStateIsSentOnlyWhenItChanges) {
    TypingFixture f;
    script(f, "hello", {"hello"});
    f.startSession("", 0);
    type(f, "hello");
    f.host.clear();
    space(f);
    // After a word and its space the space bar offers punctuation.
    EXPECT_EQ(f.host.messages().back().first, VNMessageType_SPACEBAR_STATE_PUNCTUATION);
    f.host.clear();
    // The state is still punctuation, so sending it again gives no message. The next letter
    // changes it, and CLEAR goes out.
    f.controller->sendSpacebarState(false);
    EXPECT_TRUE(f.host.messages().empty());
    type(f, "a");
    EXPECT_EQ(f.host.messages().back().first, VNMessageType_SPACEBAR_STATE_CLEAR);
}

TEST(TypingTaps, SpokenFeedbackNamesMarksAndDeletions) {
    TypingFixture f;
    f.controller->setVoiceFeedback(true);
    f.startSession("Hi", 2);
    f.host.clear();
    type(f, ";", kNumbers);
    EXPECT_EQ(f.host.callsNamed("onSpeak").back(), "onSpeak(\"semicolon\")");
    backspaceKey(f);
    EXPECT_EQ(f.host.callsNamed("onSpeak").back(), "onSpeak(\"deleted semicolon\")");
    // Only with auto-correction on.
    f.controller->setCorrectionMode(VNCorrectionMode_NO_AUTOCORRECTION);
    // Forgets what was spoken above, so an empty list can only mean that the exclamation mark was
    // not announced.
    f.host.clear();
    type(f, "!", kNumbers);
    EXPECT_TRUE(f.host.callsNamed("onSpeak").empty());
}

} // namespace
