/*
 * Keeps a tree of views in step with the tree of their layers, and works out where points lie in
 * it. Geometry is stored in the layer alone; a change of size marks the view for layout and
 * resizes its subviews. Moves within the hierarchy send their "will" notices before the tree
 * changes and their "did" notices after it. layoutIfNeeded walks from parents to children, while
 * hitTest tries the frontmost subview first and converts the point by way of the root at each
 * step.
 */
#include "UIView.h"

#include "NSLayoutConstraint.h"
#include "UIGestureRecognizer.h"
#include "UIWindow.h"

#include <algorithm>

namespace vantle {

UIView::UIView(CGRect frame) : UIView(frame, CALayer::layer()) {}

// A null layer is replaced by a plain one, so layer_ is set from the start. The frame is stored as
// size and centre: {10, 20, 100, 40} becomes bounds {0, 0, 100, 40} and position (60, 40).
UIView::UIView(CGRect frame, std::shared_ptr<CALayer> layer)
    : layer_(layer ? std::move(layer) : CALayer::layer()) {
    layer_->setDelegate(this);
    // A view made inside an animation block starts where it is put.
    performWithoutAnimation([&] {
        layer_->setBounds({{0, 0}, frame.size});
        layer_->setPosition({frame.midX(), frame.midY()});
    });
}

// The layer, constraints, subviews and recognizers may have other owners and live on, so their raw
// pointers to this view are cleared here.
UIView::~UIView() {
    layer_->setDelegate(nullptr);
    for (const auto& constraint : constraints_) constraint->installedIn_ = nullptr;
    for (const auto& subview : subviews_) subview->superview_ = nullptr;
    // A recognizer may outlive its view (a touch can still hold it): it
    // must not keep pointing here, nor run a pending step for a gone view.
    for (const auto& recognizer : gestureRecognizers_) {
        recognizer->view_ = nullptr;
        recognizer->reset();
    }
}

CGRect UIView::frame() const {
    return layer_->frame();
}

// Only the size of the bounds changes; their origin, the scroll offset, is kept. The layer is set
// directly, so a subclass's setBounds does not run from here.
void UIView::setFrame(CGRect frame) {
    layer_->setPosition({frame.midX(), frame.midY()});
    CGRect bounds = layer_->bounds();
    if (frame.size != bounds.size) {
        const CGSize oldSize = bounds.size;
        bounds.size = frame.size;
        layer_->setBounds(bounds);
        setNeedsLayout();
        resizeSubviews(oldSize);
    }
}

void UIView::setBounds(CGRect bounds) {
    const CGSize oldSize = layer_->bounds().size;
    layer_->setBounds(bounds);
    if (bounds.size != oldSize) {
        setNeedsLayout();
        // Handed only the old size, so it comes after the layer has taken the new one.
        resizeSubviews(oldSize);
    }
}

void UIView::setCenter(CGPoint center) {
    layer_->setPosition(center);
}

void UIView::addSubview(std::shared_ptr<UIView> view) {
    insertSubview(std::move(view), subviews_.size());
}

void UIView::insertSubview(std::shared_ptr<UIView> view, std::size_t atIndex) {
    if (!view || view.get() == this) return;
    if (view->superview_ == this) {
        // Re-adding a subview only moves it in the stacking order.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        // The index counts positions in the list without the view. With [A, B, C], putting A at 2
        // first leaves [B, C] and then gives [B, C, A]; addSubview passes 3, which is cut to 2 for
        // the same result.
        subviews_.erase(it);
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(
                                                 std::min(atIndex, subviews_.size())),
                         view);
        stackLayer(*view);
        return;
    }
    // Both windows are read before anything changes, because window() follows superview_, which is
    // about to be replaced. Moving within one window sends no window notices.
    UIWindow* oldWindow = view->window();
    UIWindow* newWindow = window();
    if (oldWindow != newWindow) view->notifyWillMoveToWindow(newWindow);
    view->willMoveToSuperview(this);
    if (view->superview_) view->detachFromSuperview();
    // Cut to the list's size only now, since the notices above run subclass code that may have
    // changed the list.
    atIndex = std::min(atIndex, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(atIndex), view);
    view->superview_ = this;
    stackLayer(*view);
    view->setNeedsLayout();
    setNeedsLayout();
    didAddSubview(view.get());
    view->didMoveToSuperview();
    if (oldWindow != newWindow) view->notifyDidMoveToWindow();
}

// Needs a superview. The parent hears of the removal while the view is still in its list, and the
// position is looked up only after that call.
void UIView::detachFromSuperview() {
    UIView* parent = superview_;
    parent->willRemoveSubview(this);
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [this](const auto& subview) { return subview.get() == this; });
    superview_ = nullptr;
    layer_->removeFromSuperlayer();
    parent->setNeedsLayout();
    // The superview's list may hold the last owner: the caller keeps one.
    parent->subviews_.erase(it);
}

void UIView::removeFromSuperview() {
    if (!superview_) return;
    // Keeps the view alive through the notices that follow the erase. It requires that a
    // shared_ptr already owns the view.
    std::shared_ptr<UIView> self = shared_from_this();
    UIWindow* oldWindow = window();
    if (oldWindow) notifyWillMoveToWindow(nullptr);
    willMoveToSuperview(nullptr);
    detachFromSuperview();
    didMoveToSuperview();
    if (oldWindow) notifyDidMoveToWindow();
}

void UIView::bringSubviewToFront(UIView* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [view](const auto& subview) { return subview.get() == view; });
    if (it != subviews_.end()) {
        // Moves one view to the end and keeps the order of the others: B in [A, B, C, D] gives [A,
        // C, D, B]. A view that is not a subview changes nothing.
        std::rotate(it, it + 1, subviews_.end());
        layer_->addSublayer(view->layer_);
    }
}

void UIView::sendSubviewToBack(UIView* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [view](const auto& subview) { return subview.get() == view; });
    if (it != subviews_.end()) {
        // The mirror case: C in [A, B, C, D] gives [C, A, B, D].
        std::rotate(subviews_.begin(), it, it + 1);
        layer_->insertSublayer(view->layer_, 0);
    }
}

bool UIView::isDescendantOfView(const UIView* view) const {
    if (!view) return false;
    for (const UIView* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

UIView* UIView::viewWithTag(int tag) {
    // Tags start at 0, so a search for 0 ends at this view unless it was given another tag.
    if (tag_ == tag) return this;
    for (const auto& subview : subviews_)
        if (UIView* found = subview->viewWithTag(tag)) return found;
    return nullptr;
}

// Asks up the tree until a root answers. A plain root has no window; the method is virtual so that
// a root of another class can answer otherwise.
UIWindow* UIView::window() const {
    return superview_ ? superview_->window() : nullptr;
}

void UIView::notifyWillMoveToWindow(UIWindow* newWindow) {
    willMoveToWindow(newWindow);
    // Walks the live list, so a subview's willMoveToWindow must not add or remove siblings.
    for (const auto& subview : subviews_) subview->notifyWillMoveToWindow(newWindow);
}

void UIView::notifyDidMoveToWindow() {
    didMoveToWindow();
    for (const auto& subview : subviews_) subview->notifyDidMoveToWindow();
}

void UIView::setHidden(bool hidden) {
    layer_->setHidden(hidden);
}

void UIView::setAlpha(double alpha) {
    layer_->setOpacity(std::clamp(alpha, 0.0, 1.0));
}

void UIView::setClipsToBounds(bool clips) {
    layer_->setMasksToBounds(clips);
}

void UIView::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared first, so that a layout that asks for more layout is
        // run again next time rather than lost.
        needsLayout_ = false;
        runLayout();
    }
    // A copy: layout may add or remove subviews.
    std::vector<std::shared_ptr<UIView>> subviews = subviews_;
    // Goes on even when this view needed no layout: setNeedsLayout marks only the view it is
    // called on, so a request deeper down is found only by visiting. A subview resized by
    // runLayout is marked before its turn and laid out in the same pass.
    for (const auto& subview : subviews) subview->layoutIfNeeded();
}

bool UIView::pointInside(CGPoint point, const UIEvent* event) const {
    (void)event;
    return bounds().contains(point);
}

UIView* UIView::hitTest(CGPoint point, const UIEvent* event) {
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
    // A point outside this view ends the search, so subviews reaching beyond its bounds get no
    // touches there.
    if (!pointInside(point, event)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        UIView* subview = it->get();
        // A subview that declines returns null, and the search goes on to the ones behind it and
        // at last to this view.
        if (UIView* hit = subview->hitTest(subview->convertPointFromView(point, this), event))
            return hit;
    }
    return this;
}

const UIView* UIView::root() const {
    const UIView* v = this;
    while (v->superview_) v = v->superview_;
    return v;
}

// Each step goes from a view's own coordinates to its superview's. With frame origin (10, 20) and
// bounds scrolled to (0, 50), the point (5, 60) becomes (15, 30). The root's own frame is applied
// too.
CGPoint UIView::toRootSpace(CGPoint point) const {
    for (const UIView* v = this; v; v = v->superview_) {
        CGRect frame = v->frame();
        CGRect bounds = v->bounds();
        point = {point.x - bounds.origin.x + frame.origin.x,
                 point.y - bounds.origin.y + frame.origin.y};
    }
    return point;
}

CGPoint UIView::fromRootSpace(CGPoint point) const {
    // Undoes toRootSpace from the root downwards, so the superview's step must come first. In the
    // same example (15, 30) turns back into (5, 60).
    if (superview_) point = superview_->fromRootSpace(point);
    CGRect frame = this->frame();
    CGRect bounds = this->bounds();
    return {point.x - frame.origin.x + bounds.origin.x, point.y - frame.origin.y + bounds.origin.y};
}

CGPoint UIView::convertPoint(CGPoint point, const UIView* toView) const {
    if (toView == this) return point;
    if (!toView) toView = window() ? window() : root();
    // Both ways pass through the space around the root, so the root's frame is added once and
    // taken off once. This holds only when both views are in one tree.
    return toView->fromRootSpace(toRootSpace(point));
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* fromView) const {
    if (!fromView) fromView = window() ? window() : root();
    return fromView->convertPoint(point, this);
}

// Only the origin is converted; the size passes through as it is.
CGRect UIView::convertRect(CGRect rect, const UIView* toView) const {
    return {convertPoint(rect.origin, toView), rect.size};
}

CGRect UIView::convertRectFromView(CGRect rect, const UIView* fromView) const {
    return {convertPointFromView(rect.origin, fromView), rect.size};
}

void UIView::addGestureRecognizer(std::shared_ptr<UIGestureRecognizer> recognizer) {
    // Adding a recognizer again to its own view does nothing, so its place in the order stays.
    if (!recognizer || recognizer->view_ == this) return;
    // Must come before view_ is set, because the removal clears view_ and resets the recognizer.
    if (UIView* previous = recognizer->view_) previous->removeGestureRecognizer(recognizer.get());
    recognizer->view_ = this;
    gestureRecognizers_.push_back(std::move(recognizer));
}

void UIView::removeGestureRecognizer(UIGestureRecognizer* recognizer) {
    auto it = std::find_if(gestureRecognizers_.begin(), gestureRecognizers_.end(),
                           [recognizer](const auto& r) { return r.get() == recognizer; });
    if (it == gestureRecognizers_.end()) return;
    // The list may hold the last owner, so this copy keeps the recognizer alive until reset has
    // run.
    std::shared_ptr<UIGestureRecognizer> removed = *it;
    gestureRecognizers_.erase(it);
    removed->view_ = nullptr;
    removed->reset();
}

} // namespace vantle
