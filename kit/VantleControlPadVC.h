#pragma once
// The row under the letter keys: the page key ("123"), shift, the space
// bar, backspace and return, in the theme's colours. The main controller
// owns it, places its view at the bottom of the keyboard and tells it of
// touches on it (as a state and a kind of tap).

#include "VantleControlPadVCDelegate.h"
#include "VantleTheme.h"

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

class VantleControlPadVC : public UIViewController {
public:
    static constexpr std::size_t kKeyCount = 5;
    static constexpr double kMargin = 3;
    static constexpr double kKeyCornerRadius = 4;

    // The delegate is not owned; the owner clears it before going away.
    static std::shared_ptr<VantleControlPadVC> initWithFrame(CGRect frame,
                                                             VantleControlPadVCDelegate* delegate,
                                                             int keyboardID,
                                                             std::shared_ptr<VantleTheme> theme,
                                                             ReturnKeyType returnKey);

    VantleControlPadVCDelegate* delegate() const { return delegate_; }
    void setDelegate(VantleControlPadVCDelegate* delegate) { delegate_ = delegate; }
    const std::shared_ptr<VantleTheme>& theme() const { return theme_; }
    UIButton& button(VantleControlPadKey key) const;
    // The key under a point of the control pad's view.
    std::optional<VantleControlPadKey> keyAtPoint(CGPoint point) const;

    // Lays the keys out for the control pad's (new) frame.
    void positionButtonsForControlPadFrame(CGRect frame);
    // No key highlighted.
    void resetButtonStates();
    // The page key and shift name the pages they lead to.
    void changeControlForKeyboard(int keyboardID);
    void keyboardDidChange();
    // The space bar's title (the language's short name), empty for none.
    void displayInSpacebar(const std::string& text);
    void configureEnterKey(ReturnKeyType returnKey);
    bool tapIsInReturnKey(CGPoint point) const;
    // A touch on the control pad, at a point of its view: the key under it
    // shows the touch while it is down.
    void handleTap(CGPoint point, int state, int tapType);

    // The title a return key of that type shows.
    static std::string returnKeyTitle(ReturnKeyType type);

private:
    VantleControlPadVC(VantleControlPadVCDelegate* delegate, int keyboardID,
                       std::shared_ptr<VantleTheme> theme, ReturnKeyType returnKey);
    void build(CGRect frame);
    void applyFonts();
    void highlightOnly(std::optional<VantleControlPadKey> key);

    VantleControlPadVCDelegate* delegate_;
    int keyboardID_;
    std::shared_ptr<VantleTheme> theme_;
    ReturnKeyType returnKey_;
    std::array<std::shared_ptr<UIButton>, kKeyCount> buttons_;
};

} // namespace vantle
