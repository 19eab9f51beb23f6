#pragma once
// The keyboard's single touch classifier: turns raw touches into taps,
// tap-and-holds, swipes in four directions, held swipes (repeating steps)
// and swipes made by several fingers together, and tells its delegate. It
// keeps the touches in a touch buffer and is that buffer's delegate.
//
// Its state stays possible while touches come and go and becomes ended once
// no touch it counts is down; the reset that follows starts the next
// sequence afresh. Delayed steps (the long-press checks and the held-swipe
// steps) run on the main run loop and are cancelled at that reset, when the
// recognizer is removed from its view and when it goes away.

#include "TouchesBuffer.h"
#include "VantleMultiGestureRecognizerDelegate.h"

#include <RunLoop.h>
#include <UIGestureRecognizer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The longest and shortest gap between the steps of a held swipe, seconds.
inline constexpr double MAX_DURATION = 0.5;
inline constexpr double MIN_DURATION = 0.05;

class VantleMultiGestureRecognizer : public vantle::UIGestureRecognizer,
                                     public TouchesBufferDelegate {
public:
    static constexpr double kSwipeThreshold = 40.0;
    static constexpr double kEdgeSwipeThreshold = 7.5;
    static constexpr double kLongPressDelay = 0.5;
    static constexpr double kFastLongPressDelay = 0.25;
    // Swipes detected less than this apart count as one multi-finger swipe.
    static constexpr double kMultiFingerWindow = 0.1;
    static constexpr int kNoDirection = 33;

    // The delegate is not owned; when it is also a gesture-recognizer
    // delegate, it answers the recognizer's questions too.
    VantleMultiGestureRecognizer(VantleMultiGestureRecognizerDelegate* delegate, vantle::UIView* view);
    ~VantleMultiGestureRecognizer() override;

    void resetState();
    void reset() override;

    void touchesBegan(const vantle::UITouchSet& touches, const vantle::UIEvent* event) override;
    void touchesMoved(const vantle::UITouchSet& touches, const vantle::UIEvent* event) override;
    void touchesEnded(const vantle::UITouchSet& touches, const vantle::UIEvent* event) override;
    void touchesCancelled(const vantle::UITouchSet& touches, const vantle::UIEvent* event) override;

    void swipe_began(const vantle::UITouchPtr& touch) override;
    void swipe_moved(const vantle::UITouchPtr& touch) override;
    void swipe_ended(const vantle::UITouchPtr& touch) override;
    void touch_stream(const vantle::UITouchPtr& touch) override;

    // The code of the latest swipe; 33 after a reset.
    int direction() const { return direction_; }
    void setDirection(int direction) { direction_ = direction; }

    // "up" 1, "down" 2, "left" 3, "right" 4, "EDGE_left_negative" 5,
    // "EDGE_right_negative" 6, "EDGE_left" 25, "EDGE_right" 26; any other
    // string raises NamedException "UnknownGestureDirection".
    static int getDirectionTypeForString(const std::string& direction);

    const TouchesBuffer& touches_buffer() const { return touches_buffer_; }

private:
    void touchesFinished(const vantle::UITouchSet& touches);
    void longPressWithTouch(const vantle::UITouchPtr& touch);
    void swipeAndHoldBegan(const vantle::UITouchPtr& touch);
    void swipeAndHoldContinued(const vantle::UITouchPtr& touch);
    // One step of a held swipe: false when the finger has lifted.
    bool holdStep(const vantle::UITouchPtr& touch);
    double nextHoldDelay() const;
    void update_counts();
    void refreshLocation(const vantle::UITouchPtr& touch);
    void schedule(double seconds, std::function<void(const vantle::UITouchPtr&)> step,
                  const vantle::UITouchPtr& touch);
    void cancelPendingSteps();
    bool isIgnored(const vantle::UITouchPtr& touch) const;

    TouchesBuffer touches_buffer_;
    VantleMultiGestureRecognizerDelegate* _target;
    int numToucesDown = 0;
    int isTapAndHolding = 0;
    int isSwipeAndHolding = 0;
    int TwoFingersSwipeHappened = 0;
    int lastTouch = 0;
    std::vector<vantle::UITouchPtr> current_touches;
    double number_of_swipe_moves = 0;
    int direction_ = kNoDirection;
    // Touches that went down during a tap-and-hold: left out entirely, to
    // their lift, so that they can neither end the hold nor reset the
    // sequence while the held finger is down.
    std::vector<std::weak_ptr<vantle::UITouch>> ignoredTouches_;
    std::vector<vantle::RunLoop::TaskHandle> pendingSteps_;
};
