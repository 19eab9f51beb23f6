// The view's side of drawing and animation: its layer, colours, content
// and the animation blocks.

#include "UIView.h"

#include "CATransaction.h"
#include "CGContext.h"

namespace vantle {

void UIView::setBackgroundColor(std::optional<UIColor> color) {
    layer_->setBackgroundColor(color);
}

// The nearest view up the superview chain, this one included, that has its own tint decides. With
// none set, the fixed blue is returned, so callers always get a colour.
UIColor UIView::tintColor() const {
    for (const UIView* v = this; v; v = v->superview_)
        if (v->tintColor_) return *v->tintColor_;
    return UIColor::colorWithRed(0, 122.0 / 255, 1, 1);
}

void UIView::setTintColor(std::optional<UIColor> color) {
    tintColor_ = color;
    setNeedsDisplay();
}

// A call made for any other layer draws nothing. The scope holds the context for exactly as long
// as drawRect runs.
void UIView::drawLayer(CALayer& layer, CGContext& context) {
    if (&layer != layer_.get()) return;
    UIGraphicsContextScope scope(context);
    drawRect(bounds());
}

namespace {
// The curve sits in bits 16 and 17, and the mask keeps the transition bits from 20 up out of the
// choice. For example, 2u << 16 shifts down to 2 and gives EaseOut, while 0 falls to the default.
CAMediaTimingFunction curveOf(UIViewAnimationOptions options) {
    switch ((options >> 16) & 3u) {
    case 1: return CAMediaTimingFunction::EaseIn;
    case 2: return CAMediaTimingFunction::EaseOut;
    case 3: return CAMediaTimingFunction::Linear;
    default: return CAMediaTimingFunction::EaseInEaseOut;
    }
}
} // namespace

void UIView::animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                 const std::function<void()>& animations,
                                 std::function<void(bool finished)> completion) {
    // Opened before the block runs, so that the changes made in it fall between begin and commit.
    CATransaction::beginAnimations(duration, delay, curveOf(options), std::move(completion));
    if (animations) animations();
    CATransaction::commit();
}

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
                                 std::function<void(bool finished)> completion) {
    animateWithDuration(duration, 0, UIViewAnimationOptionCurveEaseInOut, animations,
                        std::move(completion));
}

void UIView::performWithoutAnimation(const std::function<void()>& actions) {
    CATransaction::begin();
    // Set after begin, so that it applies to the transaction opened here.
    CATransaction::setDisableActions(true);
    if (actions) actions();
    CATransaction::commit();
}

} // namespace vantle
