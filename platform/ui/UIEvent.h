#pragma once
// One change of the touches on the screen: every touch that is down (or
// lifts now) in the window, with the touches that did not change in the
// stationary phase.

#include "UIResponder.h"

namespace vantle {

class UIView;
class UIGestureRecognizer;

class UIEvent {
public:
    UIEvent(UITouchSet allTouches, double timestamp);

    // The reading of the process clock that touches and events carry: the
    // monotonic time in seconds.
    static double timestampNow();

    const UITouchSet& allTouches() const { return touches_; }
    UITouchSet touchesForView(const UIView* view) const;
    UITouchSet touchesForGestureRecognizer(const UIGestureRecognizer* recognizer) const;
    double timestamp() const { return timestamp_; }

private:
    UITouchSet touches_;
    double timestamp_;
};

} // namespace vantle
