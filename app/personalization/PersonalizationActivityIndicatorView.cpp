#include "PersonalizationActivityIndicatorView.h"

#include <CGContext.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantle {

namespace {
constexpr int kSpokes = 12;
} // namespace

PersonalizationActivityIndicatorView::PersonalizationActivityIndicatorView(CGRect frame)
    : UIView(frame) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

void PersonalizationActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void PersonalizationActivityIndicatorView::stopAnimating() {
    animating_ = false;
    setHidden(true);
}

void PersonalizationActivityIndicatorView::setColor(UIColor color) {
    color_ = color;
    setNeedsDisplay();
}

void PersonalizationActivityIndicatorView::drawRect(CGRect rect) {
    (void)rect;
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect b = bounds();
    const double radius = std::min(b.size.width, b.size.height) / 2;
    if (radius <= 0) return;
    const CGPoint centre{b.midX(), b.midY()};
    context->setLineWidth(std::max(1.5, radius / 5));
    // The spokes fade round the circle, the first one darkest.
    for (int i = 0; i < kSpokes; ++i) {
        const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / kSpokes;
        const double c = std::cos(angle), s = std::sin(angle);
        context->setStrokeColor(
            color_.colorWithAlphaComponent(color_.alpha() * (1.0 - 0.75 * i / kSpokes)));
        context->strokeLine({centre.x + c * radius * 0.45, centre.y + s * radius * 0.45},
                            {centre.x + c * radius * 0.9, centre.y + s * radius * 0.9});
    }
}

} // namespace vantle
