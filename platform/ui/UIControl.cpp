/*
 * Turns touch callbacks and direct state changes into control states and target actions. Each
 * setter acts only on a real change and then runs stateDidChange. Tracking opens in touchesBegan
 * and closes in touchesEnded, in touchesCancelled or when the control is disabled; the later touch
 * handlers do nothing while tracking_ is false. The handlers update the highlight first and send
 * events afterwards, so actions see the new state.
 */
#include "UIControl.h"

#include "UITouch.h"

namespace vantle {

void UIControl::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) {
        // Both flags are cleared directly rather than through setHighlighted, so one call gives
        // one stateDidChange.
        tracking_ = false;
        highlighted_ = false;
    }
    stateDidChange();
}

void UIControl::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void UIControl::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

UIControlState UIControl::state() const {
    UIControlState state = UIControlStateNormal;
    if (highlighted_) state |= UIControlStateHighlighted;
    if (!enabled_) state |= UIControlStateDisabled;
    if (selected_) state |= UIControlStateSelected;
    return state;
}

void UIControl::addTarget(const void* target, Action action, UIControlEvents events) {
    // Calling an empty std::function throws, and a mask of 0 could never match an event, so
    // neither is stored.
    if (!action || events == 0) return;
    pairs_.push_back({target, std::move(action), events});
}

void UIControl::removeTarget(const void* target, UIControlEvents events) {
    // Events are cleared bit by bit: a pair added for TouchDown and TouchUpInside (0x41) keeps
    // 0x01 after TouchUpInside is removed, and is erased only when its mask reaches 0.
    for (auto& pair : pairs_)
        if (!target || pair.target == target) pair.events &= ~events;
    std::erase_if(pairs_, [](const Pair& p) { return p.events == 0; });
}

void UIControl::sendActionsForControlEvents(UIControlEvents events, const UIEvent* event) {
    // A copy: an action may add or remove pairs, or release the control.
    auto self = weak_from_this().lock();
    const auto pairs = pairs_;
    for (const auto& pair : pairs)
        if (pair.events & events) pair.action(*this, event);
}

bool UIControl::isInside(const UITouch& touch) const {
    // The point and the bounds are both in the control's own coordinates, and the edges count as
    // inside: bounds from 0 to 100 accept x from -70 to 170.
    const CGPoint p = touch.locationInView(this);
    const CGRect b = bounds();
    return p.x >= b.minX() - kTouchSlop && p.x <= b.maxX() + kTouchSlop &&
           p.y >= b.minY() - kTouchSlop && p.y <= b.maxY() + kTouchSlop;
}

void UIControl::touchesBegan(const UITouchSet& touches, const UIEvent* event) {
    if (!enabled_ || tracking_ || touches.empty()) return;
    tracking_ = true;
    trackingInside_ = true;
    setHighlighted(true);
    UIControlEvents events = UIControlEventTouchDown;
    if (touches.front()->tapCount() > 1) events |= UIControlEventTouchDownRepeat;
    sendActionsForControlEvents(events, event);
}

void UIControl::touchesMoved(const UITouchSet& touches, const UIEvent* event) {
    if (!tracking_ || touches.empty()) return;
    const bool inside = isInside(*touches.front());
    UIControlEvents events = inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
    // Crossing the edge adds Enter or Exit to the same mask, so a pair listening for both
    // DragOutside and DragExit runs once, not twice.
    if (inside != trackingInside_)
        events |= inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
    trackingInside_ = inside;
    setHighlighted(inside);
    sendActionsForControlEvents(events, event);
}

void UIControl::touchesEnded(const UITouchSet& touches, const UIEvent* event) {
    if (!tracking_ || touches.empty()) return;
    tracking_ = false;
    const bool inside = isInside(*touches.front());
    setHighlighted(false);
    sendActionsForControlEvents(inside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside,
                                event);
}

void UIControl::touchesCancelled(const UITouchSet& touches, const UIEvent* event) {
    (void)touches;
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(UIControlEventTouchCancel, event);
}

} // namespace vantle
