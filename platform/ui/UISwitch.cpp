/*
 * Draws a fixed-size track and slides a knob view over it to show an on/off state. A touch up
 * inside reaches userToggle(), which goes through setOn() and then sends ValueChanged, while code
 * calls setOn() directly. The knob's place is derived from on_ each time, so on_ has to change
 * before knobFrame() is asked.
 */
#include "UISwitch.h"

#include "CGContext.h"

namespace vantle {

namespace {
constexpr double kKnobInset = 2;
const UIColor kDefaultOnTint = UIColor::colorWithRGB(0x4CD964);
const UIColor kOffTrack = UIColor::colorWithWhite(0.9, 1);
} // namespace

UISwitch::UISwitch(CGRect frame) : UIControl(CGRectMake(frame.origin.x, frame.origin.y, kWidth, kHeight)) {
    knob_ = std::make_shared<UIView>(knobFrame());
    knob_->setBackgroundColor(UIColor::whiteColor());
    knob_->layer().setCornerRadius((kHeight - 2 * kKnobInset) / 2);
    knob_->layer().setShadowOpacity(0.25);
    knob_->layer().setShadowOffset(CGSizeMake(0, 2));
    knob_->layer().setShadowRadius(1);
    // Keeps the knob from taking touches itself, so a tap on it counts as a tap on the switch.
    knob_->setUserInteractionEnabled(false);
    addSubview(knob_);
    setIsAccessibilityElement(true);
    setAccessibilityTraits(UIAccessibilityTraitButton);
    addTarget(this, [](UIControl& control, const UIEvent* event) {
        static_cast<UISwitch&>(control).userToggle(event);
    }, UIControlEventTouchUpInside);
}

void UISwitch::setFrame(CGRect frame) {
    UIControl::setFrame(CGRectMake(frame.origin.x, frame.origin.y, kWidth, kHeight));
}

CGSize UISwitch::sizeThatFits(CGSize) const {
    return CGSizeMake(kWidth, kHeight);
}

CGRect UISwitch::knobFrame() const {
    const double side = kHeight - 2 * kKnobInset;
    // The side is 31 - 2 * 2 = 27, so the knob sits at x = 2 when off and at 51 - 2 - 27 = 22 when
    // on.
    return CGRectMake(on_ ? kWidth - kKnobInset - side : kKnobInset, kKnobInset, side, side);
}

void UISwitch::setOn(bool on, bool animated) {
    // Setting the present state again neither redraws nor starts an animation.
    if (on_ == on) return;
    on_ = on;
    setNeedsDisplay();
    if (animated)
        UIView::animateWithDuration(kAnimationDuration, [this] { knob_->setFrame(knobFrame()); });
    else
        knob_->setFrame(knobFrame());
}

void UISwitch::setOnTintColor(std::optional<UIColor> color) {
    onTintColor_ = color;
    setNeedsDisplay();
}

void UISwitch::userToggle(const UIEvent* event) {
    // Holds a strong reference until the end, since a ValueChanged handler may drop the last other
    // one. The state is changed before sending, so handlers read the new value from isOn().
    auto self = weak_from_this().lock();
    setOn(!on_, true);
    sendActionsForControlEvents(UIControlEventValueChanged, event);
}

void UISwitch::layoutSubviews() {
    UIControl::layoutSubviews();
    knob_->setFrame(knobFrame());
}

void UISwitch::drawRect(CGRect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    context->setFillColor(on_ ? onTintColor_.value_or(kDefaultOnTint) : kOffTrack);
    context->fillRoundedRect(bounds(), kHeight / 2);
}

} // namespace vantle
