// The delete gestures and the backspace key.

#include <gtest/gtest.h>

#include "TypingFixture.h"
#include "TypingGestures.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"

namespace {

using namespace vantle::test;
using namespace vantle::test::gestures;

// Text typed at the start of an empty field gets a capital, hence "Hello" from "hello". The key
// takes back just the space, so the cursor goes from 6 to 5 and the word can still be extended.
TEST(TypingDeletion, TheBackspaceKeyAfterASpaceRemovesOnlyTheSpace) {
    TypingFixture f;
    script(f, "hello", {"hello"});
    f.startSession("", 0);
    type(f, "hello");
    space(f);
    backspaceKey(f);
    EXPECT_EQ(hostText(f), "Hello");
    EXPECT_EQ(f.host.cursor(), 5);
    // The word is composing again, and the next tap continues it.
    EXPECT_EQ(f.host.editorState.composingStart, 0);
    EXPECT_EQ(f.host.editorState.composingEnd, 5);
    EXPECT_TRUE(f.consistent());
    type(f, "s");
    EXPECT_EQ(hostText(f), "Hellos");
    // A single block shows that the tap went into the old word and that no empty block stayed
    // behind from the space.
    EXPECT_EQ(f.controller->getTextBlocks().size(), 1u);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, ASwipeLeftAfterAWordDeletesTheWord) {
    TypingFixture f;
    script(f, "there", {"there"});
    f.startSession("Hi ", 3);
    type(f, "there");
    space(f);
    ASSERT_EQ(hostText(f), "Hi there ");
    // The record is emptied here so that front() below finds the first call made by the swipe, not
    // one left from typing.
    f.host.clear();
    swipeLeft(f);
    EXPECT_EQ(hostText(f), "Hi ");
    EXPECT_EQ(f.host.cursor(), 3);
    EXPECT_TRUE(f.controller->testOnlyJustDeletedTB());
    // "Hi " takes positions 0 to 3 and "there " the next six, so the region 3 to 9 covers the word
    // together with its space.
    EXPECT_EQ(f.host.callsNamed("onSetComposingRegion").front(), "onSetComposingRegion(3,9)");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, ASwipeLeftInsideAWordDeletesOneGrapheme) {
    TypingFixture f;
    // The accent is a combining mark with a position of its own: c, a, f, e and the mark make 5,
    // so the cursor stands right behind the accented letter. One swipe has to take both units, 5
    // to 3, or a bare "e" or a stray mark would be left.
    f.startSession("cafe\u0301 x", 5);
    swipeLeft(f);
    EXPECT_EQ(hostText(f), "caf x");
    EXPECT_EQ(f.host.cursor(), 3);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, FastDeleteRemovesTheWholeWordAndKeepsItsBlock) {
    TypingFixture f;
    f.controller->setDeleteMode(VNDeleteMode_FAST);
    f.startSession("one two", 7);
    // The count is taken after the session starts, because the test relies on it staying the same
    // and not on how many blocks the text is parsed into.
    size_t blocks = f.controller->getTextBlocks().size();
    swipeLeft(f, 2);
    EXPECT_EQ(hostText(f), "one ");
    EXPECT_EQ(f.host.cursor(), 4);
    EXPECT_EQ(f.controller->getTextBlocks().size(), blocks);
    // The emptied block stays as the place of the cursor, so the next letter has a block to go
    // into: "two" shrinks to length 0 and the host cursor goes from 7 to 4.
    EXPECT_EQ(f.controller->getTextBlockCursor()->getCurrentTextBlock()->getLength(), 0);
    EXPECT_TRUE(f.consistent());
    // The backspace key still deletes one character.
    f.startSession("one two", 7);
    // Nothing has set the mode back since FAST was chosen, so this press runs with it and must
    // still take just the "o".
    backspaceKey(f);
    EXPECT_EQ(hostText(f), "one tw");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, WithNothingBeforeTheCursorTheHostDeletesForItself) {
    TypingFixture f;
    f.startSession("", 0);
    f.host.clear();
    swipeLeft(f);
    // The whole list is compared, so an extra message, such as an error report, fails the test as
    // well as a missing one.
    EXPECT_EQ(f.host.messages(), (SimulatedHost::Messages{{VNMessageType_BACKSPACE, ""}}));
    ASSERT_EQ(f.controller->getTextBlocks().size(), 1u);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, TheLastGraphemeOfAWordTakesItsSpaceAlong) {
    TypingFixture f;
    // The cursor stands between "a" and the space. Removing "a" alone would leave " b" with a
    // space that belongs to no word, so both go and the cursor lands at 0.
    f.startSession("a b", 1);
    swipeLeft(f);
    EXPECT_EQ(hostText(f), "b");
    EXPECT_EQ(f.host.cursor(), 0);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, ADeletedWordShownWithAnotherCandidateIsRemembered) {
    TypingFixture f;
    script(f, "teh", {"the", "ten"});
    // Without this the first word of the field would be capitalized, and the lower-case
    // comparisons below would fail.
    f.controller->setCapitalizationMode(VNCapitalizationMode_NONE);
    f.startSession("", 0);
    type(f, "teh");
    space(f);
    swipeLeft(f);
    // The word was shown as "the", the first candidate for "teh". The typed text is read from
    // getLastDeletedWord and the shown one from getLastDeletedWordEntered, so keep the two in this
    // order when changing either.
    EXPECT_EQ(f.controller->getLastDeletedWord().utf8String(), "teh");
    EXPECT_EQ(f.controller->getLastDeletedWordEntered().utf8String(), "the");
    // A word shown as typed leaves the record as it was.
    script(f, "ok", {"ok"});
    type(f, "ok");
    space(f);
    swipeLeft(f);
    EXPECT_EQ(f.controller->getLastDeletedWord().utf8String(), "");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, WithoutAutoCorrectionASwipeLeftTakesTheBackAndForthPath) {
    TypingFixture f;
    f.controller->setCorrectionMode(VNCorrectionMode_NO_AUTOCORRECTION);
    // The cursor stands behind the space. The first swipe takes just that space and the second one
    // the "d", whereas with normal correction a swipe behind a typed word and its space takes the
    // whole word.
    f.startSession("word ", 5);
    swipeLeft(f);
    EXPECT_EQ(hostText(f), "word");
    swipeLeft(f);
    EXPECT_EQ(hostText(f), "wor");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, ATapReplacesASelection) {
    TypingFixture f;
    f.startSession("one two three", 13);
    // Positions 4 to 8 hold "two " with its space. The tap puts "x" in their place, so it touches
    // "three" and the cursor ends at 4 + 1 = 5.
    f.userSelects(4, 8);
    type(f, "x");
    EXPECT_EQ(hostText(f), "one xthree");
    EXPECT_EQ(f.host.cursor(), 5);
    EXPECT_TRUE(f.consistent());
    // A swipe left deletes the selection and nothing else.
    f.userSelects(0, 4);
    // Positions 0 to 4 hold "one ". With a selection the swipe removes just that range, not the
    // word or grapheme it would otherwise pick, and the cursor falls to the start of the range.
    swipeLeft(f);
    EXPECT_EQ(hostText(f), "xthree");
    EXPECT_EQ(f.host.cursor(), 0);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, NoGraphemeBeforeTheCursorIsReportedNotRaised) {
    TypingFixture f;
    f.startSession("ab", 0);
    f.host.clear();
    // At position 0 there is no grapheme to measure. The failure has to reach the host as one
    // DELETION_ERROR message and must not leave the controller as an exception; the text stays as
    // it was.
    EXPECT_NO_THROW(f.event([&] { f.controller->deleteCharacterAtCursor(); }));
    // ASSERT and not EXPECT, because the lines below index into the list and would read past its
    // end if it were empty.
    ASSERT_EQ(f.host.messages().size(), 1u);
    EXPECT_EQ(f.host.messages()[0].first, VNMessageType_DELETION_ERROR);
    EXPECT_TRUE(
        f.host.messages()[0].second.starts_with("Error in VNTypingController::deleteCharacterAt, "
                                                "pertaining to lengthOfPreviousGraphemeAt."));
    EXPECT_EQ(hostText(f), "ab");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, ACursorFoundInsideABlockDeletesACharacterThere) {
    TypingFixture f;
    f.startSession("one ab", 6);
    // The cursor lags behind at the start of the word the host cursor ends.
    f.controller->getTextBlockCursor()->set(blockAt(f, 1), 0);
    f.event([&] {
        f.controller->batchEditWithBlock("backspace", [&] { f.controller->backspace(1); });
    });
    // The "b" before the host cursor went, not the space before the block. The position the host
    // knows therefore decides, even though the block cursor was at offset 0.
    EXPECT_EQ(hostText(f), "one a");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, ABrokenCursorIsReportedAndRebuiltBeforeTheDeletion) {
    TypingFixture f;
    // The right index here is 5, behind the accent. Index 4, set below, falls between the "e" and
    // its mark. The second word is there to be searched for in the report.
    f.startSession("cafe\u0301 secret", 5);
    // Inside the accented letter: no grapheme boundary.
    f.controller->getTextBlockCursor()->setIndexInTextBlock(4);
    f.host.clear();
    swipeLeft(f);
    ASSERT_FALSE(f.host.messages().empty());
    // The report has to be the first message. The swipe then goes on from the rebuilt cursor and
    // removes the accented letter whole, giving "caf secret" and not a half-deleted letter.
    EXPECT_EQ(f.host.messages()[0].first, VNMessageType_ERROR);
    const std::string& report = f.host.messages()[0].second;
    EXPECT_TRUE(report.starts_with("VNConsistencyChecker:: Generated at swipeLeft(")) << report;
    // Typed text stays out of the report unless debug output is on.
    EXPECT_EQ(report.find("secret"), std::string::npos) << report;
    EXPECT_EQ(hostText(f), "caf secret");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingDeletion, QuotesAlternateAgainAfterADeletion) {
    TypingFixture f;
    useEnglishPunctuationRules(f);
    f.controller->setCapitalizationMode(VNCapitalizationMode_NONE);
    f.startSession("", 0);
    type(f, "a ");
    type(f, "\"", kNumbers);
    type(f, "b");
    type(f, "\"", kNumbers);
    // The rules treat the two marks differently: the opening quote sits tight against "b", while
    // the closing one gets a space behind it.
    ASSERT_EQ(hostText(f), "a \"b\" ");
    // The closing quote is deleted; the next quote closes again.
    swipeLeft(f);
    ASSERT_EQ(hostText(f), "a \"b ");
    // The deletion left one open quote in the text. Had the count of quotes not followed it, this
    // mark would be taken as an opening one and set apart from "b".
    type(f, "\"", kNumbers);
    EXPECT_EQ(hostText(f), "a \"b\" ");
    EXPECT_TRUE(f.consistent());
}

} // namespace
