/*
 * Holds a string and its text attributes, which measuring and drawing share so that both follow
 * the same font and line rules. Setters store a value and ask for a redraw; none of them resizes
 * the label.
 */
#include "UILabel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantle {

UILabel::UILabel(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
}

void UILabel::setText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    setNeedsDisplay();
}

void UILabel::setFont(UIFont font) {
    attributes_.font = std::move(font);
    setNeedsDisplay();
}

void UILabel::setTextColor(UIColor color) {
    attributes_.color = color;
    setNeedsDisplay();
}

void UILabel::setTextAlignment(NSTextAlignment alignment) {
    attributes_.alignment = alignment;
    setNeedsDisplay();
}

void UILabel::setNumberOfLines(int lines) {
    // Negative counts become 0, which means no limit.
    attributes_.numberOfLines = std::max(lines, 0);
    setNeedsDisplay();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    attributes_.lineBreakMode = mode;
    setNeedsDisplay();
}

CGSize UILabel::sizeThatFits(CGSize size) const {
    if (text_.empty()) return CGSizeMake(0, 0);
    // One line takes what it needs; several wrap within the width given.
    const double width = attributes_.numberOfLines != 1 && size.width > 0
                             ? size.width
                             : std::numeric_limits<double>::infinity();
    CGSize fits = boundingSizeForText(text_, attributes_, width);
    // Rounded up so the text is not cut by a fraction of a point: 40.2 becomes 41.
    return CGSizeMake(std::ceil(fits.width), std::ceil(fits.height));
}

void UILabel::drawRect(CGRect rect) {
    drawTextInRect(rect);
}

void UILabel::drawTextInRect(CGRect rect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context || text_.empty()) return;
    context->drawText(text_, rect, attributes_, true);
}

} // namespace vantle
