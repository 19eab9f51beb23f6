/*
 * Styles a key label at rest and switches it between that look and the popped one; popped_ keeps
 * the growth from piling up, so a 20 point font stays at 24 until restoreFace is handed the base
 * font again.
 */
#include "VantleKey.h"

namespace vantle {

VantleKey::VantleKey(CGRect frame, const std::string& label, const UIFont& font,
                     const UIColor& textColour, const UIColor& popColour)
    : UILabel(frame), popColour_(popColour) {
    setText(label);
    setFont(font);
    setTextColor(textColour);
    setTextAlignment(NSTextAlignment::Center);
    setBackgroundColor(std::nullopt);
    layer().setCornerRadius(kCornerRadius);
}

void VantleKey::pop() {
    layer().setBackgroundColor(popColour_);
    // A key popped again before it was restored keeps its popped size.
    if (!popped_) setFont(font().fontWithSize(font().pointSize() * kPopFontScale));
    popped_ = true;
}

void VantleKey::restoreFace(const UIFont& font) {
    setFont(font);
    layer().setBackgroundColor(UIColor::clearColor());
    popped_ = false;
}

} // namespace vantle
