// The space gesture: correction, keeping the typed word, splitting, and the
// block surgery that goes with spaces.

#include <gtest/gtest.h>

#include "TypingFixture.h"
#include "TypingGestures.h"
#include "VNException.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"

namespace {

using namespace vantle::test;
using namespace vantle::test::gestures;

// Turns the strings into plain UTF-8, so that a list can be compared with literals and gtest
// prints it readably when a check fails.
std::vector<std::string> utf8(const std::vector<VNUnicodeString>& list) {
    std::vector<std::string> out;
    for (const VNUnicodeString& s : list)
        out.push_back(s.utf8String());
    return out;
}

TEST(TypingSpace, CorrectsTheWordInTheCaseTypedAndKeepsItsCandidates) {
    TypingFixture f;
    script(f, "helo", {"hello", "help"});
    f.startSession("", 0);
    type(f, "helo");
    // The calls made by the four taps are dropped, so the lists checked below hold those of the
    // space gesture alone.
    f.host.clear();
    space(f);
    EXPECT_EQ(hostText(f), "Hello ");
    EXPECT_EQ(f.host.cursor(), 6);
    // The region went from the typed word to the corrected one.
    EXPECT_EQ(f.host.callsNamed("onSetComposingRegion").front(), "onSetComposingRegion(0,4)");
    // The corrected word and its space must arrive in a single call. The host then never shows
    // "Hello" without its space, or the old word with one.
    EXPECT_EQ(f.host.callsNamed("onSetComposingText"),
              std::vector<std::string>{"onSetComposingText(\"Hello \")"});
    ASSERT_EQ(f.integrator.requests().size(), 1u);
    // One point for each of the four letters tapped: the request carries where the taps fell, and
    // not just the word.
    EXPECT_EQ(f.integrator.requests()[0].points.size(), 4u);
    // The ended word keeps its candidates, the typed text first, for cycling.
    VNTextBlock* word = blockAt(f, 0);
    EXPECT_EQ(utf8(word->getSuggestions()), (std::vector<std::string>{"Helo", "hello", "help"}));
    // Index 0 is the typed "Helo", so 1 is "hello". The list keeps the candidate in lower case
    // although the host shows "Hello": the case of the typed word is applied when a candidate is
    // shown, not when it is stored.
    EXPECT_EQ(word->getSuggestionIndex(), 1);
    EXPECT_TRUE(word->getIsSpaceEnabled());
    EXPECT_EQ(f.controller->getTextBlockCursor()->getCurrentTextBlock()->getLength(), 0);
    EXPECT_TRUE(f.consistent());
}

// One row: what is typed into which kind of field, and the text the host should then show.
struct KeepCase {
    const char* name;
    const char* typed;
    VNTextFieldType fieldType;
    const char* host;
};

class KeepsTheTypedWord : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepsTheTypedWord, AndOnlyAddsASpace) {
    const KeepCase& c = GetParam();
    TypingFixture f;
    // This answer is given for words without a script of their own, so a correction that should
    // not happen shows up as "replaced " in the host.
    f.integrator.defaultAnswer = {"replaced"};
    f.controller->setTextFieldType(c.fieldType);
    f.controller->setCapitalizationMode(VNCapitalizationMode_NONE);
    f.startSession("", 0);
    type(f, c.typed, kNumbers);
    space(f);
    EXPECT_EQ(hostText(f), c.host);
    // Index 0 is the typed text. In the last row it equals the best candidate, so the host's text
    // alone could not tell whether the word was kept or replaced by itself; the index can.
    EXPECT_EQ(blockAt(f, 0)->getSuggestionIndex(), 0);
    EXPECT_TRUE(f.consistent());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepsTheTypedWord,
    ::testing::Values(KeepCase{"autoCorrectionOffByTheUser", "teh",
                               VNTextFieldType_AUTOCORRECTION_OFF_BY_USER, "teh "},
                      KeepCase{"apostrophe", "don't", VNTextFieldType_TEXT, "don't "},
                      KeepCase{"digits", "b2b", VNTextFieldType_TEXT, "b2b "},
                      KeepCase{"theBestCandidate", "replaced", VNTextFieldType_TEXT, "replaced "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypingSpace, ADeliberateSpaceInsideAWordSplitsIt) {
    TypingFixture f;
    script(f, "he", {"he", "hey"});
    // The cursor stands between "he" and "llo". A space with velocity 0 splits there, leaving four
    // blocks: "he", an empty one that holds the cursor, "llo" and "there".
    f.startSession("hello there", 2);
    f.host.clear();
    space(f, 0);
    EXPECT_EQ(hostText(f), "he llo there");
    EXPECT_EQ(f.host.cursor(), 3);
    ASSERT_EQ(f.controller->getTextBlocks().size(), 4u);
    EXPECT_EQ(blockAt(f, 0)->getText().utf8String(), "he");
    EXPECT_TRUE(blockAt(f, 0)->getIsSpaceEnabled());
    EXPECT_FALSE(blockAt(f, 0)->getSuggestions().empty()); // ready for cycling
    // The empty block between the halves lets the user type a new word there without touching
    // "llo".
    EXPECT_EQ(blockAt(f, 1)->getLength(), 0);
    EXPECT_EQ(blockAt(f, 2)->getText().utf8String(), "llo");
    EXPECT_TRUE(blockAt(f, 2)->getIsSpaceEnabled());
    EXPECT_TRUE(f.controller->testOnlyJustSplitWithSpace());
    // Just the space is sent. The text on either side is not written again, so the host keeps it
    // as it was.
    EXPECT_EQ(f.host.callsNamed("onSetComposingText"),
              std::vector<std::string>{"onSetComposingText(\" \")"});
    EXPECT_TRUE(f.consistent());
}

TEST(TypingSpace, AFlingInsideAWordCorrectsTheWholeWord) {
    TypingFixture f;
    script(f, "helo", {"hello"});
    f.startSession("helo", 2);
    // The cursor is inside the word as in the test above, but velocity 1 makes the gesture mean
    // the whole word: "helo" is corrected as one and the cursor jumps from 2 to its end, 6.
    space(f, 1);
    EXPECT_EQ(hostText(f), "hello ");
    EXPECT_EQ(f.host.cursor(), 6);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingSpace, AWordCorrectedBeforeOnlyGetsItsSpace) {
    TypingFixture f;
    script(f, "helo", {"hello"});
    f.startSession("", 0);
    type(f, "helo");
    space(f);
    backspaceKey(f);
    ASSERT_EQ(hostText(f), "Hello");
    space(f);
    EXPECT_EQ(hostText(f), "Hello ");
    // Still the one request from the first space. The word remembers that it was corrected, so the
    // second space neither asks again nor changes a word the user may have accepted.
    EXPECT_EQ(f.integrator.requests().size(), 1u);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingSpace, WithoutAutoCorrectionOnlyASpaceIsTyped) {
    TypingFixture f;
    script(f, "helo", {"hello"});
    f.controller->setCorrectionMode(VNCorrectionMode_NO_AUTOCORRECTION);
    f.startSession("", 0);
    type(f, "helo");
    space(f);
    EXPECT_EQ(hostText(f), "Helo ");
    EXPECT_EQ(f.host.cursor(), 5);
    // Inside a word it splits, whatever the velocity.
    f.userMovesCursor(2);
    // With correction on, velocity 1 would correct the whole word; here it splits "Helo" at 2 into
    // "He" and "lo".
    space(f, 1);
    EXPECT_EQ(hostText(f), "He lo ");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingSpace, ASpaceOnAnEmptyBlockTypesPunctuation) {
    TypingFixture f;
    useEnglishPunctuationRules(f);
    script(f, "hi", {"hi"});
    f.startSession("", 0);
    type(f, "hi");
    space(f);
    // The first space ends the word and leaves the cursor in an empty block. The second finds that
    // block empty and types a mark instead, which goes before the existing space: "Hi " becomes
    // "Hi. ", with the cursor at 4.
    space(f);
    // The first mark of the language, through the punctuation rules.
    EXPECT_EQ(hostText(f), "Hi. ");
    EXPECT_EQ(f.host.cursor(), 4);
    EXPECT_TRUE(f.consistent());
    // In an empty field the mark is typed as it is.
    f.startSession("", 0);
    space(f);
    // There is no word for the mark to attach to, so no space is added behind it.
    EXPECT_EQ(hostText(f), ".");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingSpace, AfterAGluedMarkTheSpaceGoesBehindIt) {
    TypingFixture f;
    f.startSession("Hi,", 3);
    f.host.clear();
    space(f);
    EXPECT_EQ(hostText(f), "Hi, ");
    EXPECT_EQ(f.host.cursor(), 4);
    // The comma ends the text without a space, and the gesture only supplies it. Neither "Hi" nor
    // the mark is sent for correction.
    EXPECT_EQ(f.integrator.requests().size(), 0u);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingSpace, OnTheNumbersPageASpaceAfterPunctuationAsksForTheLetters) {
    TypingFixture f;
    f.startSession("Hi, ", 4);
    showPage(f, kNumbers);
    f.host.clear();
    space(f);
    // front() makes the request for layout 1 the first layout change after the gesture; whatever
    // follows it is left open.
    EXPECT_EQ(f.host.callsNamed("onChangeKeyboardLayout").front(), "onChangeKeyboardLayout(1)");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingSpace, SettingASpaceFlagThatIsAlreadySetSendsNothing) {
    TypingFixture f;
    f.startSession("Hi ", 3);
    f.host.clear();
    f.controller->batchEditWithBlock("space flag", [&] {
        // The call is made inside a batch, as an edit of the model would be. The result 0 and the
        // two empty lists below show that repeating the flag leaves the host's composing text and
        // region alone.
        EXPECT_EQ(f.controller->setSpaceFlagOnTextBlock(blockAt(f, 0), true), 0);
    });
    EXPECT_TRUE(f.host.callsNamed("onSetComposingText").empty());
    EXPECT_TRUE(f.host.callsNamed("onSetComposingRegion").empty());
}

TEST(TypingSpace, ATwoWordCandidateBecomesTwoBlocksWhenEdited) {
    TypingFixture f;
    script(f, "ab", {"of the"});
    f.startSession("", 0);
    type(f, "ab");
    space(f);
    ASSERT_EQ(hostText(f), "Of the ");
    // A candidate with a space inside is held as one block at first, because it has to be cycled
    // and replaced as a unit. It falls apart only when an edit goes into it.
    ASSERT_TRUE(blockAt(f, 0)->isSplitWithSpace());
    f.userMovesCursor(1);
    // The cursor is at 1 in "Of the". The block is split first and the "x" then goes into the
    // first half alone, giving "Oxf" and "the".
    type(f, "x");
    EXPECT_EQ(hostText(f), "Oxf the ");
    EXPECT_EQ(blockAt(f, 0)->getText().utf8String(), "Oxf");
    EXPECT_EQ(blockAt(f, 1)->getText().utf8String(), "the");
    // Both halves remember the block they came from.
    ASSERT_TRUE(blockAt(f, 1)->getMemo());
    EXPECT_EQ(blockAt(f, 1)->getMemo()->preSplitBlock->getText().utf8String(), "Of the");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingSpace, SplittingBeyondTheTextIsRefused) {
    TypingFixture f;
    f.startSession("ab", 2);
    VNTextBlock* block = blockAt(f, 0);
    // Standard output is held back while the call throws. GetCapturedStdout has to run afterwards
    // to release it, and it does so even on failure, since EXPECT_THROW does not leave the test.
    testing::internal::CaptureStdout();
    EXPECT_THROW(f.controller->splitTextBlockWithSpace(block, 5, 0), Vantle::PlainException);
    testing::internal::GetCapturedStdout();
    // Offset 5 lies beyond the two characters of "ab". The count is still 1, so the refusal came
    // before a second block was added.
    EXPECT_EQ(f.controller->getTextBlocks().size(), 1u);
}

// One block for setBlocks. The space is a flag and not part of the text, so "John" with space set
// reads "John " in the host.
struct BlockPlan {
    const char* text;
    bool space;
    bool punctuation;
};

// Puts blocks into the model that the parser would never make (a word and
// an "'s" mark apart, two words without a space), with the host holding
// their text and the cursor in block `at` at `offset`.
void setBlocks(TypingFixture& f, std::vector<BlockPlan> plan, int at, int offset) {
    f.startSession("", 0);
    VNTextBlockCursor* cursor = f.controller->getTextBlockCursor();
    // A reference, so pushing into it changes the controller's own list. The session started above
    // must have left one block in it, which front() reuses as the first; the others are allocated
    // here and not deleted here.
    std::vector<VNTextBlock*>& blocks = cursor->getTextBlocks();
    VNUnicodeString text;
    int position = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
        VNTextBlock* block = i == 0 ? blocks.front() : new VNTextBlock();
        if (i > 0) blocks.push_back(block);
        block->setTextEntered(plan[i].text);
        if (plan[i].punctuation) {
            block->setCorrectedText(plan[i].text);
            block->setIsPunctuationInside(true);
        }
        block->setIsSpaceEnabled(plan[i].space);
        // Has to run before the text is extended, while its length is still the start of this
        // block. For "John", "'s", "x" with at 2 and offset 0 the position is 4 + 2 + 0 = 6.
        if (static_cast<int>(i) == at) position = static_cast<int>(text.length()) + offset;
        text += VNUnicodeString(plan[i].text) + (plan[i].space ? " " : "");
    }
    // The cursor is kept in three places: block and offset, the controller's position, and the
    // host's position. They must be set to the same spot, or the test starts from a state that is
    // already inconsistent.
    cursor->set(blocks[static_cast<size_t>(at)], offset);
    f.controller->setUserCursor(position, "test");
    f.host.reset(text, position);
}

TEST(TypingSpace, AWordMergesWithAFollowingApostropheS) {
    TypingFixture f;
    setBlocks(f, {{"John", false, false}, {"'s", true, true}}, 0, 4);
    f.controller->apostropheSmergeCheck();
    ASSERT_EQ(f.controller->getTextBlocks().size(), 1u);
    EXPECT_EQ(blockAt(f, 0)->getText().utf8String(), "John's");
    // The space belonged to the "'s" block, which is gone after the merge, so it has to pass to
    // the word. The cursor keeps its index 4, now inside "John's".
    EXPECT_TRUE(blockAt(f, 0)->getIsSpaceEnabled());
    EXPECT_EQ(f.controller->getTextBlockCursor()->getIndexInTextBlock(), 4);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingSpace, MergingBehindApostropheSNeverDropsTheTextAfterIt) {
    TypingFixture f;
    // Here the cursor is in the block behind the mark, so the merge happens before it. That last
    // block holds "x" and must survive as text.
    setBlocks(f, {{"John", false, false}, {"'s", false, true}, {"x", false, false}}, 2, 0);
    f.controller->apostropheSmergeCheck();
    EXPECT_EQ(f.controller->getTextFromTextBlocks().utf8String(), "John'sx");
    EXPECT_EQ(blockAt(f, 0)->getText().utf8String(), "John's");
    EXPECT_TRUE(f.consistent());
    // An empty block there goes, and its space passes to the merged word.
    setBlocks(f, {{"John", false, false}, {"'s", false, true}, {"", true, false}}, 2, 0);
    f.controller->apostropheSmergeCheck();
    ASSERT_EQ(f.controller->getTextFromTextBlocks().utf8String(), "John's ");
    EXPECT_TRUE(blockAt(f, 0)->getIsSpaceEnabled());
    EXPECT_TRUE(f.consistent());
}

TEST(TypingSpace, MergeJoinsTwoWordsAndKeepsTheSecondsSpace) {
    TypingFixture f;
    setBlocks(f, {{"ab", false, false}, {"cd", true, false}}, 0, 2);
    EXPECT_TRUE(f.controller->mergeTextBlocksCheck());
    ASSERT_EQ(f.controller->getTextBlocks().size(), 1u);
    EXPECT_EQ(blockAt(f, 0)->getText().utf8String(), "abcd");
    EXPECT_TRUE(blockAt(f, 0)->getIsSpaceEnabled());
    EXPECT_EQ(f.controller->getTextBlockCursor()->getIndexInTextBlock(), 2);
    // A block with its space, or one before punctuation, is never merged.
    EXPECT_FALSE(f.controller->mergeTextBlocksCheck());
    setBlocks(f, {{"ab", false, false}, {",", false, true}}, 0, 2);
    EXPECT_FALSE(f.controller->mergeTextBlocksCheck());
    EXPECT_TRUE(f.consistent());
}

TEST(TypingSpace, ACursorComingToRestJoinsAWordLeftInTwoPieces) {
    TypingFixture f;
    setBlocks(f, {{"ab", false, false}, {"cd", true, false}, {"ef", true, false}}, 2, 2);
    // No key is pressed: moving the cursor from "ef" into "ab" is enough to trigger the merge. The
    // text stays "abcd ef " throughout; just the blocks change, and the cursor keeps its index 1.
    f.userMovesCursor(1);
    ASSERT_EQ(f.controller->getTextBlocks().size(), 2u);
    EXPECT_EQ(blockAt(f, 0)->getText().utf8String(), "abcd");
    EXPECT_EQ(f.controller->getTextBlockCursor()->getIndexInTextBlock(), 1);
    EXPECT_EQ(f.controller->getTextFromTextBlocks().utf8String(), "abcd ef ");
    EXPECT_TRUE(f.consistent());
}

} // namespace
