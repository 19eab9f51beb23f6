/*
 * Finds the height a keyboard's view asks for through its constraints and fits the view's frame to
 * it. Each pass updates constraints, reads the height, places the view and lays it out, until a
 * pass leaves the frame unchanged.
 */
#include "UIInputView.h"

#include "NSLayoutConstraint.h"

#include <Log.h>

#include <algorithm>

namespace vantle {

UIInputView::UIInputView(CGRect frame, UIInputViewStyle style) : UIView(frame), style_(style) {}

std::optional<double> heightFromConstraints(const UIView& view) {
    const NSLayoutConstraint* chosen = nullptr;
    for (const auto& c : view.constraints()) {
        // Skips heights tied to another item and inequalities: just a fixed height on the view
        // itself counts.
        if (c->firstItem() != &view || c->firstAttribute() != NSLayoutAttribute::Height ||
            c->secondItem() || c->relation() != NSLayoutRelation::Equal)
            continue;
        if (!chosen || c->priority() >= chosen->priority()) chosen = c.get();
    }
    if (!chosen) return std::nullopt;
    return std::max(chosen->constant(), 0.0);
}

double layoutInputView(UIView& view, double width) {
    for (int pass = 0; pass < kMaxInputViewLayoutPasses; ++pass) {
        view.updateConstraintsIfNeeded();
        const CGRect frame = view.frame();
        const double height = heightFromConstraints(view).value_or(frame.size.height);
        // With a frame 216 high, a constraint of 260 and a superview ending at y 800, the first
        // pass places the view at y 540; the second finds the frame unchanged and returns 260.
        CGRect placed = CGRectMake(frame.origin.x, frame.origin.y, width, height);
        if (const UIView* container = view.superview()) {
            placed.origin.x = container->bounds().minX();
            placed.origin.y = container->bounds().maxY() - height;
        }
        if (placed == frame) {
            view.layoutIfNeeded();
            return height;
        }
        view.setFrame(placed);
        view.layoutIfNeeded();
        // The view may answer its new frame with other constraints.
        if (height != frame.size.height) view.setNeedsUpdateConstraints();
    }
    log(LogLevel::Warning, "ui", "the input view's height did not settle");
    return view.frame().size.height;
}

} // namespace vantle
