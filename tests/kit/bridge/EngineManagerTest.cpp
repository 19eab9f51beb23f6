/*
 * Checks the engine manager between a simulated host field and the engine, in both directions: the
 * engine's edits are written into the field, and the field's notices decide when a typing session
 * starts and where the engine puts its cursor. The keyboard tests call start() first, which
 * obtains the shared manager and attaches the input view controller to it. They then change the
 * field or call the manager, and use settle() to let queued notices and delayed work run before
 * looking at the outcome. Results are read from the field, from recorded delegate and audio calls,
 * and from the engine's typing controller.
 */
#include "BridgeTestSupport.h"
#include "VantleAPITestSeam.h"

#include <NotificationCenter.h>
#include <PropertyList.h>
#include <VNTypingController.h>
#include <VantleAPI.h>
#include <VantleAPIpImpl.h>
#include <VantleEventManager.h>
#include <VantleSettingsManager.h>

#include <fstream>
#include <random>

namespace vantle::test {
namespace {

// --- Writing composing text into the host ----------------------------------------

struct Replacement {
    const char* name;
    const char* text; // the host field; "|" marks the cursor
    // Location and length count UTF-16 units, while the strings here are UTF-8. The emoji after
    // "hi " is therefore {3, 2}: two units, though four bytes.
    TextRange region; // the engine's composing region
    const char* replacement;
    const char* expected; // the field afterwards, "|" at the cursor
    // Counts the deletions sent to the host, not the units removed: one deletion takes a whole
    // visible character, such as an emoji of two units.
    int deletions;
};

// The text is cut as UTF-16 because the selection counts those units. With the cursor after "hi "
// and an emoji the location is 5, while the UTF-8 text is seven bytes long.
std::string withCursor(const HostDocument& doc) {
    const std::u16string& units = doc.units();
    const auto cursor = static_cast<size_t>(doc.selection().location);
    std::string out = VNUnicodeString(units.substr(0, cursor)).utf8String();
    out.push_back('|');
    out.append(VNUnicodeString(units.substr(cursor)).utf8String());
    return out;
}

// The reverse of withCursor: "hel|lo" becomes "hello" with the cursor at 3. The marked text must
// contain a bar, since the position found is used without a check.
void place(HostDocument& doc, const std::string& marked) {
    const std::size_t bar = marked.find('|');
    const std::string text = marked.substr(0, bar) + marked.substr(bar + 1);
    const int cursor = static_cast<int>(VNUnicodeString(marked.substr(0, bar)).length());
    doc.setText(text, {cursor, 0});
}

TEST_F(KeyboardTest, ComposingTextReplacesExactlyItsRegion) {
    // The deletions follow from what has to be removed back to the first difference. For "teh
    // big|" with "the", the "t" stays, the six units "eh big" are deleted and "he big" is typed.
    // With the cursor inside the region, as in "hel|lo", all five letters go even though the new
    // text starts with them. A region that ends beyond the text, or starts before it, leaves the
    // field as it was.
    const Replacement cases[] = {
        {"common prefix kept", "I am hel|", {5, 3}, "hello", "I am hello|", 0},
        {"only the differing end", "the cat|", {4, 3}, "car", "the car|", 1},
        {"whole word", "hello|", {0, 5}, "", "|", 5},
        {"tail put back", "teh big|", {0, 3}, "the", "the big|", 6},
        {"empty field", "|", {0, 0}, "Hi", "Hi|", 0},
        {"emoji is one deletion",
         "hi \xF0\x9F\x98\x80|",
         {3, 2},
         "\xF0\x9F\x98\x83",
         "hi \xF0\x9F\x98\x83|",
         1},
        {"combining sequence is one deletion",
         "cafe\xCC\x81|",
         {0, 5},
         "caf\xC3\xA9",
         "caf\xC3\xA9|",
         1},
        {"region past the cursor", "hel|lo", {0, 5}, "hello ", "hello |", 5},
        {"region out of reach", "hel|l", {0, 5}, "hello", "hel|l", 0},
        {"region before the field", "ab|", {-3, 2}, "x", "ab|", 0},
    };
    start();
    for (const Replacement& c : cases) {
        place(*document, c.text);
        settle();
        // The manager takes a start and an end, not a length: {5, 3} is passed as 5 and 8.
        manager->storeComposingRangeStart(c.region.location, c.region.location + c.region.length);
        // Clears the count after the text is placed, so that it covers this replacement alone.
        document->resetKeyboardEdits();
        // True is expected for the unreachable regions too, so the answer does not tell whether
        // the field changed.
        EXPECT_TRUE(manager->replaceComposingText(VNUnicodeString(c.replacement))) << c.name;
        EXPECT_EQ(withCursor(*document), c.expected) << c.name;
        EXPECT_EQ(document->keyboardEdits().deletions, c.deletions) << c.name;
        // Checked before the host's notices run: the manager must hold the new text as soon as the
        // replacement returns.
        EXPECT_EQ(manager->lastDocumentContext(), document->text()) << c.name;
        // The cases share one manager, so this one's notices must be delivered before the next
        // text is placed.
        settle();
    }
}

// Any region the host can reach, in any text: what is outside the region
// stays, the region becomes the new text, and the cursor keeps its place
// relative to the region's end.
TEST_F(KeyboardTest, ReplacementsOfRandomRegionsTouchNothingElse) {
    // Each entry is one visible character, but they take from one to five UTF-16 units: the flag
    // takes four and the joined emoji five. Code that mixes up deletions and units is caught by
    // the longer ones.
    const std::vector<std::u16string> clusters = {u"a",
                                                  u"b",
                                                  u" ",
                                                  u"e\u0301",
                                                  u"\U0001F600",
                                                  u"\U0001F1EB\U0001F1F7",
                                                  u"\U0001F469\u200D\U0001F4BB",
                                                  u"\u00E9"};
    // The fixed seed lets a failing round come back with the same library.
    std::mt19937 random(7);
    // Both ends are included, so pick(3) gives 0 to 3, and an index needs the size less one.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n)(random); };
    // Builds text from count random characters. When asked, it also notes the offset before the
    // first and after each of them: "a" and a flag give 0, 1 and 5. Regions and cursors are chosen
    // from these offsets, so they do not start out inside a character.
    auto text = [&](int count, std::vector<int>* bounds) {
        std::u16string out;
        if (bounds) bounds->push_back(0);
        for (int i = 0; i < count; ++i) {
            out += clusters[static_cast<size_t>(pick(static_cast<int>(clusters.size()) - 1))];
            if (bounds) bounds->push_back(static_cast<int>(out.size()));
        }
        return out;
    };
    start();
    for (int round = 0; round < 150; ++round) {
        std::vector<int> bounds;
        const std::u16string field = text(pick(8), &bounds);
        const int last = static_cast<int>(bounds.size()) - 1;
        // Drawing the second end from what is left keeps from <= to <= last. The region may be
        // empty, and the cursor may fall before, inside or after it. An empty field has the single
        // bound 0, which makes all three 0.
        const int from = pick(last), to = from + pick(last - from), cursor = pick(last);
        const TextRange region{bounds[static_cast<size_t>(from)],
                               bounds[static_cast<size_t>(to)] - bounds[static_cast<size_t>(from)]};
        const int at = bounds[static_cast<size_t>(cursor)];
        std::u16string replacement = text(pick(4), nullptr);
        // One round in four gets an extra space at the end, because a replacement that ends in a
        // space follows a different cursor rule.
        if (pick(3) == 0) replacement += u" ";

        document->setText(VNUnicodeString(field).utf8String(), {at, 0});
        settle();
        manager->storeComposingRangeStart(region.location, region.end());
        manager->replaceComposingText(VNUnicodeString(replacement));
        // A cursor move back into the region runs after the replacement has returned, so the
        // position can be checked only after this.
        settle();

        const std::u16string expected = field.substr(0, static_cast<size_t>(region.location)) +
                                        replacement +
                                        field.substr(static_cast<size_t>(region.end()));
        const std::string context =
            "field <" + VNUnicodeString(field).utf8String() + "> cursor " + std::to_string(at) +
            " region " + std::to_string(region.location) + "+" + std::to_string(region.length) +
            " replacement <" + VNUnicodeString(replacement).utf8String() + ">";
        ASSERT_EQ(document->units(), expected) << context;
        // Distance from the region's end to the cursor, negative when the cursor was before that
        // end.
        const int afterRegion = at - region.end();
        // The cursor is taken back unless the new text is empty or ends in a space; in those two
        // cases it stays at the end of the new text.
        const bool movesBack =
            afterRegion < 0 && !replacement.empty() && replacement.back() != u' ';
        // With the cursor at 3 in "hello" and the region 0+5, "Hello" gives 0 + 5 - 2 = 3, while
        // "hello " leaves it at 6. The sum can fall below zero: cursor 0, region 3+2 and the
        // replacement "x" give 3 + 1 - 5 = -1, which is raised to 0 below.
        const int expectedCursor = region.location + static_cast<int>(replacement.size()) +
                                   (afterRegion >= 0 || movesBack ? afterRegion : 0);
        // Moved back by UTF-16 units into the new text, the cursor may land
        // inside a surrogate pair, which the host never allows.
        int cursorAfter = std::max(expectedCursor, 0);
        if (cursorAfter > 0 && cursorAfter < static_cast<int>(expected.size()) &&
            expected[static_cast<size_t>(cursorAfter)] >= 0xDC00 &&
            expected[static_cast<size_t>(cursorAfter)] <= 0xDFFF)
            --cursorAfter;
        ASSERT_EQ(document->selection().location, cursorAfter) << context;
    }
}

TEST_F(KeyboardTest, ACursorInsideTheRegionGoesBackOnceAfterTheNextNotice) {
    start();
    place(*document, "hel|lo");
    settle();
    manager->storeComposingRangeStart(0, 5);
    manager->replaceComposingText(VNUnicodeString("Hello"));
    // The text is in place at once, but the cursor is still at its end. The move back is left
    // pending, because it has to wait for the host's notice.
    EXPECT_EQ(withCursor(*document), "Hello|");
    EXPECT_TRUE(manager->pendingForceCursorMove());
    // The cursor was at 3 and the region ended at 5, so it has to go back by 2.
    EXPECT_EQ(manager->cursorMoveDelta(), -2);

    // Two notices before the move runs still move the cursor once.
    RunLoop::main().runUntilIdle();
    // A second notice by hand, on top of those the host has just delivered.
    inputViewController->textDidChange(nullptr);
    settle();
    EXPECT_EQ(withCursor(*document), "Hel|lo");
    EXPECT_FALSE(manager->pendingForceCursorMove());
    // Counts what both notices led to. Had each of them moved the cursor by 2, the total would be
    // 4.
    EXPECT_EQ(document->keyboardEdits().cursorAdjustments, 2);

    // A move that is no longer pending does nothing.
    manager->forceMoveCursor();
    EXPECT_EQ(withCursor(*document), "Hel|lo");
}

TEST_F(KeyboardTest, InExtensionModeTheTextInputIsEditedDirectly) {
    start();
    // A second document, separate from the fixture's host field, so that the test can tell which
    // of the two was edited.
    HostDocument own(RunLoop::main());
    own.setText("my teh", {6, 0});
    manager->setInExtensionMode(true);
    manager->setTextInput(&own);
    manager->storeComposingRangeStart(3, 6);
    manager->replaceComposingText(VNUnicodeString("the"));
    EXPECT_EQ(own.text(), "my the");
    EXPECT_EQ(manager->getText(), "my the");
    EXPECT_EQ(manager->getSelection(), (TextRange{6, 0}));
    // The text has six units, so 4 to 40 becomes 4 to 6. That is "he", and "my the" turns into "my
    // tee".
    manager->storeComposingRangeStart(4, 40); // cut to the document, never widened
    manager->replaceComposingText(VNUnicodeString("ee"));
    EXPECT_EQ(own.text(), "my tee");
    EXPECT_EQ(document->text(), "") << "the host field is left alone";
    // The shared manager outlives this local document, so it must let go of it before the test
    // ends.
    manager->setTextInput(nullptr);
    manager->setInExtensionMode(false);
}

// --- Typing sessions from the host's notices ---------------------------------------

TEST_F(KeyboardTest, SessionsStartForNewFieldsAndOutsideEditsButNotForTheEnginesOwnEdits) {
    start();
    document->setText("hi"); // the field now holds text the keyboard never saw
    settle();
    ASSERT_EQ(inputViewController->sessionStarts, std::vector<bool>{true});

    // Runs one change and returns the answers to its notices alone. Clearing first drops the
    // earlier ones, and settling before the return gives the host time to deliver.
    auto notices = [&](const std::function<void()>& change) {
        inputViewController->sessionStarts.clear();
        change();
        settle();
        return inputViewController->sessionStarts;
    };
    // An edit made through the manager is recognised when its notice arrives, so the running
    // session goes on.
    EXPECT_EQ(notices([&] {
                  manager->replaceTextInRange({0, 2}, "Hi");
              }),
              std::vector<bool>{false})
        << "the engine's own edit";
    EXPECT_EQ(notices([&] {
                  document->replaceRange({2, 0}, " there");
              }),
              std::vector<bool>{true})
        << "an outside edit";
    // No text changes here. The cursor goes from the end of "Hi there" to 2, so the text after it
    // grows from nothing to the six units of " there", and that alone starts a session.
    EXPECT_EQ(notices([&] {
                  document->setSelectedRange({2, 0});
              }),
              std::vector<bool>{true})
        << "the text after the cursor changed length";
    EXPECT_EQ(notices([&] { document->setText(""); }), std::vector<bool>{true}) << "an empty field";
    // Replacing nothing with nothing must not reach the host as a change. The list is empty, which
    // is not the same as a notice answered with false.
    EXPECT_EQ(notices([&] {
                  manager->replaceTextInRange({0, 0}, "");
              }),
              std::vector<bool>{})
        << "no change, no notice";
    EXPECT_GE(control.count("enableReturnKeyNow"), 3u);
}

TEST_F(KeyboardTest, TheCursorTheHostReportsReachesTheEngine) {
    start();
    document->setText("one two three");
    settle(); // a new session at the end of the text
    VNTypingController& engine = controllerOf(*manager->apiManager().getApi());
    // The 13 units of "one two three": the new session took the cursor from the end of the field.
    ASSERT_EQ(engine.getUserCursorPos(), 13);

    // Only the selection notice tells the engine where the cursor went; the
    // host hands no text input with it, so the proxy says where.
    document->setInputDelegate(nullptr);
    // With the input delegate detached this change raises no notice at the manager, so the engine
    // stays at 13 until the direct call below.
    document->setSelectedRange({3, 0});
    settle();
    manager->selectionDidChange(nullptr);
    EXPECT_EQ(engine.getUserCursorPos(), 3);
    EXPECT_EQ(manager->getKeyboardState().selectionStart, 3);
    EXPECT_EQ(manager->lastCursonPosition(), (TextRange{3, 0}));
}

// --- Field traits and settings -------------------------------------------------------

struct TraitsCase {
    const char* name;
    // In order: keyboard type, return key, capitalization, autocorrection and whether the field is
    // secure.
    TextInputTraits traits;
    bool autoCapitalization, autoCorrection; // the user's settings
    // Fields for URLs and e-mail addresses and secure fields get no capitalization, whatever their
    // trait asks for. The same holds when the user has switched it off.
    VNCapitalizationMode capitalization;
    // The keyboard type can override the return key: Send becomes GO in the e-mail field, though
    // by itself it maps to DEFAULT_OR_SEND.
    VNFieldAction action;
    // This is where the user's autocorrection switch shows, as a field type of its own. A secure
    // field is still TEXT here.
    VNTextFieldType fieldType;
    // A field that refuses autocorrection loses it in the "words, search" case but not in the
    // e-mail case, where the field type already sets it apart. Switching it off in the settings
    // leaves this mode at NORMAL.
    VNCorrectionMode correction;
};

TEST_F(KeyboardTest, FieldTraitsBecomeEngineModes) {
    using K = KeyboardType;
    using R = ReturnKeyType;
    using A = AutocapitalizationType;
    using C = AutocorrectionType;
    // Each row gives the field's traits, the user's two settings and the four engine modes that
    // come out of them together. The last row uses numbers that the host's enumerations do not
    // name; they must end in the defaults, not in an error.
    const TraitsCase cases[] = {
        {"plain",
         {K::Default, R::Default, A::Sentences, C::Default, false},
         true,
         true,
         VNCapitalizationMode_SENTENCES,
         VNFieldAction_DEFAULT_OR_SEND,
         VNTextFieldType_TEXT,
         VNCorrectionMode_NORMAL},
        {"url",
         {K::URL, R::Go, A::Sentences, C::Default, false},
         true,
         true,
         VNCapitalizationMode_NONE,
         VNFieldAction_GO,
         VNTextFieldType_EMAIL_OR_URL,
         VNCorrectionMode_NORMAL},
        {"e-mail",
         {K::EmailAddress, R::Send, A::Words, C::No, false},
         true,
         true,
         VNCapitalizationMode_NONE,
         VNFieldAction_GO,
         VNTextFieldType_EMAIL_OR_URL,
         VNCorrectionMode_NORMAL},
        {"words, search",
         {K::Default, R::Search, A::Words, C::No, false},
         true,
         true,
         VNCapitalizationMode_WORDS,
         VNFieldAction_SEARCH,
         VNTextFieldType_TEXT,
         VNCorrectionMode_NO_AUTOCORRECTION},
        {"all caps, done",
         {K::Default, R::Done, A::AllCharacters, C::Yes, false},
         true,
         true,
         VNCapitalizationMode_ALL_CHARACTERS,
         VNFieldAction_DONE,
         VNTextFieldType_TEXT,
         VNCorrectionMode_NORMAL},
        {"user switched both off",
         {K::Default, R::Next, A::Sentences, C::Default, false},
         false,
         false,
         VNCapitalizationMode_NONE,
         VNFieldAction_NEXT,
         VNTextFieldType_AUTOCORRECTION_OFF_BY_USER,
         VNCorrectionMode_NORMAL},
        {"secure",
         {K::Default, R::Join, A::Sentences, C::Default, true},
         true,
         true,
         VNCapitalizationMode_NONE,
         VNFieldAction_JOIN_OR_ROUTE,
         VNTextFieldType_TEXT,
         VNCorrectionMode_NORMAL},
        {"unknown return key",
         {K::Default, static_cast<R>(42), static_cast<A>(9), C::Default, false},
         true,
         true,
         VNCapitalizationMode_SENTENCES,
         VNFieldAction_DEFAULT_OR_SEND,
         VNTextFieldType_TEXT,
         VNCorrectionMode_NORMAL},
    };
    start();
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    VNTypingController& engine = controllerOf(*manager->apiManager().getApi());
    for (const TraitsCase& c : cases) {
        // Both settings are in place before the traits are applied, because the modes are worked
        // out from the two together. The rows share one manager, so each must also replace what
        // the row before it left behind.
        settings.saveSetting(VANTLE_SETTINGS_USER_AUTO_CAPITALIZATION, Value(c.autoCapitalization));
        settings.saveSetting(VANTLE_SETTINGS_USER_AUTO_CORRECTION, Value(c.autoCorrection));
        manager->configureKeyboardTextInputTrait(c.traits);
        EXPECT_EQ(manager->apiManager().getCapitalizationMode(), c.capitalization) << c.name;
        EXPECT_EQ(manager->apiManager().getFieldAction(), c.action) << c.name;
        EXPECT_EQ(engine.getTextFieldType(), c.fieldType) << c.name;
        EXPECT_EQ(engine.getCorrectionMode(), c.correction) << c.name;
    }
}

TEST_F(KeyboardTest, ReAppliedSettingsKeepTheFieldsModes) {
    start();
    VNTypingController& engine = controllerOf(*manager->apiManager().getApi());
    manager->configureKeyboardTextInputTrait({KeyboardType::URL, ReturnKeyType::Go,
                                              AutocapitalizationType::Sentences,
                                              AutocorrectionType::Default, false});
    VantleSettingsManager::sharedSettingsManager().loadSettings(); // every setting re-applied
    // The field asks for sentences but is a URL field, so NONE shows that the settings were
    // combined with the field's traits again and did not replace them.
    EXPECT_EQ(manager->apiManager().getCapitalizationMode(), VNCapitalizationMode_NONE);
    EXPECT_EQ(engine.getTextFieldType(), VNTextFieldType_EMAIL_OR_URL);

    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_FAST_DELETE,
                                                               Value(false));
    // Saving a single setting takes effect on the running engine at once, without a reload, and
    // leaves the field type alone.
    EXPECT_EQ(engine.getDeleteMode(), VNDeleteMode_NORMAL);
    EXPECT_EQ(engine.getTextFieldType(), VNTextFieldType_EMAIL_OR_URL);
}

TEST_F(KeyboardTest, ASecureFieldLearnsNothingAndEditsNoWordList) {
    start();
    VNDictionaryManager words;
    control.wordLists = &words;
    // Puts the word into the engine first, as if it had just been learned. It is not in the tiny
    // pack, so finding it later can only come from this call.
    manager->apiManager().addWordsToDictionary({{"zqxjvw", Value("")}});
    ASSERT_TRUE(manager->apiManager().doesWordExists("zqxjvw"));

    manager->configureKeyboardTextInputTrait({KeyboardType::Default, ReturnKeyType::Done,
                                              AutocapitalizationType::None, AutocorrectionType::No,
                                              true});
    // The engine reports a word after learning it, so in a secure field ignoring the event would
    // not be enough: the word has to be removed from the engine again. The control delegate is not
    // told, and no dictionary file is written.
    manager->dictionaryModifiedFromAPIWithEvent(VNDictionaryChangeEvent_AUTO_LEARNED, "zqxjvw");
    EXPECT_FALSE(manager->apiManager().doesWordExists("zqxjvw")) << "the learning is taken back";
    EXPECT_TRUE(control.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(sharedResources() / VANTLE_INTERNAL_DICTIONARY_FILE));

    // In an ordinary field the same events reach the word lists; a word the
    // engine learned by itself is kept like one the user added.
    manager->configureKeyboardTextInputTrait({});
    manager->dictionaryModifiedFromAPIWithEvent(VNDictionaryChangeEvent_AUTO_LEARNED, "zqxjvw");
    manager->dictionaryModifiedFromAPIWithEvent(VNDictionaryChangeEvent_ADDED_BY_USER, "mine");
    EXPECT_EQ(words.dictionaryWords(), (std::vector<std::string>{"mine", "zqxjvw"}));
    // A removal takes the word off the list by the same route through the control delegate, and
    // the learned word stays.
    manager->dictionaryModifiedFromAPIWithEvent(VNDictionaryChangeEvent_REMOVED_BY_USER, "mine");
    EXPECT_EQ(words.dictionaryWords(), std::vector<std::string>{"zqxjvw"});
}

// --- Engine callbacks ------------------------------------------------------------------

TEST_F(KeyboardTest, EngineMessagesReachTheKeyboard) {
    start();
    document->setText("ab");
    settle();
    manager->messageReceivedFromAPI(VNMessageType_NO_NEXT_SUGGESTION, "");
    manager->messageReceivedFromAPI(VNMessageType_NO_PREVIOUS_SUGGESTION, "");
    // A backspace message from the engine deletes in the host field, which turns "ab" into "a".
    manager->messageReceivedFromAPI(VNMessageType_BACKSPACE, "");
    // A message number without a name is passed over without touching the field or the delegate.
    manager->messageReceivedFromAPI(static_cast<VNMessageType>(77), "ignored");
    EXPECT_EQ(document->text(), "a");
    EXPECT_EQ(control.count("noNextSuggestion"), 1u);
    EXPECT_EQ(control.count("noPreviousSuggestion"), 1u);

    manager->suggestionsFromAPI({"cat", "car"}, 1, VNSuggestionsType_WORDS);
    EXPECT_TRUE(manager->isShowingSuggestion());
    EXPECT_EQ(manager->suggestionSelectedIndex(), 1);
    manager->selectedSuggestionsChangedFromAPI(0);
    EXPECT_EQ(manager->suggestionSelectedIndex(), 0);
    // An empty list is how the engine takes the suggestions away, so the manager must stop
    // reporting them as shown.
    manager->suggestionsFromAPI({}, 0, VNSuggestionsType_EMPTY);
    EXPECT_FALSE(manager->isShowingSuggestion());
    manager->sendSpeakFromAPI("spoken");
    EXPECT_EQ(audio->calls.back(), "speak spoken");
}

TEST_F(KeyboardTest, EveryTenthEmojiIsCounted) {
    start();
    for (int i = 0; i < 21; ++i)
        manager->handleEmoji("\xF0\x9F\x98\x80");
    // The stored count goes up with every emoji, whereas events are sent at each tenth.
    EXPECT_EQ(VantleSettingsManager::sharedSettingsManager().integerSetting(
                  VANTLE_EVENT_COUNT_EMOJIS_TYPED),
              21);
    std::optional<Dictionary> events = VantleEventManager::getEvents();
    ASSERT_TRUE(events);
    // Of 21 emojis the twentieth is the last to cause an event, so some event must carry 20. The
    // search goes by value and does not depend on the event's key.
    bool counted = false;
    for (const auto& [key, value] : *events)
        counted = counted || value.integerValue() == 20;
    EXPECT_TRUE(counted) << describe(Value(*events));
}

TEST_F(KeyboardTest, GesturesPlayTheirSounds) {
    start();
    manager->handleSpace(0);
    // A space with no velocity still counts as a swipe to the right, until the backspace below
    // resets it.
    EXPECT_TRUE(manager->isLastActionSwipeRight());
    manager->handleSpace(2.5f);
    manager->handleBackspace(1.0f);
    EXPECT_FALSE(manager->isLastActionSwipeRight());
    manager->handleNextSuggestion();
    manager->setActiveKeyboardID(kVNKeyboardIDLetters);
    // The sounds are compared in order. Switching the keyboard is announced with its number, which
    // is 0 for the letters.
    EXPECT_EQ(audio->calls,
              (std::vector<std::string>{"flick", "flick", "flickUpDown", "announce 0"}));
}

// --- Loading and the shared instance ---------------------------------------------------

TEST_F(KeyboardTest, AMissingPackFallsBackToTheBundledLanguage) {
    start();
    ASSERT_TRUE(manager->isResourceLoaded());
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    settings.saveSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY, Value("fr-FR"));
    Error error;
    // True means that some language is loaded, not that it is the one asked for. A caller learns
    // which one from currentLanguage, and the saved setting is changed to match, here from fr-FR
    // to en-US.
    EXPECT_TRUE(manager->loadLanguage("fr-FR", &error));
    EXPECT_EQ(manager->currentLanguage(), "en-US");
    EXPECT_EQ(settings.currentLanguage(), "en-US");
    EXPECT_EQ(manager->apiManager().loadedLanguage(), "en-US");
}

TEST_F(KeyboardTest, APackThatFailsToLoadAnswersNoWithTheLoadError) {
    start();
    // The file has the name and place where the manager looks for this language, so the pack is
    // found and then fails to load. Unlike a missing pack, this does not fall back to the bundled
    // language.
    std::ofstream(sharedResources() / "resourceArchive-de-DE.jet") << "VNsa but nothing else";
    Error error;
    EXPECT_FALSE(manager->loadLanguage("de-DE", &error));
    EXPECT_EQ(error.domain, "com.morravine.vantle");
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(error.description, "VantleEngineResourceLoadError");
    EXPECT_FALSE(error.failureReason.empty());
    // The engine loaded by start() is gone after the failure, although currentLanguage still names
    // its language. Whether input works has to be asked here and not there.
    EXPECT_FALSE(manager->isResourceLoaded());
    EXPECT_EQ(manager->currentLanguage(), "en-US") << "still the last language loaded";

    // Input without a loaded pack does nothing, and certainly does not abort.
    manager->handlePoint({100, 100});
    manager->handleSpace(1.0f);
    manager->startTypingSession();
    EXPECT_EQ(document->text(), "");
}

TEST_F(BridgeTest, WithoutAnyPackTheKeyboardStartsWithoutAnEngine) {
    // The base fixture has already written this pack. It must go before the shared manager is
    // first requested, because that request loads the language.
    std::filesystem::remove(bundle / "resourceArchive-en-US.jet");
    RecordingControlDelegate control;
    // There is no data delegate either, so the manager has no field to read, and getText below
    // answers with an empty string.
    VantleEngineManager& manager =
        VantleEngineManager::sharedVantleEngineManagerWithControlDelegate(&control, nullptr);
    EXPECT_FALSE(manager.isResourceLoaded());
    Error error;
    EXPECT_FALSE(manager.loadLanguage("en-US", &error));
    // Code 2 stands for no pack at all, not even the bundled one, while code 1 is a pack that was
    // found but did not load.
    EXPECT_EQ(error.code, 2);
    EXPECT_FALSE(error.failureReason.empty());
    manager.handlePoint({10, 10});
    EXPECT_EQ(manager.getText(), "");
    // The delegate is a local object and the shared manager outlives it.
    manager.setControlDelegate(nullptr);
}

TEST_F(KeyboardTest, ALaterControllerTearsTheEarlierOneDown) {
    start();
    RecordingControlDelegate second;
    // The instance already exists, so this call returns the same one and only exchanges its
    // control delegate. The earlier delegate gets a single teardown, and the new one hears
    // nothing.
    VantleEngineManager& again = VantleEngineManager::sharedVantleEngineManagerWithControlDelegate(
        &second, inputViewController.get());
    EXPECT_EQ(&again, manager);
    EXPECT_EQ(control.calls, std::vector<std::string>{"teardown"});
    EXPECT_EQ(again.controlDelegate(), &second);
    EXPECT_TRUE(second.calls.empty());
}

// Every return-key and capitalization kind of the host, and a value the host
// does not name, maps to the engine's mode.
TEST(EngineManagerMappings, HostTraitKindsBecomeEngineModes) {
    using R = ReturnKeyType;
    // The mapping is static and needs no keyboard or engine. The values 11 and -1 lie on either
    // side of the named kinds, and both must give the default action.
    const std::pair<R, VNFieldAction> actions[] = {
        {R::Default, VNFieldAction_DEFAULT_OR_SEND},
        {R::Go, VNFieldAction_GO},
        {R::SearchEngine, VNFieldAction_GO},
        {R::Join, VNFieldAction_JOIN_OR_ROUTE},
        {R::Next, VNFieldAction_NEXT},
        {R::Route, VNFieldAction_JOIN_OR_ROUTE},
        {R::Search, VNFieldAction_SEARCH},
        {R::Send, VNFieldAction_DEFAULT_OR_SEND},
        {R::OtherSearchEngine, VNFieldAction_GO},
        {R::Done, VNFieldAction_DONE},
        {R::EmergencyCall, VNFieldAction_DONE},
        {static_cast<R>(11), VNFieldAction_DEFAULT_OR_SEND},
        {static_cast<R>(-1), VNFieldAction_DEFAULT_OR_SEND},
    };
    for (const auto& [kind, action] : actions)
        EXPECT_EQ(VantleEngineManager::fieldActionForReturnKeyType(kind), action)
            << static_cast<int>(kind);
    using A = AutocapitalizationType;
    // The unnamed value 4 becomes SENTENCES and not NONE, the same answer as for the ordinary
    // sentence kind.
    const std::pair<A, VNCapitalizationMode> modes[] = {
        {A::None, VNCapitalizationMode_NONE},
        {A::Words, VNCapitalizationMode_WORDS},
        {A::Sentences, VNCapitalizationMode_SENTENCES},
        {A::AllCharacters, VNCapitalizationMode_ALL_CHARACTERS},
        {static_cast<A>(4), VNCapitalizationMode_SENTENCES},
    };
    for (const auto& [kind, mode] : modes)
        EXPECT_EQ(VantleEngineManager::capitalizationModeForType(kind), mode)
            << static_cast<int>(kind);
}

} // namespace
} // namespace vantle::test
