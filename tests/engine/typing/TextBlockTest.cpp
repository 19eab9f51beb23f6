/*
 * Checks a single text block apart from cursor and controller. Its text as typed and the
 * candidates are joined into one list, and an index into that list decides which entry is shown
 * and read back. The points of the taps have to stay in step with the letters, so adding and
 * deleting characters is checked on both. Further tests cover derived flags, the memo that ties
 * the halves of a split block to the whole, and the debug strings.
 */
#include "VNTextBlock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Strings = std::vector<VNUnicodeString>;

Strings strings(std::initializer_list<const char*> list) {
    Strings out;
    for (const char* s : list)
        out.emplace_back(s);
    return out;
}

std::unique_ptr<VNTextBlock> typed(const char* text, int suggestionIndex = 0) {
    auto block = std::make_unique<VNTextBlock>();
    block->setTextEntered(text);
    block->setSuggestionIndex(suggestionIndex);
    return block;
}

struct SuggestionsCase {
    const char* name;
    const char* entered;
    int startIndex;
    bool userEdited;
    Strings list;
    Strings expected;
    int expectedIndex;
    bool exactEntry;
};

class SetSuggestions : public ::testing::TestWithParam<SuggestionsCase> {};

// The typed text goes in front of the candidates unless the first one already stands for it: "teh"
// with {the, ten} becomes {teh, the, ten} at index 1, which shows "the". After an edit by the user
// the index is 0 and the typed text stays. "Hello" against "hello" adds no entry while "paris"
// against "Paris" does, though both count as exact. An empty list changes nothing, not even the
// index 2.
TEST_P(SetSuggestions, BuildsTheListAroundTheTypedText) {
    const SuggestionsCase& c = GetParam();
    auto block = typed(c.entered, c.startIndex);
    block->setIsUserEditedText(c.userEdited);
    block->setSuggestions(c.list);
    EXPECT_EQ(block->getSuggestions(), c.expected);
    EXPECT_EQ(block->getSuggestionIndex(), c.expectedIndex);
    EXPECT_EQ(block->getIsExactEntry(), c.exactEntry);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetSuggestions,
    ::testing::Values(
        SuggestionsCase{"capitalTypedLowerFirst", "Hello", 0, false, strings({"hello", "help"}),
                        strings({"hello", "help"}), 0, true},
        SuggestionsCase{"lowerTypedCapitalFirst", "paris", 0, false, strings({"Paris", "pairs"}),
                        strings({"paris", "Paris", "pairs"}), 1, true},
        SuggestionsCase{"differentWord", "teh", 0, false, strings({"the", "ten"}),
                        strings({"teh", "the", "ten"}), 1, false},
        SuggestionsCase{"sameWord", "the", 0, false, strings({"the", "then"}),
                        strings({"the", "then"}), 0, true},
        SuggestionsCase{"userEditedShowsTyped", "teh", 0, true, strings({"the"}),
                        strings({"teh", "the"}), 0, false},
        SuggestionsCase{"emptyListKeepsBlock", "teh", 2, false, Strings{}, Strings{}, 2, false}),
    [](const auto& info) { return info.param.name; });

TEST(SetSuggestions, FullStopFirstTurnsTheBlockIntoPunctuation) {
    auto block = typed("");
    // The block holds no text, so a space takes the place of the typed word in front, and index 1
    // selects the full stop, which also becomes the typed text.
    block->setSuggestions(strings({".", ",", "?"}));
    EXPECT_EQ(block->getSuggestions(), strings({" ", ".", ",", "?"}));
    EXPECT_TRUE(block->getIsPunctuationInside());
    EXPECT_TRUE(block->getIsExactEntry());
    EXPECT_EQ(block->getTextEntered(), VNUnicodeString("."));
    EXPECT_EQ(block->getText(), VNUnicodeString("."));
    EXPECT_EQ(block->getSuggestionIndex(), 1);
}

struct CaseMatch {
    const char* entered;
    const char* word;
    const char* expected;
};

class MatchCase : public ::testing::TestWithParam<CaseMatch> {};

// A typed capital raises the character at the same place of the word, and a typed small letter
// lowers nothing: "paris" leaves "Paris" alone. An apostrophe in the word is stepped over, so the
// T of "DONT" reaches the t of "don't".
TEST_P(MatchCase, AppliesTheTypedCase) {
    const CaseMatch& c = GetParam();
    auto block = typed(c.entered);
    EXPECT_EQ(block->matchCase(c.word).utf8String(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatchCase,
    ::testing::Values(CaseMatch{"Teh", "the", "The"}, CaseMatch{"THE", "then", "THEn"},
                      CaseMatch{"paris", "Paris", "Paris"}, CaseMatch{"DONT", "don't", "DON'T"},
                      // The typed apostrophe uses up one position of the result.
                      CaseMatch{"DON'T", "dont", "DONt"}, CaseMatch{"E-MAIL", "email", "EmAIL"},
                      CaseMatch{"", "word", "word"}, CaseMatch{"ABC", "", ""},
                      // A letter whose capital is longer keeps its form, and the
                      // letters after it stay in place.
                      CaseMatch{"STRASSE", "straße", "STRAßE"}, CaseMatch{"ÉTÉ", "été", "ÉTÉ"},
                      CaseMatch{"Ab", "a😊b", "A😊b"},
                      // Characters of several units keep both texts in step.
                      CaseMatch{"🇫🇷xT", "🇫🇷xt", "🇫🇷xT"}, CaseMatch{"😊AB", "😊ab", "😊AB"},
                      CaseMatch{"E\u0301T", "e\u0301t", "E\u0301T"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TextBlock, PointsFollowTypedLettersOnly) {
    VNTextBlock block;
    block.addCharacter({10, 20}, "'", 0, nullptr);
    block.addCharacter({30, 40}, "s", 1, nullptr);
    EXPECT_EQ(block.getText(), VNUnicodeString("'s"));
    EXPECT_EQ(block.getRequest().getPoints(false).size(), 2u);
    // The apostrophe keeps a place in the list but not the point passed in, so entry 1 still
    // belongs to the s. getPoints(true) leaves such places out.
    EXPECT_EQ(block.getRequest().getPoints(false)[0], kVNNoPoint);
    ASSERT_EQ(block.getRequest().getPoints(true).size(), 1u);
    EXPECT_EQ(block.getRequest().getPoints(true)[0], (CGPoint{30, 40}));

    // Text that came without points never gains any.
    VNTextBlock parsed;
    parsed.setTextEntered("word");
    parsed.addCharacter({1, 1}, "s", 4, nullptr);
    EXPECT_EQ(parsed.getText(), VNUnicodeString("words"));
    EXPECT_EQ(parsed.getRequest().pointCount(), 0u);
}

// The edit flag lasts while a letter is left. A deletion takes the letter's point along with it,
// so two points become one once "é" is gone.
TEST(TextBlock, DeletingTheLastCharacterOfAnEditedBlockClearsTheEditFlag) {
    VNTextBlock block;
    block.addCharacter({1, 1}, "a", 0, nullptr);
    block.addCharacter({2, 2}, "é", 1, nullptr);
    block.setIsUserEditedText(true);
    EXPECT_EQ(block.deleteCharacter(1), VNUnicodeString("é"));
    EXPECT_TRUE(block.getIsUserEditedText());
    EXPECT_EQ(block.getRequest().pointCount(), 1u);
    EXPECT_EQ(block.deleteCharacter(0), VNUnicodeString("a"));
    EXPECT_FALSE(block.getIsUserEditedText());
    EXPECT_EQ(block.deleteCharacter(0), VNUnicodeString()); // nothing left: nothing happens
}

TEST(TextBlock, FlagsAndDerivedTests) {
    VNTextBlock block;
    block.setCorrectedText("?");
    EXPECT_TRUE(block.getIsPunctuationInside());
    EXPECT_TRUE(block.isEndSentence());

    VNTextBlock two;
    two.setCorrectedText("in the");
    EXPECT_TRUE(two.isSplitWithSpace());
    two.setCorrectedText(" ");
    EXPECT_FALSE(two.isSplitWithSpace());

    VNTextBlock caps;
    caps.setUserCapitalization(true);
    // Switching capitals off is a choice too: the block remembers that the user set them,
    // whichever way, until it is cleaned.
    caps.setUserCapitalization(false);
    EXPECT_TRUE(caps.getUserSetCapitalization());
    caps.cleanTextBlock();
    EXPECT_FALSE(caps.getUserSetCapitalization());

    auto word = typed("don't");
    EXPECT_TRUE(word->containsApostrophe());
    EXPECT_FALSE(word->containsNonAlphaCharacters());
    EXPECT_TRUE(typed("e-mail")->containsNonAlphaCharacters());

    VNTextBlock emoji;
    emoji.setTextEntered("😊😊");
    emoji.setIsEmojiTextBlock(true);
    EXPECT_TRUE(emoji.isSmileyTextBlock());
    EXPECT_FALSE(emoji.isVirgin());
    VNTextBlock space;
    space.setIsSpaceEnabled(true);
    // Empty text with a space still stands for one character of the host field, so such a block
    // must not pass for an unused one.
    EXPECT_FALSE(space.isVirgin());
    EXPECT_EQ(space.getLengthWithSpace(), 1);
}

TEST(TextBlock, TextToCorrectFallsBackToTheTypedText) {
    auto block = typed("teh");
    EXPECT_EQ(block->getTextToCorrect(), VNUnicodeString("teh"));
    block->setSuggestions(strings({"the"}));
    EXPECT_EQ(block->getTextToCorrect(), VNUnicodeString("the"));
    EXPECT_TRUE(block->changeSuggestedWordTo("teh"));
    EXPECT_EQ(block->getSuggestionIndex(), 0);
    EXPECT_FALSE(block->changeSuggestedWordTo("The"));
    // An index past the two entries falls back to the typed text instead of reading outside the
    // list.
    block->setSuggestionIndex(9);
    EXPECT_EQ(block->getTextToCorrect(), VNUnicodeString("teh"));
}

TEST(SplittageMemo, HalvesThatGoAwayLeaveTheMemo) {
    auto* whole = new VNTextBlock();
    whole->setTextEntered("inthe");
    auto first = std::make_unique<VNTextBlock>();
    auto second = std::make_unique<VNTextBlock>();
    // The test owns both halves and the memo merely points at them. A half that is destroyed has
    // to clear its pointer in the memo, or the memo would keep the address of freed memory.
    auto memo = std::make_shared<SplittageMemo>(whole, first.get(), second.get());
    first->setMemo(memo);
    second->setMemo(memo);
    first.reset();
    EXPECT_EQ(memo->firstHalf, nullptr);
    EXPECT_EQ(memo->secondHalf, second.get());
    second.reset();
    EXPECT_EQ(memo->secondHalf, nullptr);
    EXPECT_EQ(memo->preSplitBlock->getText(), VNUnicodeString("inthe"));
}

TEST(TextBlock, DisplayStringShowsFlagsAndCounts) {
    VNTextBlock block;
    block.addCharacter({1.5, 2}, "h", 0, nullptr);
    block.addCharacter({3, 4}, "i", 1, nullptr);
    block.setIsSpaceEnabled(true);
    EXPECT_EQ(block.displayString(2, true),
              "TextBlock 2: [Flags: s-----] [Text entered: <hi>] [Corrected text:<>] [Points: 2] "
              "gCount=2, codePointCount=2 1.5,2 3,4");
    // A line break set as typed text fills the corrected text as well, unlike the letters above.
    // It is written out as a backslash and an n, which keeps the block on one line of the dump.
    VNTextBlock line;
    line.setTextEntered("\n");
    EXPECT_EQ(
        line.getTextBlockInfo(0),
        "TextBlock 0: [Flags: ------] [Text entered: <\\n>] [Corrected text:<\\n>] [Points: 0] "
        "gCount=1, codePointCount=1\n");
}

} // namespace
