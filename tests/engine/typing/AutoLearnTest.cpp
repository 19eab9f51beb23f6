/*
 * Drives VNAutoLearn with typing events and checks which words it learns. The caller names the
 * last selected word and then sends events; a word accepted once waits in a temporary dictionary,
 * and a second acceptance moves it to the user words and notifies the listener. Most tests use
 * Learner, which connects the class to test doubles, while the last one goes through the typing
 * controller. The user words live outside both, so they are cleared at the start of each test.
 */
#include "VNAutoLearn.h"

#include <gtest/gtest.h>

#include "RecordingListener.h"
#include "ScriptedSystemsIntegrator.h"
#include "TypingFixture.h"
#include "TypingGestures.h"
#include "VNAsyncDawgManager.h"
#include "VNDataCollector.h"
#include "VNException.h"

namespace {

using namespace vantle::test;
using namespace vantle::test::gestures;

// The members are declared in dependency order: each is initialised from those above it, and
// autoLearn keeps working with the integrator and listener it was given.
struct Learner {
    RecordingListener listener;
    VNLanguageData languageData;
    ScriptedSystemsIntegrator integrator{languageData};
    VNAutoLearn autoLearn{&integrator, std::make_shared<VNDataCollector>(listener), listener};

    // User words are reached through free functions and not through this object, so a word learned
    // by an earlier test could otherwise still be there.
    Learner() { clearUserWords(); }

    // The user settles on a word and moves on to the next one.
    void accept(const char* word) {
        // The order matters: the word is named first, then selected, and only the event that
        // follows the selection settles it.
        autoLearn.setLastSelectedWord(word, false);
        autoLearn.sendEvent(VNEventType::WORD_SELECTED);
        autoLearn.sendEvent(VNEventType::NEW_WORD_TAP);
    }
    std::vector<std::string> temporary() const {
        std::vector<std::string> out;
        for (const VNUnicodeString& w : autoLearn.getWordsInTemporaryDictionary())
            out.push_back(w.utf8String());
        return out;
    }
};

TEST(AutoLearn, AWordAcceptedTwiceIsLearned) {
    Learner l;
    l.accept("vantle");
    EXPECT_EQ(l.temporary(), std::vector<std::string>{"vantle"});
    EXPECT_TRUE(l.listener.callsNamed("onDictionaryModified").empty());
    l.accept("vantle");
    EXPECT_TRUE(l.temporary().empty());
    EXPECT_TRUE(isUserWord("vantle"));
    // The two acceptances together cause one notification, sent by the second.
    EXPECT_EQ(l.listener.callsNamed("onDictionaryModified"),
              std::vector<std::string>{"onDictionaryModified(2,\"vantle\")"});
}

TEST(AutoLearn, OnlyMovingOnSettlesAWord) {
    Learner l;
    l.autoLearn.setLastSelectedWord("vantle", false);
    l.autoLearn.sendEvent(VNEventType::WORD_SELECTED);
    l.autoLearn.sendEvent(VNEventType::SL); // deleted instead
    // The event before this tap is now the deletion and not the selection, so the tap settles
    // nothing.
    l.autoLearn.sendEvent(VNEventType::NEW_WORD_TAP);
    EXPECT_TRUE(l.temporary().empty());
    // A word reached by cycling only confirms one seen before.
    l.autoLearn.sendEvent(VNEventType::SD);
    // The word is not in the temporary dictionary yet, so there is nothing for cycling to confirm.
    l.autoLearn.sendEvent(VNEventType::SR);
    EXPECT_TRUE(l.temporary().empty());
    l.accept("vantle");
    // After one acceptance the word is waiting, so cycling to it and moving on counts as the
    // second.
    l.autoLearn.sendEvent(VNEventType::SU);
    l.autoLearn.sendEvent(VNEventType::SR);
    EXPECT_TRUE(isUserWord("vantle"));
}

TEST(AutoLearn, ShortLongAndKnownWordsAreNeverKept) {
    Learner l;
    l.integrator.addKnownWord("hello");
    // The accepted length runs from 3 to 19 letters: "ab" has 2 and the long word 20, while the
    // two words accepted below sit exactly on the limits. "HELLO" is refused although only "hello"
    // was added as known.
    for (const char* word : {"ab", "abcdefghijklmnopqrst", "hello", "HELLO"})
        EXPECT_FALSE(l.autoLearn.addWordToTempDictionary(word)) << word;
    EXPECT_TRUE(l.autoLearn.addWordToTempDictionary("abc"));
    EXPECT_TRUE(l.autoLearn.addWordToTempDictionary("abcdefghijklmnopqrs"));
    EXPECT_EQ(l.temporary().size(), 2u);
}

TEST(AutoLearn, TheTemporaryDictionaryKeepsTheNewestThirty) {
    Learner l;
    for (int i = 0; i < 31; ++i)
        ASSERT_TRUE(
            l.autoLearn.addWordToTempDictionary(VNUnicodeString("word" + std::to_string(i))));
    std::vector<std::string> words = l.temporary();
    ASSERT_EQ(words.size(), 30u);
    // Words are kept oldest first. Adding word0 to word30 makes 31, one above the limit, so word0
    // is dropped.
    EXPECT_EQ(words.front(), "word1");
    EXPECT_EQ(words.back(), "word30");
    // A saved list comes back as it was.
    l.autoLearn.setWordsInTemporaryDictionary({"one", "two"});
    // Setting the list replaces the thirty words and does not append to them.
    EXPECT_EQ(l.temporary(), (std::vector<std::string>{"one", "two"}));
}

TEST(AutoLearn, AWordLearnedElsewhereMeanwhileOnlyLeavesTheTemporaryList) {
    Learner l;
    l.accept("vantle");
    // The word becomes known between its two acceptances. The second then only removes it from the
    // temporary list: it is not added to the user words and no notification is sent.
    l.integrator.addKnownWord("vantle");
    l.accept("vantle");
    EXPECT_TRUE(l.temporary().empty());
    EXPECT_FALSE(isUserWord("vantle"));
    EXPECT_TRUE(l.listener.callsNamed("onDictionaryModified").empty());
}

TEST(AutoLearn, DisabledItRecordsNothing) {
    Learner l;
    l.autoLearn.setLastSelectedWord("vantle", false);
    l.autoLearn.sendEvent(VNEventType::WORD_SELECTED);
    l.autoLearn.setEnabled(false);
    // This deletion must not reach the history. Had it been recorded, it would stand between the
    // selection and the SR below, and the word would not be settled.
    l.autoLearn.sendEvent(VNEventType::SL);
    l.autoLearn.setEnabled(true);
    // The history still ends with the accepted word.
    l.autoLearn.sendEvent(VNEventType::SR);
    EXPECT_EQ(l.temporary(), std::vector<std::string>{"vantle"});
}

TEST(AutoLearn, TheHistoryKeepsFiveEventsAndRefusesIndexesBeyondThem) {
    Learner l;
    // With an empty history even the index of the newest event is out of range.
    EXPECT_THROW(l.autoLearn.getPreviousEvent(-1), Vantle::PlainException);
    for (VNEventType e : {VNEventType::SL, VNEventType::SR, VNEventType::SU, VNEventType::SD,
                          VNEventType::SL, VNEventType::SU})
        l.autoLearn.addEvent(e);
    // Six events were added, so the first SL is gone and SR, SU, SD, SL, SU remain. Index -1 is
    // the newest, 1 to 5 count from the oldest, and 0 gives the same event as 1; 6 is beyond the
    // end and throws.
    EXPECT_EQ(l.autoLearn.eventCount(), 5u);
    EXPECT_EQ(l.autoLearn.getPreviousEvent(0), VNEventType::SR);
    EXPECT_EQ(l.autoLearn.getPreviousEvent(-1), VNEventType::SU);
    EXPECT_EQ(l.autoLearn.getPreviousEvent(1), VNEventType::SR);
    EXPECT_EQ(l.autoLearn.getPreviousEvent(2), VNEventType::SU);
    EXPECT_EQ(l.autoLearn.getPreviousEvent(5), VNEventType::SU);
    EXPECT_THROW(l.autoLearn.getPreviousEvent(6), Vantle::PlainException);
}

TEST(AutoLearn, TheControllerLearnsAnUnknownWordTypedAndAcceptedTwice) {
    // No Learner is created here, so the user words are cleared by hand.
    clearUserWords();
    TypingFixture f;
    script(f, "vantle", {"vantle"});
    f.startSession("", 0);
    type(f, "vantle");
    space(f);
    type(f, "vantle");
    // The first acceptance is confirmed by moving on to the next word.
    EXPECT_EQ(f.controller->getWordsInTemporaryDictionary(),
              std::vector<VNUnicodeString>{VNUnicodeString("vantle")});
    space(f);
    // The word typed here does not matter; starting it is what confirms the second acceptance of
    // "vantle".
    type(f, "x");
    EXPECT_TRUE(isUserWord("vantle"));
    EXPECT_EQ(f.host.callsNamed("onDictionaryModified"),
              std::vector<std::string>{"onDictionaryModified(2,\"vantle\")"});
    EXPECT_TRUE(f.controller->getWordsInTemporaryDictionary().empty());
    // Switched off, nothing more is learned.
    f.controller->setAutoLeaning(false);
    script(f, "zorp", {"zorp"});
    // Three rounds are more than the two acceptances that were enough above, so an empty list here
    // is due to the switch.
    for (int i = 0; i < 3; ++i) {
        type(f, "zorp");
        space(f);
    }
    EXPECT_TRUE(f.controller->getWordsInTemporaryDictionary().empty());
    EXPECT_TRUE(f.consistent());
}

} // namespace
