#pragma once
// The row under the letter keys: the page key, shift, the space bar,
// backspace and return, in the theme's colours and key images. The main
// controller owns it, places its view at the bottom of the keyboard and
// tells it of touches on it (as a state and a kind of tap); the pad works
// out the key and asks its delegate for the key's action.
//
// What the five keys are depends on the page:
//   letters      page key (hold: next keyboard) · shift · space · ⌫ · return
//   numbers      "#+=" (symbols) · "ABC" (letters) · space · ⌫ · return
//   symbols      "ABC" (letters) · "123" (numbers) · space · ⌫ · return
//   number pad   next keyboard · "." · "0" · ⌫ · return

#include "VantleControlPadVCDelegate.h"
#include "VantleTheme.h"

#include <NotificationCenter.h>
#include <TextInputTraits.h>
#include <UIButton.h>
#include <UIViewController.h>
#include <VNGeometry.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace vantle {

enum class VantleControlPadKey : int { Numbers = 0, Shift, Space, Backspace, Return };

// How a touch on the control pad stands (handleTap's state).
enum VantleControlPadTouchState : int {
    VantleControlPadTouch_BEGAN = 0,
    VantleControlPadTouch_MOVED = 1,
    VantleControlPadTouch_ENDED = 2,
    VantleControlPadTouch_TAPPED = 4,
};

// handleTap's kind of tap.
enum VantleControlPadTapType : int {
    VantleControlPadTap_TAP = 0,
    VantleControlPadTap_HOLD = 1,
};

class VantleControlPadVC : public UIViewController {
public:
    static constexpr std::size_t kKeyCount = 5;
    static constexpr double kMargin = 3;
    static constexpr double kKeyCornerRadius = 4;
    // Two shift taps this close together are a double tap.
    static constexpr double kShiftDoubleTapSeconds = 0.35;

    // The delegate is not owned; the owner clears it before going away.
    static std::shared_ptr<VantleControlPadVC> initWithFrame(CGRect frame,
                                                             VantleControlPadVCDelegate* delegate,
                                                             int keyboardID,
                                                             std::shared_ptr<VantleTheme> theme,
                                                             ReturnKeyType returnKey);
    ~VantleControlPadVC() override;

    VantleControlPadVCDelegate* delegate() const { return delegate_; }
    void setDelegate(VantleControlPadVCDelegate* delegate) { delegate_ = delegate; }
    const std::shared_ptr<VantleTheme>& theme() const { return theme_; }
    int keyboardID() const { return keyboardID_; }
    UIButton& button(VantleControlPadKey key) const;
    // The key under a point of the control pad's view.
    std::optional<VantleControlPadKey> keyAtPoint(CGPoint point) const;

    // Lays the keys out for the control pad's (new) frame.
    void positionButtonsForControlPadFrame(CGRect frame);
    // No key highlighted.
    void resetButtonStates();
    // The keys of that page (see above).
    void changeControlForKeyboard(int keyboardID);
    void keyboardDidChange();
    // The space bar's title on letter pages (the language's short name),
    // empty for none.
    void displayInSpacebar(const std::string& text);
    const std::string& spacebarText() const { return spacebarText_; }
    void configureEnterKey(ReturnKeyType returnKey);
    bool tapIsInReturnKey(CGPoint point) const;
    // A touch on the control pad, at a point of its view: the key under it
    // shows the touch while it is down, and a tap (or a hold of the page
    // key on a letter page) acts.
    void handleTap(CGPoint point, int state, int tapType);
    // A swipe that began at a point of the control pad's view: across the
    // space bar it switches languages (right: next), else the delegate
    // takes it as a swipe of the keyboard.
    void sendSwipe(int direction, CGPoint point, int numberofTouches);

    // The title a return key of that type shows.
    static std::string returnKeyTitle(ReturnKeyType type);

private:
    VantleControlPadVC(VantleControlPadVCDelegate* delegate, int keyboardID,
                       std::shared_ptr<VantleTheme> theme, ReturnKeyType returnKey);
    void build(CGRect frame);
    void applyFonts();
    void applyTheme();
    void highlightOnly(std::optional<VantleControlPadKey> key);
    void tapped(VantleControlPadKey key, CGPoint point);
    void shiftTapped();
    // A key's face: the theme's picture when the bundle has it, else the text.
    void setFace(VantleControlPadKey key, std::optional<VantleThemeImage> image,
                 const std::string& text);
    void caseDidChange(const Notification& notification);
    bool onLetters() const;
    bool onNumberPad() const;

    VantleControlPadVCDelegate* delegate_;
    int keyboardID_;
    std::shared_ptr<VantleTheme> theme_;
    ReturnKeyType returnKey_;
    std::array<std::shared_ptr<UIButton>, kKeyCount> buttons_;
    std::string spacebarText_;
    bool upperCase_ = false;
    // When shift was last tapped (media time); none after a double tap.
    std::optional<double> lastShiftTap_;
};

} // namespace vantle
