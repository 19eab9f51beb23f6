/*
 * Turns taps, swipes and keys into controller calls, and builds the random driver's actions from
 * those same gestures. Each gesture function that sends input runs it through the fixture's event,
 * so the selection change the host owes has arrived before the next gesture starts. The current
 * page lives in the integrator's keyboard and outlasts a call, so gestures that switch it put the
 * letters page back. runRandom ties this together: it scripts candidates, starts a session, adds
 * the actions and lets the driver run.
 */
#include "TypingGestures.h"

#include <fstream>

#include <json/reader.h>

#include "TinyRecognition.h"
#include "VNAsyncDawgManager.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"
#include "VNTapsToWords.h"

namespace vantle::test {

namespace gestures {

// Lower-cases the typed text first, then registers the same candidates, unchanged, under each
// form. For "ab" the forms are "ab", "Ab" and "AB"; for a single letter the last two coincide and
// are simply scripted twice.
void script(TypingFixture& f, const std::string& typed, std::vector<VNUnicodeString> candidates) {
    VNUnicodeString lower = VNUnicodeString(typed).lowerCaseString();
    // Cut by grapheme rather than by code unit, so a first letter carrying a combining accent
    // stays whole.
    VNUnicodeString capitalised = lower.gCharAt(0).upperCaseString() +
                                  lower.drop(static_cast<size_t>(lower.lengthOfNextGraphemeAt(0)));
    for (const VNUnicodeString& form : {lower, capitalised, lower.upperCaseString()})
        f.integrator.script(form, candidates);
}

// One search object goes to both the integrator and its utilities. If only one of them got it,
// recognition and the dictionary lookups would disagree about which words exist.
void knowMainWords(TypingFixture& f, const std::vector<std::string>& words) {
    auto search = std::make_shared<VNTapsToWords>(f.integrator.getKeyboard(), f.languageData);
    search->getKeyTapRecognizer()->setDawgFile(makeWordGraph(words));
    f.integrator.setTapsToWords(search);
    f.integrator.getUtilities().setTapsToWords(search);
    for (const std::string& word : words)
        f.integrator.addKnownWord(VNUnicodeString(word));
}

void showPage(TypingFixture& f, VNKeyboardID page) {
    f.integrator.getKeyboard()->setCurrentKeyboardID(page);
}

// The graph hangs off the shared manager, not the fixture, so words learnt in one test are still
// there in the next. Call clearUserWords before relying on a word being absent.
bool isUserWord(const std::string& word) {
    return VNAsyncDawgManager::shared().builder().containsWord(word);
}

void clearUserWords() {
    VNAsyncDawgManager& manager = VNAsyncDawgManager::shared();
    std::set<std::string> words = manager.builder().words();
    std::vector<VNUnicodeString> all(words.begin(), words.end());
    manager.removeWords(all);
}

// The points lie 32 apart on one row, starting at 10: "abc" is tapped at x = 10, 42 and 74. The
// letters page is shown afterwards whatever page was up before the call.
void type(TypingFixture& f, const VNUnicodeString& text, VNKeyboardID keyboard) {
    showPage(f, keyboard);
    float x = 10;
    // The index counts code units and advances by a whole grapheme, so an emoji with a skin tone
    // is one tap, not several.
    for (int i = 0; i < static_cast<int>(text.length()); i += text.lengthOfNextGraphemeAt(i)) {
        VNUnicodeString ch = text.graphemeAtIndex(i);
        f.event([&] { f.controller->sendPoint(x, 50, 1000, 0, ch); });
        x += 32;
    }
    showPage(f, kLetters);
}

void space(TypingFixture& f, float velocity) {
    f.event([&] { f.controller->swipeRight(VNUnicodeString(), velocity); });
}

void swipeLeft(TypingFixture& f, float velocity) {
    f.event([&] { f.controller->swipeLeft(velocity); });
}

void backspaceKey(TypingFixture& f) {
    f.event([&] { f.controller->backAndForthSwipe(0); });
}

void enter(TypingFixture& f) {
    f.event([&] { f.controller->enterSwipe(1); });
}

// The ASSERT returns from this function only. After a missing or malformed file the test is marked
// as failed, but the caller carries on with the rules and the mode it had before.
void usePunctuationRules(TypingFixture& f, const std::string& path) {
    std::ifstream in(path);
    Json::Value settings;
    Json::CharReaderBuilder builder;
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(builder, in, &settings, &errors)) << path << ": " << errors;
    f.controller->initializeGrammarRules(settings);
    f.controller->setPunctuationSpaceMode(VNPunctuationSpaceMode_SETTINGS);
}

// Matches the name together with its opening bracket, so a callback whose name merely begins with
// the same letters is not counted.
int count(const SimulatedHost& host, const std::string& name) {
    int n = 0;
    for (const std::string& call : host.calls())
        n += call.starts_with(name + "(") ? 1 : 0;
    return n;
}

} // namespace gestures

// The weights here add up to 113, so among these actions a letter tap has 40 chances in 113. Each
// action draws only from the generator it is handed, which is what lets a seed repeat its run, and
// returns the text that describes the event when a run fails.
void addGestureActions(RandomTypingDriver& driver) {
    using namespace gestures;
    // These lists are static because the driver keeps the actions and runs them after this
    // function has returned.
    static const char* const kLettersToType[] = {"a", "b", "e", "h", "l", "o", "T", "é", "'", "-"};
    static const char* const kSymbolsToType[] = {".", ",", "?", "!", "\"", "(", ")",
                                                 "#", "3", "@", "'", "-",  ";", ":"};
    static const char* const kEmojiToType[] = {"😊", "🇫🇷", "👍🏽", "🔥"};
    // Both bounds of the distribution are inclusive, hence the size minus one. An empty list would
    // wrap that around to a huge index.
    auto any = [](std::mt19937& rng, const auto& list) {
        std::uniform_int_distribution<size_t> at(0, std::size(list) - 1);
        return VNUnicodeString(list[at(rng)]);
    };
    driver.add("tap letter", 40, [any](TypingFixture& f, std::mt19937& rng) {
        VNUnicodeString ch = any(rng, kLettersToType);
        type(f, ch, kLetters);
        return "tap " + ch.utf8String();
    });
    driver.add("tap symbol", 14, [any](TypingFixture& f, std::mt19937& rng) {
        VNUnicodeString ch = any(rng, kSymbolsToType);
        // The page is drawn independently of the symbol, so the same mark can arrive from either
        // page.
        VNKeyboardID page = std::uniform_int_distribution<int>(0, 1)(rng) ? kNumbers : kSymbols;
        type(f, ch, page);
        return "tap symbol " + ch.utf8String() + " on page " + std::to_string(page);
    });
    driver.add("tap emoji", 5, [any](TypingFixture& f, std::mt19937& rng) {
        VNUnicodeString ch = any(rng, kEmojiToType);
        type(f, ch, kEmoji);
        return "tap emoji " + ch.utf8String();
    });
    driver.add("space", 16, [](TypingFixture& f, std::mt19937& rng) {
        // One space in three has velocity 0, the others 1.
        float velocity = std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? 0.0f : 1.0f;
        space(f, velocity);
        return "space, velocity " + std::to_string(velocity);
    });
    // The numbers page has to stay up while the space is handled, and the letters page returns
    // before the next action runs.
    driver.add("space on a symbol page", 3, [](TypingFixture& f, std::mt19937&) {
        showPage(f, kNumbers);
        space(f, 1);
        showPage(f, kLetters);
        return std::string("space on the numbers page");
    });
    driver.add("swipe left", 14, [](TypingFixture& f, std::mt19937& rng) {
        float velocity = std::uniform_int_distribution<int>(0, 1)(rng) ? 2.0f : 0.0f;
        // The swipe gets velocity 1 or 2 with equal chance; a drawn 0 becomes 1.
        swipeLeft(f, velocity == 0 ? 1.0f : velocity);
        return std::string("swipe left");
    });
    driver.add("backspace key", 10, [](TypingFixture& f, std::mt19937&) {
        backspaceKey(f);
        return std::string("backspace key");
    });
    driver.add("enter", 5, [](TypingFixture& f, std::mt19937&) {
        enter(f);
        return std::string("enter");
    });
    driver.add("shift", 3, [](TypingFixture& f, std::mt19937&) {
        f.event([&] { f.controller->shiftPressed("test", true); });
        return std::string("shift");
    });
    // These calls go straight to the controller, without the fixture's event step. A mode stays in
    // force for the events after it, so correction switched off lasts until a later draw switches
    // it on again, and a long run mixes the modes with all the other gestures.
    driver.add("modes", 3, [](TypingFixture& f, std::mt19937& rng) {
        // Nine equally likely draws: 0 to 4 and 6 to 8 have their own cases, and 5 falls to the
        // default, the punctuation space mode.
        std::uniform_int_distribution<int> pick(0, 8);
        switch (pick(rng)) {
        case 6:
            f.controller->setTextFieldType(std::uniform_int_distribution<int>(0, 1)(rng)
                                               ? VNTextFieldType_AUTOCORRECTION_OFF_BY_USER
                                               : VNTextFieldType_TEXT);
            return "text field type " + std::to_string(f.controller->getTextFieldType());
        case 7:
            f.controller->setCapitalizationMode(
                static_cast<VNCapitalizationMode>(std::uniform_int_distribution<int>(0, 3)(rng)));
            return "capitalization mode " + std::to_string(f.controller->getCapitalizationMode());
        case 8:
            f.controller->longPress(static_cast<VNLongPressType>(1), 10, 10);
            return std::string("accurate long press");
        case 0:
            f.controller->setCorrectionMode(VNCorrectionMode_NORMAL);
            return std::string("correction on");
        case 1:
            f.controller->setCorrectionMode(VNCorrectionMode_NO_AUTOCORRECTION);
            return std::string("correction off");
        case 2:
            f.controller->setDeleteMode(VNDeleteMode_FAST);
            return std::string("fast delete");
        case 3:
            f.controller->setDeleteMode(VNDeleteMode_NORMAL);
            return std::string("normal delete");
        case 4:
            f.controller->setFieldAction(
                static_cast<VNFieldAction>(std::uniform_int_distribution<int>(0, 6)(rng)));
            return "field action " + std::to_string(f.controller->getCurrentFieldAction());
        default:
            f.controller->setPunctuationSpaceMode(
                static_cast<VNPunctuationSpaceMode>(std::uniform_int_distribution<int>(0, 2)(rng)));
            return std::string("punctuation space mode");
        }
    });
}

::testing::AssertionResult runRandom(const RandomRun& run, int* progress) {
    TypingFixture f(run.echo);
    if (run.scenario == RandomRun::Scenario::HostEvents) {
        f.integrator.defaultAnswer = {"alpha", "Beta", "g\u00e4mma", "x\U0001F60Ay", "don't"};
        // Registered directly, without the capitalised forms that the gesture helper adds.
        f.integrator.script("a", {"A", "an", "as"});
    } else {
        using namespace gestures;
        f.integrator.defaultAnswer = {"hello", "help", "hole"};
        script(f, "a", {"A", "an", "as"});
        // "of the" contains a space, so choosing this candidate turns one typed word into two.
        script(f, "ab", {"of the", "about"});
        script(f, "be", {"be", "bee", "been"});
        knowMainWords(f, {"hello", "help", "be"});
        // Needed here for runs on the built-in rules; usePunctuationRules sets the same mode again
        // once it has loaded a file.
        f.controller->setPunctuationSpaceMode(VNPunctuationSpaceMode_SETTINGS);
        if (!run.rulesPath.empty()) usePunctuationRules(f, run.rulesPath);
    }
    // Position 6 is just before the "h" of "here", so the run begins with text on both sides of
    // the cursor. Candidates, words and rules are in place by now, before the session's first
    // event.
    f.startSession("Start here. a b", 6);
    RandomTypingDriver driver(f, run.seed);
    driver.addStandardActions();
    // Adding, removing or reweighting actions can change what a given seed replays.
    if (run.scenario == RandomRun::Scenario::Gestures) addGestureActions(driver);
    // A null pointer is fine here: it is also the driver's initial value and means that nobody is
    // watching.
    driver.reportProgressTo(progress);
    return driver.run(run.events);
}

} // namespace vantle::test
