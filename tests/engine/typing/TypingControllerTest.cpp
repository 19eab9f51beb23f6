/*
 * Exercises the typing controller between a simulated host field, which records the calls made to
 * it, and scripted recognition. A test starts a session on a given text, sends an event or changes
 * the host, and then compares blocks, cursor, composing region and recorded calls. Much turns on
 * batch edits: selection reports that come in during one are held back and settled before it ends.
 * Further tests cover what a session teaches the recognizer, the punctuation grammars, and the
 * checker that rebuilds the blocks when the host's text differs.
 */
#include "VNTypingController.h"

#include <gtest/gtest.h>

#include <json/reader.h>
#include <sstream>

#include "ExceptionMessage.h"
#include "RecordingLogSink.h"
#include "TypingFixture.h"
#include "VNConsistencyChecker.h"
#include "VNException.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"
#include "VNTapsToWords.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"

namespace {

using vantle::test::RecordingLogSink;
using vantle::test::SimulatedHost;
using vantle::test::TypingFixture;

// The opening bracket is part of the match, so a name that is merely the start of a longer one is
// not counted for it.
int count(const std::vector<std::string>& calls, const std::string& name) {
    int n = 0;
    for (const std::string& c : calls)
        n += c.starts_with(name + "(") ? 1 : 0;
    return n;
}

Json::Value json(const char* text) {
    Json::Value value;
    std::istringstream in(text);
    Json::CharReaderBuilder builder;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
    return value;
}

TEST(TypingController, StartsWithOneEmptyBlockAndTheCursorOnIt) {
    TypingFixture f;
    ASSERT_EQ(f.controller->getTextBlocks().size(), 1u);
    EXPECT_EQ(f.controller->getTextBlocks()[0]->getLengthWithSpace(), 0);
    VNTextBlockCursor* cursor = f.controller->getTextBlockCursor();
    EXPECT_EQ(cursor->getCurrentTextBlock(), f.controller->getTextBlocks()[0]);
    EXPECT_EQ(cursor->getIndexInTextBlock(), 0);
    EXPECT_NO_THROW(f.controller->testTBIntegrity());
    EXPECT_FALSE(f.controller->isTypingSessionActive());
    EXPECT_EQ(f.controller->getVersionNumber(), VNUnicodeString("TypingController v196"));
    EXPECT_EQ(f.controller->getUrlPrefixes().size(), 5u);
    EXPECT_EQ(f.controller->getEmoticons().front(), VNUnicodeString("😊"));
    EXPECT_EQ(f.controller->getWordToEmoji().at("fire"), VNUnicodeString("🔥"));
}

TEST(TypingController, AnEditThatThrowsStillEndsItsBatch) {
    TypingFixture f;
    f.host.clear();
    testing::internal::CaptureStdout();
    // The edit throws inside the batch, and the batch still has to close: a begin without its end
    // would leave the host's depth at 1. The exception then goes on to the caller with its type
    // intact.
    EXPECT_THROW(f.controller->batchEditWithBlock(
                     "failing", [] { VN_THROW(PlainException, "%s", "broken edit"); }),
                 Vantle::PlainException);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count(f.host.calls(), "onBeginBatchEdit"), 1);
    EXPECT_EQ(count(f.host.calls(), "onEndBatchEdit"), 1);
    EXPECT_EQ(f.host.batchDepth(), 0);
    EXPECT_FALSE(f.controller->isInBatchEdit());
    EXPECT_NE(log.find("batchEditWithBlock:\tUncaught C++ exception, type: "
                       "'Vantle::PlainException'"),
              std::string::npos)
        << log;
    // The description may quote typed text: it stays out of the log.
    EXPECT_EQ(log.find("broken edit"), std::string::npos);

    f.host.clear();
    testing::internal::CaptureStdout();
    // An int is not derived from std::exception, so there is no type name to log: it is reported
    // as unknown and passed on unchanged.
    EXPECT_THROW(f.controller->batchEditWithBlock("odd", [] { throw 7; }), int);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("UNKNOWN type."), std::string::npos);
    EXPECT_EQ(f.host.batchDepth(), 0);
}

TEST(TypingController, SelectionChangesDuringABatchApplyOnceAfterIt) {
    TypingFixture f(SimulatedHost::Echo::None);
    f.startSession("hello big world", 0);
    // The controller asks the host for its state after the two reports, so the host's own
    // selection has to be 9 as well. With echo off, the calls below are the ones that report a
    // change.
    f.host.editorState.selectionStart = f.host.editorState.selectionEnd = 9;
    f.host.clear();
    f.controller->batchEditWithBlock("edit", [&] {
        f.controller->cursorSelectionChanged(3, 3);
        f.controller->cursorSelectionChanged(9, 9);
        EXPECT_EQ(f.controller->getUserCursorPos(), 0);
        EXPECT_EQ(count(f.host.calls(), "onRequestEditorState"), 0);
    });
    EXPECT_EQ(f.controller->getUserCursorPos(), 9);
    EXPECT_EQ(f.controller->getTextBlockCursor()->hostPosition(), 9);
    EXPECT_EQ(count(f.host.calls(), "onBeginBatchEdit"), 1);
    EXPECT_EQ(count(f.host.calls(), "onEndBatchEdit"), 1);
    // Applied once: one look at the host, then the composing region of the
    // word the cursor is in, all before the batch ends.
    EXPECT_EQ(count(f.host.calls(), "onRequestEditorState"), 1);
    EXPECT_EQ(f.host.calls().back(), "onEndBatchEdit()");
    // "hello " takes units 0 to 5, so "big" runs from 6 to 9 and position 9 is its end. The space
    // after it stays out of the region.
    EXPECT_EQ(f.controller->getComposingRegion().start(), 6);
    EXPECT_EQ(f.controller->getComposingRegion().end(), 9);
    EXPECT_TRUE(f.consistent());
}

TEST(TypingController, AHostThatEchoesInsideComposingTextIsHandledAfterTheEdit) {
    TypingFixture f(SimulatedHost::Echo::Immediate);
    f.integrator.script("teh", {"the", "tea"});
    f.startSession("teh ", 4);
    f.host.clear();
    // The typed "teh" stands in front of the two scripted words, and the swipe moves on to index
    // 1, so the field shows "the" with its space kept.
    f.event([&] { f.controller->swipeDown(1); });
    EXPECT_EQ(f.host.text(), VNUnicodeString("the "));
    EXPECT_EQ(f.host.maxBatchDepth(), 1);
    // The echo arrived during the edit and changed nothing after it.
    EXPECT_EQ(count(f.host.calls(), "onRequestEditorState"), 0);
    EXPECT_EQ(f.host.calls().back(), "onReceiveSuggestions([\"teh\",\"the\",\"tea\"],1,0)");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingController, SessionsMirrorTheHostAndEndOnOneEmptyBlock) {
    TypingFixture f;
    f.startSession("Hello, world. 😊", 7);
    EXPECT_TRUE(f.controller->isTypingSessionActive());
    EXPECT_TRUE(f.consistent());
    // The text itself makes five blocks: Hello, the comma with its space, world, the full stop
    // with its space, and the emoji. Position 7 is the front of "world", where the cursor gets an
    // empty block of its own, the sixth.
    EXPECT_EQ(f.controller->getTextBlocks().size(), 6u);

    f.controller->endTypingSession();
    EXPECT_FALSE(f.controller->isTypingSessionActive());
    EXPECT_EQ(f.controller->getTextFromTextBlocks(), VNUnicodeString());
    EXPECT_EQ(f.controller->getUserCursorPos(), 0);
    ASSERT_EQ(f.controller->getTextBlocks().size(), 1u);
    EXPECT_EQ(f.controller->getTextBlockCursor()->getCurrentTextBlock(),
              f.controller->getTextBlocks()[0]);

    // Starting a session while one runs ends it first, then mirrors again.
    f.startSession("abc", 3);
    f.startSession("xyz def", 2);
    EXPECT_TRUE(f.consistent());
    EXPECT_EQ(f.controller->getTextBlockCursor()->getIndexInTextBlock(), 2);
}

// Ends a session holding one finished block per entry (its shown text typed
// at the key centres, or without points) and answers how many words the
// key-tap recognizer's noise estimate took in.
float wordsLearnt(bool updateNoise, std::initializer_list<std::pair<const char*, bool>> words) {
    TypingFixture f;
    auto search = std::make_shared<VNTapsToWords>(f.integrator.getKeyboard(), f.languageData);
    f.integrator.setTapsToWords(search);
    f.controller->setUpdateNoiseEstimation(updateNoise);
    f.startSession("", 0);
    for (const auto& [text, withPoints] : words) {
        auto* block = f.controller->getTextBlockCursor()->getCurrentTextBlock();
        VNUnicodeString shown(text);
        std::vector<CGPoint> points;
        // Without points the condition is false at once and the list stays empty. A capital shares
        // the key of its small letter, hence the lower case. Counting by length suits words with
        // one unit per character, like those used here.
        for (int i = 0; withPoints && i < static_cast<int>(shown.length()); ++i)
            points.push_back(f.integrator.getKeyboard()->getPointForChar(
                shown.lowerCaseString().graphemeAtIndex(i), kVNKeyboardIDQWERTY));
        block->getRequest().setPoints(points);
        block->setCorrectedText(shown);
        block->setIsSpaceEnabled(true);
        f.controller->getTextBlockCursor()->closeBlockAndAssignNew();
    }
    // The words are taken in when the session ends, so the count has to be read afterwards, from
    // the search object kept above.
    f.controller->endTypingSession();
    return search->getKeyTapRecognizer()->noiseEstimation().acceptedWords;
}

TEST(TypingController, EndingASessionFeedsTheNoiseEstimateWithRealWords) {
    EXPECT_EQ(wordsLearnt(true, {{"word", true}}), 1);
    // A repeated letter, a single letter and a word without points teach nothing.
    EXPECT_EQ(wordsLearnt(true, {{"aaA", true}, {"I", true}, {"nopoints", false}}), 0);
    EXPECT_EQ(wordsLearnt(false, {{"word", true}}), 0);
}

TEST(TypingController, Modes) {
    TypingFixture f;
    // The getter gives one less than the number set. A 0 is ignored and leaves the 3 from before;
    // 1 brings the value down to 0, from which 5 must still get through and give 4.
    f.controller->setMaxNumberOfSuggestions(4);
    EXPECT_EQ(f.controller->getMaxNumberOfSuggestions(), 3);
    f.controller->setMaxNumberOfSuggestions(0);
    EXPECT_EQ(f.controller->getMaxNumberOfSuggestions(), 3);
    f.controller->setMaxNumberOfSuggestions(1);
    f.controller->setMaxNumberOfSuggestions(5); // the new value counts, not the stored 0
    EXPECT_EQ(f.controller->getMaxNumberOfSuggestions(), 4);

    f.host.clear();
    f.controller->setCorrectionMode(VNCorrectionMode_NORMAL);
    EXPECT_TRUE(f.host.calls().empty());
    f.controller->setCorrectionMode(VNCorrectionMode_NO_AUTOCORRECTION);
    EXPECT_EQ(f.controller->getCorrectionMode(), VNCorrectionMode_NO_AUTOCORRECTION);

    EXPECT_FALSE(f.controller->setActiveKeyboard(kVNKeyboardIDExtra2, true));
    EXPECT_EQ(f.controller->getActiveKeyboardID(), kVNKeyboardIDQWERTY);
    EXPECT_TRUE(f.controller->setActiveKeyboard(kVNKeyboardIDQWERTY, true));
    EXPECT_TRUE(f.controller->setActiveKeyboard(kVNKeyboardIDSymbols, false));
    EXPECT_EQ(f.controller->getActiveKeyboardID(), kVNKeyboardIDSymbols);

    f.controller->longPress(VNLongPressType_ACCURATE, 3, 4);
    EXPECT_EQ(f.controller->getLastLongPressType(), 1);
    f.controller->postLoadSetup();
    EXPECT_TRUE(f.controller->isPostLoadSetupDone());
    f.controller->setInvertedVerticalSwipe(true);
    EXPECT_TRUE(f.controller->isVerticalSwipeInverted());
    f.controller->setFieldAction(VNFieldAction_GO);
    EXPECT_EQ(f.controller->getCurrentFieldAction(), VNFieldAction_GO);
}

TEST(TypingController, DebugDumpsStayOffByDefault) {
    TypingFixture f;
    f.startSession("secret words", 6);
    testing::internal::CaptureStdout();
    f.controller->printTextBlocks(true);
    f.controller->printfTextBlocks(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The switch is static and so shared by all controllers. It is turned off again right after
    // the dump, or later tests would print as well.
    VNTypingController::setDebugOutput(true);
    testing::internal::CaptureStdout();
    f.controller->printTextBlocks(false);
    VNTypingController::setDebugOutput(false);
    std::string dump = testing::internal::GetCapturedStdout();
    EXPECT_NE(dump.find("CURSOR     : indexInVector 0, indexInTB 6, pos 6\n"), std::string::npos)
        << dump;
    // The bar marks the cursor and the sign after a block its space flag: "secret" has a space,
    // "words" has none. Position 6 is still in front of that space.
    EXPECT_NE(dump.find("LONG DISP  : <secret|>+ <words>-"), std::string::npos) << dump;
}

TEST(TypingController, RegionOfABlockOutsideTheModelFails) {
    TypingFixture f;
    VNTextBlock stranger;
    EXPECT_EQ(exceptionMessage<Vantle::PlainException>(
                  [&] { f.controller->regionForTB(&stranger, false); }),
              "Text block was not in the vector.");
}

struct SpaceBarCase {
    const char* text;
    int cursor;
    int expected;
};

class SpaceBarState : public ::testing::TestWithParam<SpaceBarCase> {};

// A word with its space before the cursor gives 11, as in "word " at 5 and "a word" at 2. A word
// that has no space yet, a cursor inside a word, and punctuation with its space give 12.
TEST_P(SpaceBarState, FollowsTheBlocksAroundTheCursor) {
    TypingFixture f;
    f.startSession(GetParam().text, GetParam().cursor);
    EXPECT_EQ(f.controller->getSpaceBarState(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SpaceBarState,
                         ::testing::Values(SpaceBarCase{"word ", 5, 11},
                                           SpaceBarCase{"word", 4, 12},
                                           SpaceBarCase{"word. ", 6, 12},
                                           SpaceBarCase{"a word", 2, 11},
                                           SpaceBarCase{"a word", 3, 12}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// --- Grammars ----------------------------------------------------------------

const char* const kRules = R"({
  "actionFactory": [{"name": "sp", "action": {"type": "InsertAction", "target": " "}}],
  "nodeFactory": [],
  "grammar": [{"tokens": ["!"], "node": {"test": "TerminalCondition",
               "answer": {"postAction": {"action": {"namedAction": "sp"}}}}}]
})";

TEST(TypingControllerGrammar, BuiltInGrammarsPerMode) {
    TypingFixture f;
    const auto& modes = f.controller->getGrammarsByMode();
    EXPECT_TRUE(modes.at(VNPunctuationSpaceMode_0).empty());
    for (const char* token : {".", "?", "!", ",", ")", "]", ";", "\""}) {
        EXPECT_NE(f.controller->getGrammar(VNPunctuationSpaceMode_1, token), nullptr) << token;
        EXPECT_NE(f.controller->getGrammar(VNPunctuationSpaceMode_SETTINGS, token), nullptr);
    }
    // A space goes after the comma if nothing follows; text that already begins with a space is
    // left alone, so the space is not doubled.
    const auto* comma = f.controller->getGrammar(VNPunctuationSpaceMode_SETTINGS, ",");
    auto r = comma->apply("word", "");
    EXPECT_EQ(r.after, VNUnicodeString(" "));
    r = comma->apply("word", " next");
    EXPECT_EQ(r.after, VNUnicodeString(" next"));

    // Quotation marks alternate through the channel from the mark to itself.
    const auto* quote = f.controller->getGrammar(VNPunctuationSpaceMode_SETTINGS, "\"");
    // The rule keeps state between calls, so their order matters: the first mark opens and gets
    // its space in front, the second closes and gets it behind, the third opens again.
    auto open = quote->apply("said", "");
    EXPECT_EQ(open.before, VNUnicodeString("said "));
    auto close = quote->apply("hi", "");
    EXPECT_EQ(close.before, VNUnicodeString("hi"));
    EXPECT_EQ(close.after, VNUnicodeString(" "));
    EXPECT_EQ(quote->apply("so", "").before, VNUnicodeString("so "));
}

TEST(TypingControllerGrammar, SettingsReplaceOnlyWhatTheyDefineWell) {
    // Settings without grammar rules are no error: the built-in rules stay and nothing is logged.
    // A fault in one part refuses the whole: unknownAction has a terminal rule for "!" beside an
    // action of unknown type, and the full stop still keeps its built-in rule.
    struct Case {
        const char* name;
        const char* settings;
        bool replaced;
        bool refused; // malformed: the log says the built-in rules stay
    } cases[] = {
        {"noGrammar", R"({"punctuations": ["."]})", false, false},
        {"emptyGrammar", R"({"grammar": []})", false, false},
        {"unknownAction", R"({"actionFactory": [{"name": "x", "action": {"type": "Jump"}}],
                              "grammar": [{"tokens": ["!"], "node": {"test": "TerminalCondition"}}]})",
         false, true},
        {"badNode", R"({"grammar": [{"tokens": ["!"], "node": {"test": "Nope"}}]})", false, true},
        {"notAnObject", R"([1, 2])", false, true},
        {"wellFormed", kRules, true, false},
    };
    for (const Case& c : cases) {
        TypingFixture f;
        RecordingLogSink log;
        const auto* before = f.controller->getGrammar(VNPunctuationSpaceMode_SETTINGS, ".");
        ASSERT_NE(before, nullptr);
        EXPECT_NO_THROW(f.controller->initializeGrammarRules(json(c.settings))) << c.name;
        const auto* dot = f.controller->getGrammar(VNPunctuationSpaceMode_SETTINGS, ".");
        const auto* bang = f.controller->getGrammar(VNPunctuationSpaceMode_SETTINGS, "!");
        if (c.replaced) {
            // The built-in set is replaced as a whole, not merged: kRules names just "!", so the
            // full stop loses its rule.
            EXPECT_EQ(dot, nullptr) << c.name;
            ASSERT_NE(bang, nullptr);
            EXPECT_EQ(bang->apply("x", "y").after, VNUnicodeString(" y"));
        } else {
            EXPECT_NE(dot, nullptr) << c.name;
            EXPECT_NE(bang, nullptr) << c.name;
        }
        // Compared both ways: a refusal must be logged, and the other cases must not log one.
        EXPECT_EQ(log.has(VNLogLevel::Warning, "the built-in ones stay in force"), c.refused)
            << c.name;
        // Mode 1 keeps the built-in set whatever the settings say.
        EXPECT_NE(f.controller->getGrammar(VNPunctuationSpaceMode_1, "."), nullptr);
    }
}

// --- Consistency checker -------------------------------------------------------

TEST(ConsistencyChecker, ResynchronisesFromTheHost) {
    TypingFixture f(SimulatedHost::Echo::None);
    f.startSession("one two", 7);
    VNConsistencyChecker& checker = f.controller->getConsistencyChecker();

    // Same text, other selection: no re-parse, the cursor follows.
    VNTextBlock* first = f.controller->getTextBlocks()[0];
    // Position 2 lies inside "one", so moving there inserts no block in front, and the same
    // pointer at entry 0 shows that the blocks were not rebuilt.
    f.host.editorState.selectionStart = f.host.editorState.selectionEnd = 2;
    checker.checkTextForConsistencyAndUpdate("test");
    EXPECT_EQ(f.controller->getTextBlocks()[0], first);
    EXPECT_EQ(f.controller->getUserCursorPos(), 2);
    EXPECT_TRUE(f.consistent());

    // One character differs: the blocks are rebuilt.
    f.host.editorState.text = "one twO";
    checker.checkTextForConsistencyAndUpdate("test");
    EXPECT_EQ(f.controller->getTextFromTextBlocks(), VNUnicodeString("one twO"));
    EXPECT_TRUE(f.consistent());

    EXPECT_FALSE(checker.areSelectionPositionsValid(-1, 0, 3, 3));
    EXPECT_TRUE(checker.areSelectionPositionsValid(0, 0, 3, 3));
    f.host.editorState.text = "changed";
    // Besides answering false for the negative position, the call brings the model up to the
    // host's new text.
    EXPECT_FALSE(checker.areSelectionPositionsValid(0, 0, -1, 3));
    EXPECT_EQ(f.controller->getTextFromTextBlocks(), VNUnicodeString("changed"));

    f.host.clear();
    checker.sendErrorReport("abc");
    ASSERT_EQ(f.host.messages().size(), 1u);
    EXPECT_EQ(f.host.messages()[0],
              SimulatedHost::Message(VNMessageType_ERROR, "VNConsistencyChecker:: abc"));

    EXPECT_TRUE(checker.isTextStillValid("changed", nullptr, nullptr) == false);
    // The vector is a copy: its block pointers are the controller's, but its address is not the
    // one the cursor holds, and the answer is false although the text matches.
    auto blocks = f.controller->getTextBlocks();
    EXPECT_FALSE(checker.isTextStillValid("changed", &blocks, f.controller->getTextBlockCursor()));
}

TEST(ConsistencyChecker, NewCursorPositions) {
    TypingFixture f(SimulatedHost::Echo::None);
    f.startSession("", 0);
    VNConsistencyChecker& checker = f.controller->getConsistencyChecker();
    // Text in the host but none in the model: the model is rebuilt.
    f.host.reset("hidden text", 6);
    // Position 6 cannot exist in an empty model, so the text is fetched from the host and parsed.
    checker.checkCursorPositionVSnumOfTextBlocks(6, f.controller->getTextBlocks());
    EXPECT_EQ(f.controller->getTextFromTextBlocks(), VNUnicodeString("hidden text"));
    // With text in the model, the position passed in moves the cursor, although the host was last
    // set to 6.
    checker.checkCursorPositionVSnumOfTextBlocks(3, f.controller->getTextBlocks());
    EXPECT_EQ(f.controller->getTextBlockCursor()->hostPosition(), 3);
}

} // namespace
