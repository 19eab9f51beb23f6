/*
 * Draws an open, stroked arrow on a clear view that takes no touches, so the row behind it shows
 * through and gets the taps.
 */
#include "VNDisclosureChevron.h"

#include <CGContext.h>

namespace vantle {

std::shared_ptr<VNDisclosureChevron> VNDisclosureChevron::chevronWithColor(std::optional<UIColor> color,
                                                                           double alpha) {
    auto chevron = std::make_shared<VNDisclosureChevron>();
    // The given alpha replaces the colour's own instead of multiplying it. Without a colour it has
    // no effect, as the tint is looked up at drawing time.
    if (color) color = UIColor::colorWithRed(color->red(), color->green(), color->blue(), alpha);
    chevron->setColor(color);
    return chevron;
}

VNDisclosureChevron::VNDisclosureChevron() : UIView(CGRectMake(0, 0, kWidth, kHeight)) {
    setUserInteractionEnabled(false);
    setBackgroundColor(UIColor::clearColor());
}

void VNDisclosureChevron::setColor(std::optional<UIColor> color) {
    color_ = color;
    setNeedsDisplay();
}

void VNDisclosureChevron::drawRect(CGRect rect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const UIColor ink = color_.value_or(tintColor());
    cairo_t* cr = context->cairo();
    // Leaves room for the stroke, which reaches 1 beyond the path: at 9 by 15 the tip lies at
    // (7.5, 7.5).
    const double inset = 1.5;
    cairo_new_path(cr);
    cairo_move_to(cr, rect.minX() + inset, rect.minY() + inset);
    cairo_line_to(cr, rect.maxX() - inset, rect.midY());
    cairo_line_to(cr, rect.minX() + inset, rect.maxY() - inset);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    CGContext::setSourceColor(cr, ink);
    cairo_stroke(cr);
}

} // namespace vantle
