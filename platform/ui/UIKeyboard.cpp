/*
 * Keeps one process-wide flag for whether the keyboard is up, and announces each change of it with
 * the frames before and after.
 */
#include "UIKeyboard.h"

#include "UIGeometryValue.h"
#include "UIScreen.h"

#include <NotificationCenter.h>

namespace vantle {

namespace {
bool shownNow = false;

void move(bool shown) {
    if (shownNow == shown) return;
    // Taken before the flag flips. On a 390x844 screen, showing goes from y 844 to y 628.
    const CGRect begin = UIKeyboard::frame(shownNow);
    // Set before posting, so an observer that asks isShown() gets the new state.
    shownNow = shown;
    NotificationCenter::defaultCenter().post(
        UIKeyboardWillChangeFrameNotification, Value(),
        Dictionary{{UIKeyboardFrameBeginUserInfoKey, valueWithCGRect(begin)},
                   {UIKeyboardFrameEndUserInfoKey, valueWithCGRect(UIKeyboard::frame(shown))},
                   {UIKeyboardAnimationDurationUserInfoKey, UIKeyboard::kAnimationDuration},
                   {UIKeyboardAnimationCurveUserInfoKey, UIKeyboard::kAnimationCurve}});
}
} // namespace

bool UIKeyboard::isShown() {
    return shownNow;
}

CGRect UIKeyboard::frame(bool shown) {
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    return CGRectMake(0, shown ? screen.height - kHeight : screen.height, screen.width, kHeight);
}

void UIKeyboard::show() {
    move(true);
}

void UIKeyboard::hide() {
    move(false);
}

} // namespace vantle
