/*
 * Draws a chevron as two strokes meeting at a tip near the right edge, in a colour that can be
 * changed later.
 */
#include "UICellAccessoryView.h"

#include "CGContext.h"

#include <algorithm>

namespace vantle {

std::shared_ptr<UICellAccessoryView>
UICellAccessoryView::accessoryWithType(UICellAccessoryKind kind, UIColor color) {
    return std::make_shared<UICellAccessoryView>(kind, color);
}

UICellAccessoryView::UICellAccessoryView(UICellAccessoryKind kind, UIColor color)
    : UIView(CGRect{{0, 0}, kSize}), kind_(kind), color_(color) {
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
}

void UICellAccessoryView::setAccessoryColor(UIColor color) {
    color_ = color;
    setNeedsDisplay();
}

void UICellAccessoryView::drawRect(CGRect rect) {
    (void)rect;
    CGContext* context = UIGraphicsGetCurrentContext();
    // Any other kind leaves the view clear.
    if (!context || kind_ != UICellAccessoryKind::FlatDisclosureIndicator) return;
    const CGRect b = bounds();
    const double line = 2;
    // Each arm runs at 45 degrees, so one length serves both axes. At 11 by 15 it is min(9, 6.5) =
    // 6.5, with the tip at (10, 7.5) and the arms ending at (3.5, 1) and (3.5, 14).
    const double half = std::min(b.size.width - line, (b.size.height - line) / 2);
    const CGPoint tip{b.size.width - line / 2, b.size.height / 2};
    context->setStrokeColor(color_);
    context->setLineWidth(line);
    context->strokeLine({tip.x - half, tip.y - half}, tip);
    context->strokeLine(tip, {tip.x - half, tip.y + half});
}

} // namespace vantle
