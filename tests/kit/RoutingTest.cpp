// Gestures routed to the engine on the real main controller: each case is
// a script of touches (played through the window's dispatcher into the
// touch classifier) and what it leaves: the host field's text, the page
// shown, the space-bar row setting, the strip's selection and the language.
// Two installed languages (the second right-to-left) and a damaged third.

#include "KeyboardUITestSupport.h"

#include <NotificationCenter.h>
#include <VantleNotifications.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace vantle::test {
namespace {

// Turns short step strings into timed touch scripts, plays them on the keyboard's base view and
// compares what the whole keyboard ends up with. SetUp puts the packs of two languages and one
// broken pack in the bundle, and the list of installed codes decides where a space-bar swipe
// leads. The cases in the table go through run() one step after another on the same controller, so
// a step starts from what the last one left. The remaining tests cover hold times, failed loads
// and the space bar's label, and the page order is checked on static functions without a keyboard.
constexpr const char* kRightToLeft = "he-IL";
constexpr const char* kDamaged = "de-DE";

pack::TinyPack routingPack(const std::string& tag = "en-US") {
    pack::TinyPack pack = tinyKeyboardPack();
    pack.languageTag = tag;
    // The weights rank the near words: cat 40, car 35, can 30. That is why one swipe down from
    // "Cat" gives "Car".
    pack.words = {{"the", 500}, {"hello", 90}, {"world", 80}, {"cat", 40},
                  {"car", 35},  {"can", 30},   {"big", 20},   {"café", 10}};
    // The comparison is by text, since tag is a std::string. The flag is written as the string
    // "true", not as a JSON boolean.
    if (tag == kRightToLeft) pack.settings = R"({"rightToLeft": "true"})";
    return pack;
}

class RoutingFixture : public KeyboardUITest {
protected:
    // The base SetUp calls this virtual method, so the en-US pack already holds the extra words
    // when the controller loads it.
    pack::TinyPack packToWrite() const override { return routingPack(); }

    void SetUp() override {
        KeyboardUITest::SetUp();
        // Comes after the base SetUp, which provides the bundle folder.
        pack::writeTinyPack(routingPack(kRightToLeft), bundle / "resourceArchive-he-IL.jet");
        // Named like a pack but without a pack's content, so the language can be listed and chosen
        // but its load fails.
        std::ofstream(bundle / "resourceArchive-de-DE.jet") << "no pack at all";
    }

    void install(std::initializer_list<const char*> codes) {
        // The order of the codes matters: a space-bar swipe moves along this list.
        Array order;
        for (const char* code : codes) order.push_back(Value(code));
        settings().saveSetting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER, Value(order));
    }
    std::string storedLanguage() const {
        // Needs a stored language, as the setting is used without a null check.
        return settings().getSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY)->stringValue();
    }
    bool controlPadShown() const { return controller->controlPadVC()->view()->superview(); }

    // One script line: time in seconds, finger number, phase, then the point.
    static std::string line(double t, int finger, const char* phase, CGPoint p) {
        char text[96];
        std::snprintf(text, sizeof text, "%.3f %d %s %.2f %.2f\n", t, finger, phase, p.x, p.y);
        return text;
    }
    // A swipe in three steps of a third each, by one finger or two side by side.
    std::string swipeScript(CGPoint from, CGPoint by, int fingers = 1) const {
        std::string script;
        // Four lines a finger, 0.04 s apart. A swipe right from x 60 by 120 goes down at 60, moves
        // to 100 and 140, and lifts at 180 after 0.12 s. A second finger does the same 50 points
        // further right.
        for (int step = 0; step <= 3; ++step) {
            const char* phase = step == 0 ? "down" : step == 3 ? "up" : "move";
            for (int f = 0; f < fingers; ++f)
                script += line(0.04 * step, f,
                               phase, CGPointMake(from.x + by.x * step / 3 + 50 * f,
                                                  from.y + by.y * step / 3));
        }
        return script;
    }
    // Names other than right, left and up count as down.
    static CGPoint direction(const std::string& name) {
        if (name == "right") return {120, 0};
        if (name == "left") return {-120, 0};
        if (name == "up") return {0, -90};
        return {0, 90};
    }
    // A name not listed here falls through to the return key.
    static VantleControlPadKey padKey(const std::string& name) {
        if (name == "123") return VantleControlPadKey::Numbers;
        if (name == "shift") return VantleControlPadKey::Shift;
        if (name == "space") return VantleControlPadKey::Space;
        if (name == "backspace") return VantleControlPadKey::Backspace;
        return VantleControlPadKey::Return;
    }

    // One step of a case: "type:WORD", "swipe:DIR", "swipe2:DIR" (two
    // fingers), "holdleft:SECONDS", "pad:KEY", "padswipe:DIR" (across the
    // space bar), "newfield", "language:CODE".
    void run(const std::string& step) {
        // Names the step in failure messages, as one case runs several.
        SCOPED_TRACE(step);
        const std::size_t colon = step.find(':');
        const std::string verb = step.substr(0, colon);
        // The test for npos is needed: npos + 1 wraps to 0, so "newfield" would otherwise get
        // itself as its argument.
        const std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
        // Swipes run along the letters' home row, whatever page shows.
        const double homeRowY = keyPad().homeRowView()->frame().midY();
        if (verb == "type") {
            typeWord(arg);
        } else if (verb == "swipe" || verb == "swipe2") {
            const CGPoint by = direction(arg);
            const double padHeight = keyPad().frame().size.height;
            // The start lies on the side away from the direction, so that the whole swipe stays on
            // the key pad. At a pad height of 162, a swipe up runs from y 135 to 45 and one down
            // from 27 to 117. Swipes left and right both end at x 180.
            const CGPoint from = by.x > 0   ? CGPointMake(60, homeRowY)
                                 : by.x < 0 ? CGPointMake(300, homeRowY)
                                 : by.y < 0 ? CGPointMake(120, padHeight * 5 / 6)
                                            : CGPointMake(120, padHeight / 6);
            play(swipeScript(from, by, verb == "swipe2" ? 2 : 1));
            advance(0.2);
        } else if (verb == "holdleft") {
            const double seconds = std::stod(arg);
            const CGPoint from = CGPointMake(300, homeRowY);
            const CGPoint to = CGPointMake(240, homeRowY);
            // The finger moves 60 points left, then rests with no further events until it lifts.
            // Whatever repeats in between comes from the keyboard's own timing, not from touches.
            play(line(0, 0, "down", from) + line(0.04, 0, "move", to) +
                 line(seconds, 0, "up", to));
            advance(0.2);
        } else if (verb == "pad") {
            tap(centreOf(padKey(arg)));
        } else if (verb == "padswipe") {
            const CGPoint space = centreOf(VantleControlPadKey::Space);
            // Starts half the distance before the space bar's centre, so the swipe is centred on
            // the key: 60 points to either side.
            play(swipeScript(CGPointMake(space.x - direction(arg).x / 2, space.y),
                             direction(arg)));
            advance(0.2);
        } else if (verb == "newfield") {
            controller->configureKeyboardTextInputTrait(&field->textDocumentProxy());
        } else if (verb == "language") {
            settings().saveSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY, Value(arg));
        } else {
            // FAIL returns from run() alone; the steps that follow in the case still run.
            FAIL() << "no such step";
        }
    }
};

// The cases fill this by position, so a new member belongs at the end with a default, or the
// entries in the table shift.
struct RoutingCase {
    const char* name;
    std::vector<std::string> steps;
    std::string text;
    VNKeyboardID id = kVNKeyboardIDQWERTY;
    bool spacebarRow = true;
    std::optional<int> selection = std::nullopt; // the strip's, when it matters
    std::string language = "en-US";
    std::vector<const char*> installed = {"en-US", kRightToLeft};
    // Makes GoogleTest print the case's name instead of the raw bytes of the struct.
    friend void PrintTo(const RoutingCase& c, std::ostream* out) { *out << c.name; }
};

class RoutingTest : public RoutingFixture, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(RoutingTest, AScriptOfGesturesLeavesTheFieldThePageAndTheSettings) {
    const RoutingCase& c = GetParam();
    Array order;
    for (const char* code : c.installed) order.push_back(Value(code));
    // Stored before start(), so the controller finds the list in place when it comes up.
    settings().saveSetting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER, Value(order));
    start();
    for (const std::string& step : c.steps) run(step);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(controller->keyboardBaseView()->gestureRecognizers().size(), 1u)
        << "one touch classifier";
    // The controller and the key pad each report a page, and both are compared so that they cannot
    // drift apart unnoticed.
    EXPECT_EQ(controller->keyboardID(), c.id);
    EXPECT_EQ(keyPad().keyboardID(), static_cast<int>(c.id)) << "the key pad shows the page";
    EXPECT_EQ(settings().boolSetting(VANTLE_SETTINGS_SPACEBAR_ROW), c.spacebarRow);
    EXPECT_EQ(controlPadShown(), c.spacebarRow);
    // Unset means that the case does not care about the strip; index 0 is a real expectation.
    if (c.selection) {
        EXPECT_EQ(controller->suggestionVC()->suggestionSegment().selectedSegmentIndex(),
                  *c.selection);
    }
    // The engine's language and the stored code must agree, also after a load that failed and was
    // rolled back.
    EXPECT_EQ(controller->vantleEngineManager()->currentLanguage(), c.language);
    EXPECT_EQ(storedLanguage(), c.language);
}

// The lambda turns the case's name into part of the test's name, so names must be unique and made
// of letters, digits or underscores. For wrapping, two installed languages and the swipes right,
// right, left go en-US, he-IL, en-US, he-IL. With the damaged pack last of three, one swipe left
// from en-US wraps to it, the load fails, and typing goes on in en-US.
INSTANTIATE_TEST_SUITE_P(
    Gestures, RoutingTest,
    ::testing::Values(
        RoutingCase{"SwipeRightCorrectsAndSpaces", {"type:wirld", "swipe:right"}, "World "},
        RoutingCase{"SwipeLeftDeletes",
                    {"type:hello", "swipe:right", "type:cat", "swipe:left"},
                    "Hello "},
        RoutingCase{"ARightToLeftLanguageSwapsThem",
                    {"language:he-IL", "type:hello", "swipe:left", "type:cat", "swipe:right"},
                    "Hello ",
                    kVNKeyboardIDQWERTY,
                    true,
                    std::nullopt,
                    kRightToLeft},
        RoutingCase{"DownAndUpMoveTheSelection",
                    {"type:cat", "swipe:right", "swipe:down"},
                    "Car ",
                    kVNKeyboardIDQWERTY,
                    true,
                    1},
        RoutingCase{"UpComesBack",
                    {"type:cat", "swipe:right", "swipe:down", "swipe:up"},
                    "Cat ",
                    kVNKeyboardIDQWERTY,
                    true,
                    0},
        RoutingCase{"TwoFingersDownTurnTheRowOff", {"swipe2:down"}, "", kVNKeyboardIDQWERTY, false},
        RoutingCase{"TwoFingersUpTurnItOn", {"swipe2:down", "swipe2:up"}, ""},
        RoutingCase{"AHeldLeftSwipeKeepsDeleting",
                    {"type:hello", "swipe:right", "type:world", "swipe:right", "holdleft:1.2"},
                    ""},
        RoutingCase{"ControlPadSpaceAndShift",
                    {"type:cat", "pad:space", "pad:shift", "type:big", "pad:space"},
                    "Cat Big "},
        RoutingCase{"TheNumbersPageAndSpaceBackToLetters", {"pad:123"}, "", kVNKeyboardIDNumbers},
        RoutingCase{"SpaceReturnsToTheLetters", {"type:cat", "pad:123", "pad:space"}, "Cat "},
        RoutingCase{"APageKeyTapGoesToTheNextPage",
                    {"pad:123", "pad:123"},
                    "",
                    kVNKeyboardIDSymbols},
        RoutingCase{"ASpaceBarSwipeSwitchesLanguage",
                    {"padswipe:right"},
                    "",
                    kVNKeyboardIDQWERTY,
                    true,
                    std::nullopt,
                    kRightToLeft},
        RoutingCase{"ItWrapsBothWays",
                    {"padswipe:right", "padswipe:right", "padswipe:left"},
                    "",
                    kVNKeyboardIDQWERTY,
                    true,
                    std::nullopt,
                    kRightToLeft},
        RoutingCase{"AFailedLoadKeepsTypingInTheOldLanguage",
                    {"padswipe:left", "type:cat", "swipe:right"},
                    "Cat ",
                    kVNKeyboardIDQWERTY,
                    true,
                    std::nullopt,
                    "en-US",
                    {"en-US", kRightToLeft, kDamaged}},
        RoutingCase{"NewFieldsAndLanguageLoadsTypeOneLetterPerTap",
                    {"newfield", "language:he-IL", "newfield", "language:en-US", "type:big"},
                    "Big"}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return info.param.name; });

using RoutingDetailsTest = RoutingFixture;

TEST_F(RoutingDetailsTest, AFailedLoadRestoresTheCodeAndSaysSo) {
    // With two codes, a swipe right from en-US leads straight to the damaged pack.
    install({"en-US", kDamaged});
    start();
    run("padswipe:right");
    // The old language's data is still there after the failure, so typing can continue.
    EXPECT_TRUE(controller->vantleEngineManager()->isResourceLoaded());
    EXPECT_EQ(storedLanguage(), "en-US");
    // The message is looked for after a further 0.5 s, well before it would fade out.
    advance(0.5);
    EXPECT_EQ(keyPadMessages(), std::vector<std::string>{kLanguageSwitchFailedMessage});
    EXPECT_TRUE(controller->keyboardBaseView()->gestureRecognizers().size() == 1);
}

TEST_F(RoutingDetailsTest, TheSpaceBarNamesTheLanguageOnlyWithMoreThanOneInstalled) {
    start();
    controller->showLanguage();
    // No list has been installed by this test yet, so the space bar carries no name.
    EXPECT_EQ(controller->controlPadVC()->spacebarText(), "");
    install({"en-US", kRightToLeft});
    run("padswipe:right");
    // The label is the first part of he-IL in capitals.
    EXPECT_EQ(controller->controlPadVC()->spacebarText(), "HE");
    // A language missing from the list switches to nothing.
    install({kRightToLeft});
    // Loads en-US directly, past the installed list. The current language is then absent from the
    // list, and the swipe has no place to move on from.
    controller->vantleEngineManager()->loadLanguage("en-US");
    run("padswipe:right");
    EXPECT_EQ(controller->vantleEngineManager()->currentLanguage(), "en-US");
}

TEST_F(RoutingDetailsTest, AReturnKeyHoldBeginsAtAQuarterSecondALettersAtHalf) {
    start();
    // Down and up at the same point with no move between, so the length of time alone decides
    // between tap and hold.
    auto press = [&](CGPoint at, double seconds) {
        play(line(0, 0, "down", at) + line(seconds, 0, "up", at));
        advance(0.2);
    };
    // 0.3 s lies between the two limits: under the half second of a letter, over the quarter
    // second of the return key. The same press is thus a tap here and a hold there.
    press(centreOf("e"), 0.3);
    EXPECT_EQ(field->text(), "E") << "still a tap";
    const CGPoint returnKey = centreOf(VantleControlPadKey::Return);
    press(returnKey, 0.3);
    EXPECT_EQ(field->text(), "E") << "a hold, which opens nothing";
    // At 0.2 s the press is below the return key's limit and puts a line break in the field.
    press(returnKey, 0.2);
    EXPECT_NE(field->text().find('\n'), std::string::npos) << "a tap";
}

TEST_F(RoutingDetailsTest, AHoldOfThePageKeyAsksForTheNextKeyboard) {
    start();
    int asked = 0;
    // The fixture's address is the observer's identity. The block refers to the local counter, so
    // it has to be removed before this test returns.
    NotificationCenter::defaultCenter().addObserver(
        this, VANTLE_NOTIFICATION_NEXT_KEYBOARD, [&](const Notification&) { ++asked; });
    const CGPoint page = centreOf(VantleControlPadKey::Numbers);
    // 0.6 s is enough for a hold on the page key. The return key is then held as well, to show
    // that its hold does not post the same notification.
    play(line(0, 0, "down", page) + line(0.6, 0, "up", page));
    advance(0.2);
    const CGPoint returnKey = centreOf(VantleControlPadKey::Return);
    play(line(0, 0, "down", returnKey) + line(0.4, 0, "up", returnKey));
    advance(0.2);
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(asked, 1) << "the return key's hold opens nothing";
    EXPECT_EQ(field->text(), "");
    // The page key must do one thing or the other: after a hold, the page has not changed.
    EXPECT_EQ(controller->keyboardID(), kVNKeyboardIDQWERTY) << "a hold is no tap";
}

// Filled by position: the field's own page, the page on show, then the pages expected after and
// before it.
struct PageCase {
    VNKeyboardID field;
    VNKeyboardID current;
    VNKeyboardID next;
    VNKeyboardID previous;
};

TEST(PagesTest, NextAndPreviousPagesByTheFieldsOwnPage) {
    // The pages form a ring: the field's own page, numbers, symbols, and back to the field's own.
    // An e-mail field on symbols goes on to the e-mail page, a plain field to the main letters.
    // Next and previous are the two ways round, so a new page in the ring needs both columns.
    const PageCase cases[] = {
        {kVNKeyboardIDQWERTY, kVNKeyboardIDQWERTY, kVNKeyboardIDNumbers, kVNKeyboardIDSymbols},
        {kVNKeyboardIDQWERTY, kVNKeyboardIDEmail, kVNKeyboardIDNumbers, kVNKeyboardIDSymbols},
        {kVNKeyboardIDQWERTY, kVNKeyboardIDNumbers, kVNKeyboardIDSymbols, kVNKeyboardIDQWERTY},
        {kVNKeyboardIDQWERTY, kVNKeyboardIDSymbols, kVNKeyboardIDQWERTY, kVNKeyboardIDNumbers},
        {kVNKeyboardIDEmail, kVNKeyboardIDSymbols, kVNKeyboardIDEmail, kVNKeyboardIDNumbers},
        {kVNKeyboardIDEmail, kVNKeyboardIDNumbers, kVNKeyboardIDSymbols, kVNKeyboardIDEmail},
        // A number pad's field comes back to the main letters.
        {kVNKeyboardIDNumberPad, kVNKeyboardIDSymbols, kVNKeyboardIDQWERTY, kVNKeyboardIDNumbers},
        // Other pages stay.
        {kVNKeyboardIDQWERTY, kVNKeyboardIDLetters, kVNKeyboardIDLetters, kVNKeyboardIDLetters},
        {kVNKeyboardIDQWERTY, kVNKeyboardIDEmojis, kVNKeyboardIDEmojis, kVNKeyboardIDEmojis},
        {kVNKeyboardIDNumberPad, kVNKeyboardIDNumberPad, kVNKeyboardIDNumberPad,
         kVNKeyboardIDNumberPad},
    };
    for (const PageCase& c : cases) {
        // Adds the field and the page to a failure message, since all rows share the same two
        // checks.
        SCOPED_TRACE(::testing::Message() << "field " << c.field << ", on " << c.current);
        EXPECT_EQ(VantleViewController::nextKeyboardID(c.current, c.field), c.next);
        EXPECT_EQ(VantleViewController::previousKeyboardID(c.current, c.field), c.previous);
    }
}

} // namespace
} // namespace vantle::test
