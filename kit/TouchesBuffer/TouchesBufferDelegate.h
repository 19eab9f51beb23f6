#pragma once
// What the touch buffer tells its owner (the multi-gesture recognizer).

#include <UITouch.h>

class TouchesBufferDelegate {
public:
    virtual ~TouchesBufferDelegate() = default;
    // A touch has just become a swipe (and is listed under its direction).
    virtual void swipe_began(const vantle::UITouchPtr& touch) = 0;
    // A swiping touch moved.
    virtual void swipe_moved(const vantle::UITouchPtr& touch) = 0;
    // A swiping touch was released (and is no longer listed).
    virtual void swipe_ended(const vantle::UITouchPtr& touch) = 0;
    // A finished touch, handed back in the order the touches went down.
    virtual void touch_stream(const vantle::UITouchPtr& touch) = 0;
};
