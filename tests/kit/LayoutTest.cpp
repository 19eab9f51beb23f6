// The main controller lays the keyboard out for the space-bar row, the
// invisible setting and the keyboard size, and tears down cleanly.

#include "KeyboardUITestSupport.h"

#include <NotificationCenter.h>

namespace vantle::test {
namespace {

// Checks the frames and the layout state that the main controller derives from stored settings,
// both when a setting is saved before start() and when it changes on a running keyboard. Settings
// reach the controller through the shared settings manager, so a test just saves a value and looks
// at the result. Frames are in points on a screen 375 wide, where the full keyboard is 216 high.
// Hints arrive by timer, so they need advance() to appear or go.
class LayoutTest : public KeyboardUITest {
protected:
    // Usable up to teardown, after which the control pad's controller is null.
    UIView& controlPadView() const { return *controller->controlPadVC()->view(); }
    bool controlPadShown() const { return controlPadView().superview() != nullptr; }
    std::vector<std::string> messages() const { return keyPadMessages(); }
};

TEST_F(LayoutTest, WithTheRowTheControlPadTakesTheBottomQuarter) {
    VantleViewController& keyboard = start();
    EXPECT_EQ(keyboard.keyboardLayoutState(), VantleKeyboardLayoutState_SPACEBAR_ROW);
    ASSERT_TRUE(controlPadShown());
    // A quarter of 216 is 54, so the control pad starts at 162, just where the key pad ends.
    EXPECT_EQ(controlPadView().frame(), CGRectMake(0, 162, 375, 54));
    EXPECT_EQ(keyPad().frame(), CGRectMake(0, 0, 375, 162));
    EXPECT_EQ(keyboard.keyboardBaseView()->frame(), CGRectMake(0, 0, 375, 216));
    // Every key of the control pad lies inside it.
    for (VantleControlPadKey key : {VantleControlPadKey::Numbers, VantleControlPadKey::Space,
                                    VantleControlPadKey::Return}) {
        const CGRect f = keyboard.controlPadVC()->button(key).frame();
        EXPECT_GE(f.minX(), 0);
        EXPECT_LE(f.maxX(), 375);
        EXPECT_GT(f.size.width, 0);
    }
}

TEST_F(LayoutTest, WithoutTheRowTheKeyPadFillsAndAHintFollows) {
    // Saved before start(), so the first layout already runs without the row and the hint gets
    // queued.
    settings().saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW, Value(false));
    VantleViewController& keyboard = start();
    EXPECT_EQ(keyboard.keyboardLayoutState(), VantleKeyboardLayoutState_MINIMAL);
    EXPECT_FALSE(controlPadShown());
    EXPECT_EQ(keyPad().frame(), CGRectMake(0, 0, 375, 216));
    // The hint comes by a timer of 0.2 s, not with the layout itself.
    EXPECT_TRUE(messages().empty());
    advance(0.2);
    EXPECT_EQ(messages(), std::vector<std::string>{kSpacebarOnHint});
    EXPECT_EQ(settings().integerSetting(VANTLE_TUTORIAL_HINT_SPACEBAR_ON), 1);

    // The row comes back with the setting.
    settings().saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW, Value(true));
    // Forces the layout pass so that the frame read below is the settled one.
    window->layoutIfNeeded();
    EXPECT_TRUE(controlPadShown());
    EXPECT_EQ(keyPad().frame().size.height, 162);
}

TEST_F(LayoutTest, OneOfTheTwoRowSettingsChangedAloneKeepsTheOtherAsStored) {
    VantleViewController& keyboard = start();
    // Saving one setting must not reset the other to some default: the row stays on although only
    // the invisible setting was written.
    settings().saveSetting(VANTLE_SETTINGS_INVISIBLE, Value(false));
    EXPECT_EQ(keyboard.keyboardLayoutState(), VantleKeyboardLayoutState_SPACEBAR_ROW);
    EXPECT_TRUE(controlPadShown());

    settings().saveSetting(VANTLE_SETTINGS_INVISIBLE, Value(true));
    EXPECT_EQ(keyboard.keyboardLayoutState(), VantleKeyboardLayoutState_INVISIBLE);
    // Invisible wins over the row setting, so turning the row off leaves the state as it was.
    settings().saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW, Value(false));
    EXPECT_EQ(keyboard.keyboardLayoutState(), VantleKeyboardLayoutState_INVISIBLE);
}

TEST_F(LayoutTest, ASizeChangeResizesTheKeyboardAndItsParts) {
    VantleViewController& keyboard = start();
    settings().saveSetting(VANTLE_SETTINGS_KEYBOARD_SIZE, Value(VANTLE_KEYBOARD_SIZE_SMALL));
    // The view has shrunk from 216 to 180, so it has to move down to y 487 to stay at the bottom
    // of the 667-point window. place() also runs the layout.
    place();
    EXPECT_EQ(keyboard.keyboardSizeVN(), 2);
    EXPECT_EQ(keyboard.view()->frame().size.height, 180);
    // The quarter rule holds at the new size: 45 for the control pad, 135 for the key pad.
    EXPECT_EQ(controlPadView().frame(), CGRectMake(0, 135, 375, 45));
    EXPECT_EQ(keyPad().frame(), CGRectMake(0, 0, 375, 135));
    // The keys follow the key pad's new size.
    EXPECT_LT(centreOf("z").y, 135);
    // The strip is 11 % of the key pad's height, not of the whole keyboard's: 14.85 points.
    EXPECT_NEAR(keyboard.suggestionVC()->view()->frame().size.height, 135 * 0.11, 1e-4);
}

TEST_F(LayoutTest, TheNextKeyboardHintShowsOnTheFirstThreeShowings) {
    start();
    for (int i = 0; i < 4; ++i) {
        // A posted true counts as one showing. Four go out but the stored count stops at 3.
        NotificationCenter::defaultCenter().post(VANTLE_IN_EXTENSION, Value(true));
        advance(5); // shown, faded and gone
    }
    EXPECT_EQ(settings().integerSetting(VANTLE_TUTORIAL_HINT_NEXTKEYBOARD_COUNT), 3);
    EXPECT_TRUE(messages().empty());
    NotificationCenter::defaultCenter().post(VANTLE_IN_EXTENSION, Value(true));
    EXPECT_TRUE(messages().empty());
}

TEST_F(LayoutTest, TeardownLeavesNoViewNoObserverAndMayRunTwice) {
    settings().saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW, Value(false));
    VantleViewController& keyboard = start();
    // The hint is still pending as the keyboard goes.
    keyboard.teardown();
    keyboard.teardown();
    EXPECT_EQ(keyboard.view()->superview(), nullptr);
    EXPECT_EQ(keyboard.controlPadVC(), nullptr);
    EXPECT_EQ(keyboard.suggestionVC(), nullptr);
    EXPECT_TRUE(keyboard.keyboardBaseView()->gestureRecognizers().empty());
    // Goes past the 0.2 s at which the hint was due.
    advance(1);
    EXPECT_TRUE(messages().empty());
    const VantleKeyboardLayoutState before = keyboard.keyboardLayoutState();
    // With the observers gone, a saved setting no longer changes the layout state.
    settings().saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW, Value(true));
    EXPECT_EQ(keyboard.keyboardLayoutState(), before);
}

} // namespace
} // namespace vantle::test
