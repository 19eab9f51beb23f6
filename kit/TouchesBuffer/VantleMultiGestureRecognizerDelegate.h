#pragma once
// What the keyboard's touch classifier reports. Direction codes: up 1,
// down 2, left 3, right 4; 33 means none. Each touch carries its
// UITouchAdditions: the down point (origin_x, origin_y) and the latest point
// (current_x, current_y) in the recognizer's view.

#include <UITouch.h>

#include <vector>

class VantleMultiGestureRecognizerDelegate {
public:
    virtual ~VantleMultiGestureRecognizerDelegate() = default;

    // A touch that was neither swipe nor hold has been handed back.
    virtual void handleTap(const vantle::UITouchPtr& touch) = 0;
    // Every tracked touch, as it goes down.
    virtual void handleTapBegan(const vantle::UITouchPtr& touch) = 0;

    virtual void handleTapAndHoldBegan(const vantle::UITouchPtr& touch) { (void)touch; }
    virtual void handleTapAndHoldMoved(const vantle::UITouchPtr& touch) { (void)touch; }
    // The held touch lifted, or another touch was handed back during the hold.
    virtual void handleTapAndHoldEnded(const vantle::UITouchPtr& touch) { (void)touch; }
    virtual void handleSwipeAndHoldBegan(int direction, const vantle::UITouchPtr& touch) {
        (void)direction;
        (void)touch;
    }
    virtual void handleSwipeAndHoldContinued(int direction, const vantle::UITouchPtr& touch) {
        (void)direction;
        (void)touch;
    }
    // A one-finger swipe: a left one at detection, the others when handed back.
    virtual void handleSwipe(int direction, const vantle::UITouchPtr& withTouch) {
        (void)direction;
        (void)withTouch;
    }
    // Every finger down swiped the same way together.
    virtual void handleSwipe(int direction, int withNumberOfTouches,
                             const std::vector<vantle::UITouchPtr>& withTouches) {
        (void)direction;
        (void)withNumberOfTouches;
        (void)withTouches;
    }
    // A tracked touch moved (not while another touch holds).
    virtual void handleTapMoved(const vantle::UITouchPtr& touch) { (void)touch; }
    // Every touch that lifts or is cancelled.
    virtual void handleTapEnded(const vantle::UITouchPtr& touch) { (void)touch; }
    // For adopters; the recognizer does not send it.
    virtual void handleSwipeAndHoldEnded(int direction) { (void)direction; }
    // Asked as each touch goes down: YES shortens the long-press delay.
    virtual bool shouldUseFastHoldSpeed(const vantle::UITouchPtr& touch) {
        (void)touch;
        return false;
    }
};
