// The controller following the host field: cursor moves, selections, outside
// edits, echoes of its own edits, suggestion cycling and the grammar updater.

#include <gtest/gtest.h>

#include <fstream>
#include <json/reader.h>

#include "TypingFixture.h"
#include "TypingGestures.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"

namespace {

using vantle::test::SimulatedHost;
using vantle::test::TypingFixture;

TEST(HostText, CursorMovesPlaceTheCursorAndTheComposingRegion) {
    TypingFixture f;
    f.startSession("Hello big world", 0);
    struct Move {
        int position;
        // Region bounds are host positions with the end exclusive. Spaces stay outside: "Hello" is
        // 0 to 5, "big" 6 to 9 and "world" 10 to 15.
        int region[2];
        // Counted from the start of the block the cursor is in. At position 6, just after the
        // first space, the index is 0 although the region still covers "Hello", the word before;
        // at 8 the region is "big" and the index 8 - 6 = 2.
        int indexInBlock;
    } moves[] = {{3, {0, 5}, 3}, {5, {0, 5}, 5}, {6, {0, 5}, 0}, {8, {6, 9}, 2}, {15, {10, 15}, 5}};
    for (const Move& m : moves) {
        f.userMovesCursor(m.position);
        ASSERT_TRUE(f.consistent()) << m.position;
        EXPECT_EQ(f.controller->getComposingRegionStart(), m.region[0]) << m.position;
        EXPECT_EQ(f.controller->getComposingRegionEnd(), m.region[1]) << m.position;
        EXPECT_EQ(f.controller->getTextBlockCursor()->getIndexInTextBlock(), m.indexInBlock);
        EXPECT_TRUE(f.controller->isCursorMovedByUser());
    }
}

TEST(HostText, APositionPastTheTextStandsForItsEnd) {
    TypingFixture f(SimulatedHost::Echo::None);
    f.startSession("one two", 0);
    // The text is 7 long, so 40 is brought back to 7 for both the user cursor and the block
    // cursor. With Echo::None the report has to be made by hand.
    f.controller->cursorSelectionChanged(40, 40);
    EXPECT_EQ(f.controller->getUserCursorPos(), 7);
    EXPECT_EQ(f.controller->getTextBlockCursor()->hostPosition(), 7);
    EXPECT_NO_THROW(f.controller->testTBIntegrity());
}

TEST(HostText, EchoesOfTheControllersOwnPositionChangeNothing) {
    TypingFixture f;
    f.startSession("one two", 3);
    // Clears the calls that starting the session recorded, so whatever is in the log later comes
    // from the report below.
    f.host.clear();
    f.controller->cursorSelectionChanged(3, 3);
    // Nothing asked, nothing sent, no batch.
    EXPECT_TRUE(f.host.calls().empty());
}

TEST(HostText, ABrokenCursorIsReportedAndRepairedFromTheHost) {
    TypingFixture f;
    f.startSession("caf\u00e9 \U0001F60A", 3);
    // Index 99 lies far outside the four characters of the first word, which makes the block
    // cursor invalid without touching the text.
    f.controller->getTextBlockCursor()->setIndexInTextBlock(99);
    EXPECT_NE(f.controller->displayString(false, false)
                  .find("!!!!!!!!!! INVALID TEXT BLOCK CURSOR !!!!!!!!!!\n"),
              std::string::npos);
    f.host.clear();
    // Position 5 is just before the emoji: four letters and a space. Handling this move finds the
    // broken cursor, rebuilds from the host and sends exactly one message, of type 4.
    f.userMovesCursor(5);
    EXPECT_TRUE(f.consistent());
    ASSERT_EQ(f.host.messages().size(), 1u);
    EXPECT_EQ(f.host.messages()[0].first, 4);
    EXPECT_TRUE(f.host.messages()[0].second.starts_with("VNConsistencyChecker:: "));
}

TEST(HostText, OutsideEditsRebuildTheBlocks) {
    TypingFixture f;
    f.startSession("one two", 7);
    // Kept only to compare addresses. The edit below rebuilds the blocks, so this pointer must not
    // be followed afterwards.
    VNTextBlock* before = f.controller->getTextBlocks()[0];
    // Puts " and" in at position 3 and removes nothing, so "one two" becomes "one and two", 11
    // characters long.
    f.outsideEdit(3, 0, " and");
    EXPECT_TRUE(f.consistent());
    EXPECT_EQ(f.controller->getTextFromTextBlocks(), VNUnicodeString("one and two"));
    // The first word still reads "one", yet its block is a new object: a rebuild doesn't keep
    // blocks whose text is unchanged. Code that holds block pointers across an outside edit has to
    // drop them.
    EXPECT_NE(f.controller->getTextBlocks()[0], before);
    // An edit after the cursor that leaves the cursor in place is noticed too.
    f.userMovesCursor(0);
    f.outsideEdit(11, 0, "!");
    EXPECT_TRUE(f.consistent());
    EXPECT_EQ(f.controller->getTextFromTextBlocks(), VNUnicodeString("one and two!"));
}

TEST(HostText, ASelectionBecomesTheRegionTheNextEditReplaces) {
    TypingFixture f;
    f.startSession("keep this text", 0);
    // Positions 5 to 10 cover "this " with its space, so deleting the selection leaves "keep text"
    // with a single space.
    f.userSelects(5, 10);
    EXPECT_TRUE(f.consistent());
    EXPECT_TRUE(f.controller->hasPendingHostSelection());
    EXPECT_EQ(f.controller->getComposingRegionStart(), 5);
    EXPECT_EQ(f.controller->getComposingRegionEnd(), 10);
    // The edit that comes next deletes the selection first.
    f.event([&] {
        f.controller->batchEditWithBlock("edit", [&] {
            // Returns true because it found a pending selection and deleted it. The same call
            // further down returns false, since the selection is used up by then.
            EXPECT_TRUE(f.controller->selectedTextAndConsistencyCheck(false, true));
        });
    });
    EXPECT_EQ(f.host.text(), VNUnicodeString("keep text"));
    EXPECT_TRUE(f.consistent());
    EXPECT_FALSE(f.controller->selectedTextAndConsistencyCheck(false, true));
}

TEST(HostText, CyclingTheSuggestionsOfTheWordBeforeTheCursor) {
    TypingFixture f;
    // The typed word comes first when cycling, so the order is "teh", "the", "tea". Each swipe
    // down moves one place along and each swipe up one place back.
    f.integrator.script("teh", {"the", "tea"});
    f.startSession("I said teh ", 11);
    const char* expected[] = {"I said the ", "I said tea "};
    for (const char* text : expected) {
        f.event([&] { f.controller->swipeDown(1); });
        EXPECT_EQ(f.host.text(), VNUnicodeString(text));
        ASSERT_TRUE(f.consistent());
    }
    // Two swipes made a single request: the candidates stay with the block and are used again by
    // the second swipe.
    ASSERT_EQ(f.integrator.requests().size(), 1u);
    // The previous tokens are in text order, so the second one, "said", is the word right before
    // "teh".
    EXPECT_EQ(f.integrator.requests()[0].firstPreviousToken, VNUnicodeString("I"));
    EXPECT_EQ(f.integrator.requests()[0].secondPreviousToken, VNUnicodeString("said"));

    f.host.clear();
    f.event([&] { f.controller->swipeDown(1); });
    // A swipe past the last candidate changes no text and sends message type 1 with an empty body.
    // The end at the typed word answers the same way with type 2.
    EXPECT_EQ(f.host.messages(), (std::vector<std::pair<int, std::string>>{{1, ""}}));
    // Two steps back lead from "tea" over "the" to the typed "teh".
    for (int i = 0; i < 2; ++i)
        f.event([&] { f.controller->swipeUp(1); });
    EXPECT_EQ(f.host.text(), VNUnicodeString("I said teh "));
    f.host.clear();
    f.event([&] { f.controller->swipeUp(1); });
    EXPECT_EQ(f.host.messages(), (std::vector<std::pair<int, std::string>>{{2, ""}}));
    EXPECT_TRUE(f.consistent());
    // Coming back to the typed word clears the mark that the user picked a suggestion. Index 2 is
    // the block of the third word.
    EXPECT_FALSE(f.controller->getTextBlocks()[2]->getUserSelectedSuggestion());
}

TEST(HostText, CyclingInsideAWordKeepsItsCase) {
    TypingFixture f;
    f.integrator.script("Teh", {"the"});
    // The cursor is inside the word, after "T". The swipe still replaces the whole word and leaves
    // the cursor at its end, 3.
    f.startSession("Teh end", 1);
    f.event([&] { f.controller->swipeDown(1); });
    EXPECT_EQ(f.host.text(), VNUnicodeString("The end"));
    EXPECT_TRUE(f.consistent());
    EXPECT_EQ(f.host.cursor(), 3);
    EXPECT_TRUE(f.controller->getTextBlocks()[0]->getUserSelectedSuggestion());
    auto suggestions = f.host.callsNamed("onReceiveSuggestions");
    ASSERT_FALSE(suggestions.empty());
    // The candidate keeps its lower case in the list; the capital is applied only to the text that
    // is written. The numbers are the selected index, 1, and the list type, 0 for words.
    EXPECT_EQ(suggestions.back(), "onReceiveSuggestions([\"Teh\",\"the\"],1,0)");
}

TEST(HostText, CyclingPunctuation) {
    TypingFixture f;
    // The cursor is behind the space, and the block before it is the full stop, so the swipe
    // cycles marks and not "Hi". The space stays, and the current mark comes first in the list.
    f.startSession("Hi. ", 4);
    f.event([&] { f.controller->swipeDown(1); });
    EXPECT_EQ(f.host.text(), VNUnicodeString("Hi, "));
    EXPECT_TRUE(f.consistent());
    auto suggestions = f.host.callsNamed("onReceiveSuggestions");
    ASSERT_FALSE(suggestions.empty());
    EXPECT_TRUE(suggestions.back().starts_with("onReceiveSuggestions([\".\",\",\","))
        << suggestions.back();
}

TEST(HostText, GoatModeOffersTheWordsEmoji) {
    TypingFixture f;
    f.controller->enableGoatMode();
    f.integrator.script("pizza", {"pizza", "pizzas"});
    f.startSession("pizza ", 6);
    f.event([&] { f.controller->swipeDown(1); });
    // The second swipe brings up the emoji, which the script doesn't contain: goat mode adds it to
    // the candidates.
    f.event([&] { f.controller->swipeDown(1); });
    EXPECT_EQ(f.host.text(), VNUnicodeString("\U0001F355 "));
    EXPECT_TRUE(f.consistent());
    VNTextBlock* block = f.controller->getTextBlocks()[0];
    // The lookup goes by the candidate list: a block's own list leads back to that block, and a
    // list that no block carries gives null, which callers must expect.
    EXPECT_EQ(f.controller->findTBMatchingSuggestions(block->getSuggestions()), block);
    EXPECT_EQ(f.controller->findTBMatchingSuggestions({"nothing"}), nullptr);
    f.host.clear();
    // Changing the candidates of this block sends the listener one new list, not one for each
    // earlier swipe.
    f.controller->updateTextBlockSuggestions(block, {"pasta"});
    EXPECT_EQ(f.host.callsNamed("onReceiveSuggestions").size(), 1u);
}

TEST(HostText, NothingToCycle) {
    TypingFixture f;
    f.startSession("", 0);
    f.host.clear();
    // The return value -1 means that there was nothing to cycle. It covers an empty field, a
    // cursor right after a line break and a word for which no candidates come back.
    EXPECT_EQ(f.controller->handleVerticalSwipe(false), -1);
    f.startSession("one\n", 4);
    EXPECT_EQ(f.controller->handleVerticalSwipe(false), -1);
    f.startSession("word ", 5);
    EXPECT_EQ(f.controller->handleVerticalSwipe(false), -1); // no candidates at all
    EXPECT_TRUE(f.consistent());
}

TEST(HostText, ForgottenBlocksLeaveNoReferences) {
    TypingFixture f;
    f.integrator.script("teh", {"the"});
    f.startSession("teh ", 4);
    f.event([&] { f.controller->swipeDown(1); });
    ASSERT_NE(f.controller->getLastSuggestionsTextBlock(), nullptr);
    // Now the controller holds two pointers to the same block: the one whose suggestions were
    // shown and the one deleted last.
    f.controller->setLastDeletedTextBlock(f.controller->getTextBlocks()[0]);
    // Replaces all four characters of "the ", so the block goes away. Both pointers have to become
    // null here, or the next gesture would use a freed block.
    f.outsideEdit(0, 4, "new ");
    EXPECT_EQ(f.controller->getLastSuggestionsTextBlock(), nullptr);
    EXPECT_EQ(f.controller->getLastDeletedTextBlock(), nullptr);
    EXPECT_TRUE(f.consistent());
}

struct SymbolCase {
    const char* name;
    bool packGrammar; // the language pack's English rules, else the built-in ones
    const char* text;
    // Where the symbol is typed, as a position in text.
    int cursor;
    const char* symbol;
    const char* written; // what replaces the region
    // Start and end of the host text that is replaced, counted before the edit. It can reach past
    // the cursor: in "Hello world" with the cursor at 5 it is 0 to 6, because the space after the
    // word is rewritten too.
    int region[2];
    const char* host; // the host text afterwards
};

class GrammarSymbol : public ::testing::TestWithParam<SymbolCase> {};

// A grammar symbol typed at the cursor, the way the symbol edit uses the
// updater: the host text, the region and the cursor all follow the grammar.
TEST_P(GrammarSymbol, TheUpdaterRewritesThePhrase) {
    // The cursor must end right after the written text. For the comma before "world", "Hello " (0
    // to 6) is replaced by "Hello, ", which is 7 long, so the cursor goes to 7 and "world" is left
    // as it was.
    const SymbolCase& c = GetParam();
    TypingFixture f;
    // Without this step the controller uses its built-in rules. The pack rules must be in place
    // before the grammar for the symbol is fetched below.
    if (c.packGrammar) {
        std::ifstream in(std::string(VANTLE_TEST_FIXTURES) + "/grammar/en-US.json");
        Json::Value settings;
        Json::CharReaderBuilder builder;
        std::string errors;
        ASSERT_TRUE(Json::parseFromStream(builder, in, &settings, &errors)) << errors;
        f.controller->initializeGrammarRules(settings);
    }
    f.startSession(c.text, c.cursor);
    f.event([&] {
        f.controller->batchEditWithBlock("symbol", [&] {
            VNTCUpdater& updater = f.controller->getUpdater();
            // Must come first: it puts an empty block at the cursor, which then receives the
            // symbol, and processPhrase works out the phrase around it.
            VNTextBlock* mark = updater.prepPuncBlockForInsertingText();
            mark->addCharacter(kVNNoPoint, c.symbol, 0, nullptr);
            // With false the result is applied to the blocks as well; with true it would be a
            // preview only.
            updater.processPhrase(
                *f.controller->getGrammar(VNPunctuationSpaceMode_SETTINGS, c.symbol), false);
            EXPECT_EQ(updater.getResultingText(), VNUnicodeString(c.written));
            EXPECT_EQ(updater.getRegionStart(), c.region[0]);
            EXPECT_EQ(updater.getRegionEnd(), c.region[1]);
            EXPECT_EQ(updater.getCursorTarget(),
                      c.region[0] + static_cast<int>(VNUnicodeString(c.written).length()));
            // The region has to be set before the text, because the composing text replaces
            // whatever the region covers. The cursor is set last, since its target is a position
            // in the new text.
            f.controller->setComposingRegion(updater.getRegionStart(), updater.getRegionEnd());
            f.controller->setComposingText(updater.getResultingText());
            f.controller->setUserCursor(updater.getCursorTarget(), "test");
            // The user cursor and the block cursor are kept separately, so both are moved to the
            // same target; the consistency check at the end depends on that.
            f.controller->getTextBlockCursor()->updateToPosition(updater.getCursorTarget(), f.host);
        });
    });
    EXPECT_EQ(f.host.text(), VNUnicodeString(c.host));
    EXPECT_TRUE(f.consistent());
}

// The last function makes each case's name part of its test name, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, GrammarSymbol,
    ::testing::Values(
        SymbolCase{"builtInCommaAfterWord", false, "Hello", 5, ",", "Hello, ", {0, 5}, "Hello, "},
        // The space before the comma moves behind it.
        SymbolCase{"packCommaAfterSpace", true, "Hello ", 6, ",", "Hello, ", {0, 6}, "Hello, "},
        SymbolCase{"packOpeningParenthesis", true, "word", 4, "(", "word (", {0, 4}, "word ("},
        SymbolCase{"builtInCommaBeforeNextWord",
                   false,
                   "Hello world",
                   5,
                   ",",
                   "Hello, ",
                   {0, 6},
                   "Hello, world"}),
    [](const auto& info) { return info.param.name; });

TEST(HostText, TheUpdaterPutsAMarkBetweenAWordAndItsSpace) {
    TypingFixture f;
    f.startSession("Hello world", 5);
    VNTCUpdater& updater = f.controller->getUpdater();
    // The cursor is between "Hello" and its space, so the empty mark goes in there and takes over
    // the space. The text as a whole and the cursor position stay the same.
    VNTextBlock* mark = updater.prepPuncBlockForInsertingText();
    EXPECT_EQ(f.controller->getTextFromTextBlocks(), VNUnicodeString("Hello world"));
    EXPECT_EQ(f.controller->getTextBlockCursor()->hostPosition(), 5);
    mark->addCharacter(kVNNoPoint, ",", 0, nullptr);
    // The preview gives "Hello, " for the region 0 to 6, six characters replaced by seven, and so
    // a cursor target of 7.
    updater.processPhrase(*f.controller->getGrammar(VNPunctuationSpaceMode_SETTINGS, ","), true);
    EXPECT_EQ(updater.getResultingText(), VNUnicodeString("Hello, "));
    EXPECT_EQ(updater.getRegionStart(), 0);
    EXPECT_EQ(updater.getRegionEnd(), 6);
    EXPECT_EQ(updater.getCursorTarget(), 7);
    // A preview leaves the blocks alone.
    EXPECT_TRUE(mark->getIsSpaceEnabled());
    EXPECT_FALSE(f.controller->getTextBlocks()[0]->getIsSpaceEnabled());
}

TEST(HostText, TheUpdaterCutsAWordTheCursorStandsIn) {
    TypingFixture f;
    f.startSession("abcd", 2);
    VNTCUpdater& updater = f.controller->getUpdater();
    // The word is cut at the cursor into "ab" and "cd" with the empty mark between them. That
    // makes three blocks, while the joined text is still "abcd".
    VNTextBlock* mark = updater.prepPuncBlockForInsertingText();
    EXPECT_EQ(mark->getLength(), 0);
    EXPECT_EQ(f.controller->getTextFromTextBlocks(), VNUnicodeString("abcd"));
    EXPECT_EQ(f.controller->getTextBlocks().size(), 3u);
    EXPECT_EQ(f.controller->getTextBlockCursor()->hostPosition(), 2);
}

// A selection flag left from the field before keeps the controller from
// taking the host's report of its own cursor move for an echo; applied at the
// end of the cycling batch, it merges the word with the block after it. The
// gesture leaves the freed word alone afterwards (the sanitizer build catches
// any use of it).
TEST(HostText, AWordMergedAwayAtTheEndOfItsBatchIsNotUsedAfterwards) {
    // With immediate echoes the host reports each cursor move while the batch is still open, so
    // the report is held back and applied when the batch ends.
    TypingFixture f(SimulatedHost::Echo::Immediate);
    f.integrator.defaultAnswer = {"alpha", "Beta"};
    f.startSession("one two", 0);
    // Leaves a selection pending, and starting the next session doesn't clear it.
    f.userSelects(4, 7);
    f.startSession("\u00e9.\u00e9.x", 2);
    f.host.clear();
    f.event([&] { f.controller->swipeDown(1); });
    EXPECT_TRUE(f.consistent());
    // The swipe wrote "alpha" directly before "x", and the two became one block. The block that
    // was cycled is gone, so the pointer to it must be null.
    EXPECT_EQ(f.host.text(), VNUnicodeString("alphax"));
    EXPECT_EQ(f.controller->getTextBlocks().size(), 1u);
    EXPECT_EQ(f.controller->getLastSuggestionsTextBlock(), nullptr);
}

// --- The random driver --------------------------------------------------------

struct DriverCase {
    uint32_t seed;
    SimulatedHost::Echo echo;
    int events;
};

class RandomHostEvents : public ::testing::TestWithParam<DriverCase> {};

TEST_P(RandomHostEvents, TheOracleHolds) {
    vantle::test::RandomRun run;
    run.scenario = vantle::test::RandomRun::Scenario::HostEvents;
    run.seed = GetParam().seed;
    run.echo = GetParam().echo;
    run.events = GetParam().events;
    EXPECT_TRUE(vantle::test::runRandom(run));
}

// Tests are named after the seed alone, so no seed may appear twice, not even with a different
// echo mode.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomHostEvents,
                         ::testing::Values(DriverCase{1, SimulatedHost::Echo::AfterEvent, 4000},
                                           DriverCase{2, SimulatedHost::Echo::AfterEvent, 4000},
                                           DriverCase{3, SimulatedHost::Echo::Immediate, 4000},
                                           DriverCase{4, SimulatedHost::Echo::Immediate, 4000},
                                           DriverCase{5, SimulatedHost::Echo::AfterEvent, 4000},
                                           DriverCase{6, SimulatedHost::Echo::Immediate, 4000},
                                           // Seeds that once found a block freed by the selection
                                           // change a batch applies at its end and then used by
                                           // the gesture that ran the batch.
                                           DriverCase{1153, SimulatedHost::Echo::Immediate, 10000},
                                           DriverCase{1545, SimulatedHost::Echo::Immediate, 10000},
                                           DriverCase{2032, SimulatedHost::Echo::Immediate, 10000},
                                           DriverCase{2977, SimulatedHost::Echo::Immediate, 10000},
                                           DriverCase{3073, SimulatedHost::Echo::Immediate, 10000},
                                           DriverCase{3223, SimulatedHost::Echo::Immediate, 10000}),
                         [](const auto& info) { return "seed" + std::to_string(info.param.seed); });

} // namespace
