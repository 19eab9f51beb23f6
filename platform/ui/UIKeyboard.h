#pragma once
// The system keyboard's frame as the app learns it: when a text field
// becomes first responder the keyboard rises to the bottom kHeight points
// of the screen, when it resigns the keyboard drops below the screen; each
// change posts UIKeyboardWillChangeFrameNotification with the frames (in
// screen coordinates, as UIGeometryValue.h carries them), the animation's
// duration and its curve.

#include <VNGeometry.h>

namespace vantle {

inline constexpr const char* UIKeyboardWillChangeFrameNotification =
    "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey =
    "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey =
    "UIKeyboardAnimationCurveUserInfoKey";

class UIKeyboard {
public:
    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;
    // The platform's keyboard curve.
    static constexpr int kAnimationCurve = 7;

    static bool isShown();
    // (0, H − 216, W, 216) while shown, (0, H, W, 216) while not.
    static CGRect frame(bool shown);
    // Moves the keyboard and posts the change; nothing when it is there already.
    static void show();
    static void hide();
};

} // namespace vantle
