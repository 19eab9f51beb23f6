/*
 * Shows a blur style as a translucent background colour and keeps a content view the size of the
 * bounds.
 */
#include "UIVisualEffectView.h"

namespace vantle {

namespace {
UIColor toneOf(UIBlurEffectStyle style) {
    switch (style) {
    case UIBlurEffectStyle::ExtraLight: return UIColor::colorWithWhite(0.97, 0.82);
    case UIBlurEffectStyle::Light: return UIColor::colorWithWhite(1, 0.3);
    case UIBlurEffectStyle::Dark: return UIColor::colorWithWhite(0.11, 0.73);
    }
    // Reached only by a value outside the enumerators, which gets the tone of Light.
    return UIColor::colorWithWhite(1, 0.3);
}
} // namespace

UIVisualEffectView::UIVisualEffectView(UIBlurEffect effect, CGRect frame)
    : UIView(frame), effect_(effect),
      contentView_(std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, frame.size.height))) {
    setBackgroundColor(toneOf(effect.style));
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(contentView_);
}

void UIVisualEffectView::setEffect(UIBlurEffect effect) {
    effect_ = effect;
    setBackgroundColor(toneOf(effect.style));
}

void UIVisualEffectView::layoutSubviews() {
    // A child's frame is in this view's coordinates, hence bounds and not frame.
    contentView_->setFrame(bounds());
}

} // namespace vantle
