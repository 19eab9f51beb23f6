#pragma once
// The view a custom keyboard shows, and the system's layout of it.

#include "UIView.h"

namespace vantle {

enum class UIInputViewStyle : int { Default = 0, Keyboard = 1 };

class UIInputView : public UIView {
public:
    UIInputView(CGRect frame, UIInputViewStyle style);
    UIInputViewStyle inputViewStyle() const { return style_; }
    // A keyboard that sizes itself with constraints says so.
    virtual bool requiresConstraintBasedLayout() const { return false; }

private:
    UIInputViewStyle style_;
};

// What the system does to lay out a keyboard's input view at a width: it
// lets the view update its constraints, takes the height its active height
// constraint asks for (the one of the highest priority, the latest of
// equals; the view's own height when it has none), gives the view that
// frame at the bottom of its superview (at its own origin without one) and
// lays it out, and goes round again after every change of height, since a
// constraint may answer the new frame, until the height settles. Gives up
// after kMaxInputViewLayoutPasses and keeps the last height. Returns the
// height.
inline constexpr int kMaxInputViewLayoutPasses = 8;
double layoutInputView(UIView& inputView, double width);

// The height the view's active height constraints ask for, if any.
std::optional<double> heightFromConstraints(const UIView& view);

} // namespace vantle
