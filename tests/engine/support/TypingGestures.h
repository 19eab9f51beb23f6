#pragma once
// The user's side of the typing-controller tests: taps, swipes, keys, enter
// and emoji as the keyboard sends them, a recording user dictionary, and the
// random driver's actions for all of them.

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "TypingFixture.h"
#include "VNKeyboardID.h"

namespace vantle::test {

namespace gestures {

constexpr VNKeyboardID kLetters = kVNKeyboardIDQWERTY;
constexpr VNKeyboardID kNumbers = kVNKeyboardIDNumbers;
constexpr VNKeyboardID kSymbols = kVNKeyboardIDSymbols;
constexpr VNKeyboardID kEmoji = kVNKeyboardIDEmojis;

// Scripts the candidates of a word typed in lower case, capitalised (as at
// a sentence start) or in capitals.
void script(TypingFixture& f, const std::string& typed, std::vector<VNUnicodeString> candidates);
// The words of the language pack's main word graph, as recognition and the
// dictionary lookups know them.
void knowMainWords(TypingFixture& f, const std::vector<std::string>& words);
// Switches the keyboard page, as the keyboard side does.
void showPage(TypingFixture& f, VNKeyboardID page);
// Whether the process's user-word graph holds the word; and emptying it, for
// tests that look at it.
bool isUserWord(const std::string& word);
void clearUserWords();

// One tap per grapheme of text on the given keyboard page, each its own
// input event. Letters get points of their own, one key apart.
void type(TypingFixture& f, const VNUnicodeString& text, VNKeyboardID keyboard = kLetters);
void space(TypingFixture& f, float velocity = 1);
void swipeLeft(TypingFixture& f, float velocity = 1);
// The backspace key: the back-and-forth path.
void backspaceKey(TypingFixture& f);
void enter(TypingFixture& f);

// A language pack's punctuation rules, in force as after a language load
// (punctuation-space mode 2).
void usePunctuationRules(TypingFixture& f, const std::string& settingsPath);
#ifdef VANTLE_TEST_FIXTURES
inline void useEnglishPunctuationRules(TypingFixture& f) {
    usePunctuationRules(f, std::string(VANTLE_TEST_FIXTURES) + "/grammar/en-US.json");
}
#endif

// The host's text as UTF-8, so that failures show it.
// The controller's i-th text block.
inline VNTextBlock* blockAt(TypingFixture& f, size_t i) {
    return f.controller->getTextBlocks().at(i);
}

inline std::string hostText(const TypingFixture& f) {
    return f.host.text().utf8String();
}

// How often the host saw a callback, by name.
int count(const SimulatedHost& host, const std::string& name);

} // namespace gestures

// Adds taps, symbols, emoji, space, both deletions, enter and shift to the
// driver (the driver's standard actions cover cursor moves and outside edits).
void addGestureActions(RandomTypingDriver& driver);

// The random driver's two standing set-ups, shared by the suite's fixed seeds
// and the soak over many more.
struct RandomRun {
    enum class Scenario {
        // Host-side events only (cursor moves, selections, outside edits,
        // sessions, suggestion cycling) over candidates of other lengths and
        // cases, with apostrophes and emoji, so that cycling moves the text
        // after them about.
        HostEvents,
        // Every gesture as well, under punctuation-space mode 2.
        Gestures,
    };
    Scenario scenario = Scenario::HostEvents;
    uint32_t seed = 1;
    SimulatedHost::Echo echo = SimulatedHost::Echo::AfterEvent;
    int events = 4000;
    // A language pack's settings whose punctuation rules replace the built-in
    // ones (Gestures only); empty keeps the built-in rules.
    std::string rulesPath;
};
::testing::AssertionResult runRandom(const RandomRun& run, int* progress = nullptr);

} // namespace vantle::test
