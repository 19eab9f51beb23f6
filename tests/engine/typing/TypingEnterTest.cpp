// The enter gesture, emoticons, and user-dictionary edits by settling on a
// word as typed.

#include <gtest/gtest.h>

#include "TypingFixture.h"
#include "TypingGestures.h"
#include "VNAsyncDawgManager.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"

namespace {

using namespace vantle::test;
using namespace vantle::test::gestures;

// One row of the table: the settings, then the text and cursor expected in the host. The number in
// fieldAction is cast to VNFieldAction without a check, so a wrong one still compiles. The name
// becomes part of the test's name and may hold only letters, digits and underscores.
struct EnterCase {
    const char* name;
    int fieldAction;
    VNCorrectionMode correction;
    const char* host;
    int cursor;
};

class EnterAfterAWord : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterAfterAWord, EndsTheWordTheWayTheFieldAsks) {
    const EnterCase& c = GetParam();
    TypingFixture f;
    script(f, "hi", {"hi"});
    f.controller->setFieldAction(static_cast<VNFieldAction>(c.fieldAction));
    f.controller->setCorrectionMode(c.correction);
    f.startSession("", 0);
    type(f, "hi");
    enter(f);
    EXPECT_EQ(hostText(f), c.host);
    EXPECT_EQ(f.host.cursor(), c.cursor);
    // Whatever the field asks for, the cursor must end in an empty block, so that the next letter
    // starts a new word and does not extend "Hi".
    EXPECT_EQ(f.controller->getTextBlockCursor()->getCurrentTextBlock()->getLength(), 0);
    EXPECT_TRUE(f.consistent());
}

// Positions count UTF-16 units, so the emoji takes two: "Hi " is 3, the emoji 2 and its space 1,
// which makes 6. The two send rows differ in correction alone: with it the word first gets a space
// (cursor 4), without it the new line follows the word directly (cursor 3).
INSTANTIATE_TEST_SUITE_P(
    FieldActions, EnterAfterAWord,
    ::testing::Values(EnterCase{"search", 0, VNCorrectionMode_NORMAL, "Hi\n", 3},
                      EnterCase{"done", 5, VNCorrectionMode_NORMAL, "Hi\n", 3},
                      // A send field ends the word as a space does first.
                      EnterCase{"send", 4, VNCorrectionMode_NORMAL, "Hi \n", 4},
                      EnterCase{"sendWithoutCorrection", 4, VNCorrectionMode_NO_AUTOCORRECTION,
                                "Hi\n", 3},
                      EnterCase{"emoticon", 6, VNCorrectionMode_NORMAL, "Hi 😊 ", 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypingEnter, ASendFieldSpeaksTheWordAndTheNewLine) {
    TypingFixture f;
    script(f, "hi", {"hi"});
    f.controller->setVoiceFeedback(true);
    f.startSession("", 0);
    type(f, "hi");
    // Calls made while typing are dropped, so back() reads what the enter gesture said last. The
    // word and the new line must come in one call, not two.
    f.host.clear();
    enter(f);
    EXPECT_EQ(f.host.callsNamed("onSpeak").back(), "onSpeak(\"Hi, new line\")");
}

TEST(TypingEnter, OnAnEmptyBlockTypesALineOfItsOwn) {
    TypingFixture f;
    f.startSession("", 0);
    enter(f);
    EXPECT_EQ(hostText(f), "\n");
    // The new line takes block 0 for itself and the cursor moves to a second block at index 1, so
    // later letters never join the new line's block.
    ASSERT_EQ(f.controller->getTextBlocks().size(), 2u);
    EXPECT_TRUE(blockAt(f, 0)->isNewLineTextBlock());
    EXPECT_EQ(f.controller->getTextBlockCursor()->getIndexOfCurrentTextBlockInVector(), 1);
    // A new line starts a sentence.
    EXPECT_TRUE(f.controller->isShifted());
    EXPECT_TRUE(f.consistent());
}

TEST(TypingEnter, InsideAWordBreaksItAtTheCursor) {
    TypingFixture f;
    f.controller->setFieldAction(VNFieldAction_SEARCH);
    // The cursor stands between "He" and "llo". The break goes exactly there, which puts the
    // cursor at 3, and no space is added to either half.
    f.startSession("Hello there", 2);
    enter(f);
    EXPECT_EQ(hostText(f), "He\nllo there");
    EXPECT_EQ(f.host.cursor(), 3);
    EXPECT_TRUE(f.consistent());
    // The tap comes out as "Y" because a new line starts a sentence. The letters already there
    // keep their case, so "llo" stays as it is.
    type(f, "y");
    EXPECT_EQ(hostText(f), "He\nYllo there");
    EXPECT_TRUE(f.consistent());
}

TEST(TypingEnter, TheOtherEmoticonsAreReachedByCycling) {
    TypingFixture f;
    f.controller->setFieldAction(VNFieldAction_EMOTICON);
    f.startSession("", 0);
    enter(f);
    ASSERT_EQ(hostText(f), "😊 ");
    // The emoticon's block carries the whole list as its suggestions. That is why the ordinary
    // swipe down can cycle it: one step goes from the first to the next, and the space behind it
    // stays.
    EXPECT_EQ(blockAt(f, 0)->getSuggestions(), f.controller->getEmoticons());
    f.event([&] { f.controller->swipeDown(1); });
    EXPECT_EQ(hostText(f), "😃 ");
    EXPECT_TRUE(f.consistent());
}

// One row: where the word is known beforehand, and what one call to addRemoveFromDictionary should
// do to it. An empty event string means that the host must hear nothing.
struct DictionaryCase {
    const char* name;
    const char* typed;
    bool inMain;
    bool inUser;
    const char* event;
    bool userWordAfter;
};

class DictionaryEdits : public ::testing::TestWithParam<DictionaryCase> {};

TEST_P(DictionaryEdits, FollowWhereTheWordIsKnown) {
    const DictionaryCase& c = GetParam();
    // User words live in the shared manager and not in the fixture, so they outlast a test. A
    // "vantle" left by an earlier one would turn the expected add into a remove.
    clearUserWords();
    TypingFixture f;
    const std::string lower = VNUnicodeString(c.typed).lowerCaseString().utf8String();
    if (c.inMain) knowMainWords(f, {lower});
    if (c.inUser) VNAsyncDawgManager::shared().addWord(lower);
    // The cursor is counted in the units of VNUnicodeString, not in bytes. For the row that starts
    // with an emoji the byte length of the literal would lie past the end of the text.
    f.startSession(c.typed, static_cast<int>(VNUnicodeString(c.typed).length()));
    f.host.clear();
    f.controller->addRemoveFromDictionary(blockAt(f, 0));
    std::vector<std::string> expected;
    // With an empty event the expected list stays empty, and the comparison below then demands
    // that no call was made.
    if (*c.event) expected.push_back(c.event);
    EXPECT_EQ(f.host.callsNamed("onDictionaryModified"), expected);
    EXPECT_EQ(isUserWord(lower), c.userWordAfter);
}

// The first number in the event is 0 for a word added and 1 for a word removed. A word of the main
// dictionary, or one that starts with punctuation or an emoji, causes neither an event nor an
// entry.
INSTANTIATE_TEST_SUITE_P(Words, DictionaryEdits,
                         ::testing::Values(
                             // An unknown word is added, in lower case.
                             DictionaryCase{"unknown", "Vantle", false, false,
                                            "onDictionaryModified(0,\"vantle\")", true},
                             DictionaryCase{"userWord", "vantle", false, true,
                                            "onDictionaryModified(1,\"vantle\")", false},
                             DictionaryCase{"mainWord", "hello", true, false, "", false},
                             DictionaryCase{"punctuationFirst", ".net", false, false, "", false},
                             DictionaryCase{"emojiFirst", "🔥x", false, false, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TypingEnter, TheCaseTheUserChoseIsKept) {
    clearUserWords();
    TypingFixture f;
    // An empty field starts out shifted. The first press switches that off and the second switches
    // it on again, so the capital is now the user's own choice. It is therefore kept as "Ibm",
    // whereas "Vantle" in the table above is stored in lower case.
    f.startSession("", 0);
    f.event([&] { f.controller->shiftPressed("test", true); }); // off again
    f.event([&] { f.controller->shiftPressed("test", true); });
    type(f, "ibm");
    f.controller->addRemoveFromDictionary(blockAt(f, 0));
    EXPECT_TRUE(isUserWord("Ibm"));
}

TEST(TypingEnter, SettlingOnTheTypedWordTogglesItInTheUserDictionary) {
    clearUserWords();
    TypingFixture f;
    // The typed word is deliberately not among its candidates, so the space replaces it with
    // "vantage". The typed text stays in the list before the candidates, one swipe up from there.
    script(f, "vantle", {"vantage", "mantle"});
    f.controller->setCapitalizationMode(VNCapitalizationMode_NONE);
    f.startSession("", 0);
    type(f, "vantle");
    space(f);
    ASSERT_EQ(hostText(f), "vantage ");
    // Back to the word as typed: it is added.
    f.event([&] { f.controller->swipeUp(1); });
    ASSERT_EQ(hostText(f), "vantle ");
    EXPECT_TRUE(isUserWord("vantle"));
    // Away and back again: now a user word, it is removed.
    f.event([&] { f.controller->swipeDown(1); });
    // Coming back to the typed word runs the same check as the first time, but the word is now
    // known to the user dictionary, so the result is the opposite.
    f.event([&] { f.controller->swipeUp(1); });
    EXPECT_FALSE(isUserWord("vantle"));
    // Exactly two events: one for each arrival at the typed word. Passing "vantage" in between
    // must not send one.
    EXPECT_EQ(f.host.callsNamed("onDictionaryModified"),
              (std::vector<std::string>{"onDictionaryModified(0,\"vantle\")",
                                        "onDictionaryModified(1,\"vantle\")"}));
    EXPECT_TRUE(f.consistent());
}

TEST(TypingEnter, RemovingTakesTheFormTheLookupFound) {
    clearUserWords();
    VNAsyncDawgManager::shared().addWord("vantle");
    TypingFixture f;
    // With caps lock the word is looked up as typed and found in lower case.
    f.controller->setCapitalizationMode(VNCapitalizationMode_ALL_CHARACTERS);
    f.startSession("VANTLE", 6);
    f.host.clear();
    f.controller->addRemoveFromDictionary(blockAt(f, 0));
    EXPECT_FALSE(isUserWord("vantle"));
    // The entry removed is "vantle", yet the host is told "VANTLE", the form that stands in the
    // text.
    EXPECT_EQ(f.host.callsNamed("onDictionaryModified"),
              std::vector<std::string>{"onDictionaryModified(1,\"VANTLE\")"});
}

} // namespace
