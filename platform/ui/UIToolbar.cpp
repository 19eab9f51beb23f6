/*
 * Derives the view's background colour from tint, translucency and style, recomputing it in
 * refresh after every setter.
 */
#include "UIToolbar.h"

namespace vantle {

UIToolbar::UIToolbar(CGRect frame) : UIView(frame) {
    refresh();
}

void UIToolbar::setBarTintColor(std::optional<UIColor> color) {
    barTint_ = color;
    refresh();
}

void UIToolbar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    refresh();
}

void UIToolbar::setBarStyle(UIBarStyle style) {
    barStyle_ = style;
    refresh();
}

void UIToolbar::refresh() {
    const UIColor standard = barStyle_ == UIBarStyle::Black ? UIColor::colorWithWhite(0.1, 1)
                                                            : UIColor::colorWithWhite(0.97, 1);
    const UIColor bar = barTint_.value_or(standard);
    // Translucency scales the tint's own alpha: 1 becomes 0.92, and 0.5 becomes 0.46.
    setBackgroundColor(translucent_ ? bar.colorWithAlphaComponent(bar.alpha() * 0.92) : bar);
}

} // namespace vantle
