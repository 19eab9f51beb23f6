// Touches on the keyboard, played through the window's dispatcher into the
// touch classifier, reach the engine as the main controller routes them:
// taps type at their key-pad point with a pop and a click, one-finger
// swipes right and left are space and backspace (swapped for a
// right-to-left language) and sweep the home row.

#include "KeyboardUITestSupport.h"

#include <NotificationCenter.h>
#include <UITouchFeed.h>

namespace vantle::test {
namespace {

class GesturesTest : public KeyboardUITest {
protected:
    CGPoint homeRowStart() const { return CGPointMake(60, centreOf("a").y); }
};

TEST_F(GesturesTest, TapsTypeWithAPopAndAClickAndASwipeRightCorrectsAndSpaces) {
    sounds->initSounds();
    start();
    typeWord("hello");
    EXPECT_EQ(field->text(), "Hello");
    EXPECT_EQ(sounds->cues, std::vector<std::string>(5, "tock"));
    EXPECT_EQ(keyPad().lastPoppedKey(), keyPad().keyViewForLabel("o"));
    // Each pop is undone as its touch ends.
    EXPECT_EQ(keyPad().lastPoppedKey()->transform(), CGAffineTransformIdentity);

    swipe(homeRowStart(), 120);
    EXPECT_EQ(field->text(), "Hello ");
    EXPECT_EQ(sounds->cues.back(), "flick");
    EXPECT_EQ(keyPad().homeRowView()->subviews().size(), 1u) << "the sweep runs";
    advance(0.5);
    EXPECT_TRUE(keyPad().homeRowView()->subviews().empty());

    typeWord("wirld"); // a near miss
    swipe(homeRowStart(), 120);
    EXPECT_EQ(field->text(), "Hello world ");

    swipe(CGPointMake(300, centreOf("a").y), -120);
    EXPECT_LT(field->text().size(), std::string("Hello world ").size());
    EXPECT_EQ(field->text().rfind("Hello", 0), 0u);
}

TEST_F(GesturesTest, ClicksNeedTheSoundsAndTheSettingButTheNoticeIgnoresIt) {
    start();
    tap(centreOf("c"));
    EXPECT_TRUE(sounds->cues.empty()) << "no sounds without full access";

    sounds->initSounds();
    settings().saveSetting(VANTLE_SETTINGS_KEYBOARD_CLICKS, Value(false));
    tap(centreOf("a"));
    EXPECT_TRUE(sounds->cues.empty());

    NotificationCenter::defaultCenter().post(
        VANTLE_NOTIFICATION_PLAY_SOUND, {},
        Value(Dictionary{{VANTLE_PLAY_TOCK_SOUND, Value(true)}, {VANTLE_PLAY_SWIPE_SOUND, Value(true)}}));
    NotificationCenter::defaultCenter().post(VANTLE_NOTIFICATION_PLAY_SOUND, {},
                                             Value(VANTLE_PLAY_TOCK_SOUND));
    EXPECT_EQ(sounds->cues, (std::vector<std::string>{"flick", "tock", "tock"}));

    settings().saveSetting(VANTLE_SETTINGS_KEYBOARD_CLICKS, Value(true));
    tap(centreOf("t"));
    EXPECT_EQ(sounds->cues.back(), "tock");
    EXPECT_EQ(field->text(), "Cat");
}

TEST_F(GesturesTest, TheControlPadAndTheAccentPopupKeepTapsFromTheLetters) {
    VantleViewController& keyboard = start();
    VantleControlPadVC& pad = *keyboard.controlPadVC();
    // Backspace in an empty field: the key lights while touched, and no
    // letter under the row is typed.
    const CGPoint backspace = pad.view()->convertPoint(
        CGPointMake(pad.button(VantleControlPadKey::Backspace).center().x,
                    pad.view()->bounds().midY()),
        nullptr);
    UITouchFeed finger(window);
    finger.deliver(UITouchPhase::Began, {{0, backspace}});
    EXPECT_TRUE(pad.button(VantleControlPadKey::Backspace).isHighlighted());
    advance(0.05);
    finger.deliver(UITouchPhase::Ended, {{0, backspace}});
    EXPECT_FALSE(pad.button(VantleControlPadKey::Backspace).isHighlighted());
    advance(0.2);
    EXPECT_EQ(field->text(), "");

    keyPad().longTapForKey("e");
    tap(centreOf("h"));
    EXPECT_EQ(field->text(), "");
}

class RightToLeftGesturesTest : public GesturesTest {
protected:
    pack::TinyPack packToWrite() const override {
        pack::TinyPack pack = tinyKeyboardPack();
        pack.settings = R"({"rightToLeft": "true"})";
        return pack;
    }
};

TEST_F(RightToLeftGesturesTest, SwipesSwapForARightToLeftLanguage) {
    start();
    typeWord("cat");
    swipe(homeRowStart(), 120); // right: back
    EXPECT_LT(field->text().size(), 3u);
    typeWord("the");
    swipe(CGPointMake(300, centreOf("a").y), -120); // left: space
    EXPECT_EQ(field->text().back(), ' ');
}

} // namespace
} // namespace vantle::test
