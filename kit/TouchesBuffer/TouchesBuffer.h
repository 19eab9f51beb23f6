#pragma once
// The lower half of the keyboard's touch classifier. It keeps the touches
// of one multi-touch sequence in a small tree that remembers the order they
// went down in: the oldest touch still down is the root, later ones hang
// under it. It decides when a touch has become a swipe and in which
// direction, lists the swiping touches per direction, and hands finished
// touches back in the order they went down, not the order they lifted, so
// that fast two-thumb typing reaches the engine in the order it was typed.
//
// The recognizer writes a touch's latest point (current_x, current_y) before
// each call; "now" is the clock's wall time in seconds since 1970.

#include "TouchesBufferDelegate.h"
#include "UITouchAdditions.h"

#include <UIView.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class TouchesBuffer {
public:
    // The view is the one touches are located in (not owned); the edge
    // threshold is accepted and not used.
    TouchesBuffer(TouchesBufferDelegate* delegate, vantle::UIView* view, double swipe_threshold,
                  double edge_swipe_threshold);
    // There is no buffer without a delegate, a view and a threshold.
    TouchesBuffer() = delete;
    TouchesBuffer(const TouchesBuffer&) = delete;
    TouchesBuffer& operator=(const TouchesBuffer&) = delete;

    void resetState();

    void processAddTouch(const vantle::UITouchPtr& touch);
    void processMoveTouch(const vantle::UITouchPtr& touch);
    // A null touch does nothing.
    void processReleaseTouch(const vantle::UITouchPtr& touch);
    // Releases every tracked touch and hands them all back.
    void releaseAllTouches();

    void swipe_began(const vantle::UITouchPtr& touch);
    void swipe_moved(const vantle::UITouchPtr& touch);
    void swipe_ended(const vantle::UITouchPtr& touch);

    const vantle::UITouchPtr& current_root() const { return current_root_; }
    TouchesBufferDelegate* delegate() const { return delegate_; }
    void setDelegate(TouchesBufferDelegate* delegate) { delegate_ = delegate; }
    double swipe_threshold() const { return swipe_threshold_; }
    vantle::UIView* external_view() const { return external_view_.lock().get(); }
    // Direction to the touches swiping that way, in order of detection. A
    // direction stays listed (perhaps empty) until the next reset.
    const std::map<std::string, std::vector<vantle::UITouchPtr>>& gestureCount() const {
        return gestureCount_;
    }

    // The clock's wall time in seconds since 1970.
    static double now();

private:
    int count_ = 0;
    vantle::UITouchPtr current_root_;
    TouchesBufferDelegate* delegate_;
    double swipe_threshold_;
    std::weak_ptr<vantle::UIView> external_view_;
    std::map<std::string, std::vector<vantle::UITouchPtr>> gestureCount_;
};
