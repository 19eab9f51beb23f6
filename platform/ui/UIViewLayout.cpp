// The view's side of layout: where its subviews' layers stand, the
// controller's layout notices, autoresizing, sizes and constraints.

#include "UIView.h"

#include "NSLayoutConstraint.h"
#include "UIViewController.h"

#include <algorithm>

namespace vantle {

// Puts the subview's layer at the depth that its place in subviews_ calls for. With subviews A, B,
// C, the layer of B goes just below that of C. If the subview is last, or its next sibling's layer
// is not in this layer, it goes on top.
void UIView::stackLayer(UIView& subview) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const auto& v) { return v.get() == &subview; });
    if (it == subviews_.end()) return;
    if (auto next = it + 1; next != subviews_.end() && (*next)->layer_->superlayer() == layer_.get())
        layer_->insertSublayerBelow(subview.layer_, (*next)->layer_.get());
    else
        layer_->addSublayer(subview.layer_);
}

void UIView::runLayout() {
    if (UIViewController* controller = viewController_) controller->viewWillLayoutSubviews();
    layoutSubviews();
    // The controller is read again, since layoutSubviews may have detached or replaced it.
    if (UIViewController* controller = viewController_) controller->viewDidLayoutSubviews();
}

namespace {
// Shares a change of length among the flexible ones of three consecutive
// lengths (margin, size, margin), in proportion to their sizes.
void share(double change, double (&lengths)[3], const bool (&flexible)[3]) {
    // Negative lengths count as 0, so they get no share while another flexible length is positive.
    // With flexible lengths 10 and 30 and a change of 40, they grow by 10 and 30 to 20 and 60.
    double total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (flexible[i]) {
            total += std::max(lengths[i], 0.0);
            ++count;
        }
    if (count == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) continue;
        // When the flexible lengths sum to 0 there is no proportion to follow, so the change is
        // split evenly, which also avoids a division by zero.
        lengths[i] += total > 0 ? change * std::max(lengths[i], 0.0) / total : change / count;
    }
}
} // namespace

void UIView::resizeSubviews(CGSize oldSize) {
    if (!autoresizesSubviews_) return;
    // The bounds must already have their new size when this is called; oldSize is the size the
    // subviews' frames were laid out for.
    const CGSize newSize = bounds().size;
    // A copy: a subview's resizing may change the tree.
    const auto subviews = subviews_;
    for (const auto& subview : subviews) {
        const UIViewAutoresizing mask = subview->autoresizingMask_;
        if (mask == UIViewAutoresizingNone) continue;
        const CGRect f = subview->frame();
        // The three lengths add up to the old width. A frame at x 10 with width 80 in a parent of
        // 100 gives 10, 80, 10; if the parent grows to 200 and only the width is flexible, the
        // result is 10, 180, 10.
        double across[3] = {f.minX(), f.size.width, oldSize.width - f.maxX()};
        share(newSize.width - oldSize.width, across,
              {(mask & UIViewAutoresizingFlexibleLeftMargin) != 0,
               (mask & UIViewAutoresizingFlexibleWidth) != 0,
               (mask & UIViewAutoresizingFlexibleRightMargin) != 0});
        double down[3] = {f.minY(), f.size.height, oldSize.height - f.maxY()};
        share(newSize.height - oldSize.height, down,
              {(mask & UIViewAutoresizingFlexibleTopMargin) != 0,
               (mask & UIViewAutoresizingFlexibleHeight) != 0,
               (mask & UIViewAutoresizingFlexibleBottomMargin) != 0});
        // The far margins are not needed for the frame. Sizes are held at 0 or more, because a
        // shrinking parent can take away more than a flexible size has.
        subview->setFrame(CGRectMake(across[0], down[0], std::max(across[1], 0.0),
                                     std::max(down[1], 0.0)));
    }
}

CGSize UIView::sizeThatFits(CGSize size) const {
    (void)size;
    return bounds().size;
}

void UIView::sizeToFit() {
    CGRect f = frame();
    // The origin stays, so the view grows or shrinks from there. Subclasses change the outcome by
    // overriding sizeThatFits.
    f.size = sizeThatFits(f.size);
    setFrame(f);
}

void UIView::addConstraint(std::shared_ptr<NSLayoutConstraint> constraint) {
    if (!constraint) return;
    if (std::find(constraints_.begin(), constraints_.end(), constraint) != constraints_.end())
        return;
    // A plain pointer back to this view, which removeConstraint clears.
    constraint->installedIn_ = this;
    constraints_.push_back(std::move(constraint));
    setNeedsLayout();
}

void UIView::removeConstraint(const NSLayoutConstraint* constraint) {
    auto it = std::find_if(constraints_.begin(), constraints_.end(),
                           [&](const auto& c) { return c.get() == constraint; });
    if (it == constraints_.end()) return;
    (*it)->installedIn_ = nullptr;
    // The back pointer is cleared first because erasing may release the constraint's last owner.
    constraints_.erase(it);
    setNeedsLayout();
}

void UIView::updateConstraintsIfNeeded() {
    const auto subviews = subviews_;
    // Subviews go first, even when this view needs no update itself, so a request deep in the tree
    // is still found.
    for (const auto& subview : subviews) subview->updateConstraintsIfNeeded();
    if (!needsUpdateConstraints_) return;
    // Cleared before the call, so a request raised inside updateConstraints stays set for the next
    // pass.
    needsUpdateConstraints_ = false;
    updateConstraints();
}

} // namespace vantle
