#pragma once
// A press held still: begins once the required touches have been down for
// the minimum duration (a run-loop timer), changes as they move, ends when
// one lifts. It fails when a touch lifts before that, or moves farther than
// the allowable movement first.

#include "GestureStartPoints.h"
#include "UIGestureRecognizer.h"

#include <RunLoop.h>

namespace vantle {

class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    UILongPressGestureRecognizer();
    UILongPressGestureRecognizer(const void* target, Action action);
    ~UILongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    int numberOfTouchesRequired() const { return numberOfTouchesRequired_; }
    void setNumberOfTouchesRequired(int count) { numberOfTouchesRequired_ = count; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

    void reset() override;
    void touchesBegan(const UITouchSet& touches, const UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, const UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, const UIEvent* event) override;

private:
    void pressed();
    void fail();

    double minimumPressDuration_ = 0.5;
    int numberOfTouchesRequired_ = 1;
    double allowableMovement_ = 10;
    GestureStartPoints starts_;
    RunLoop::TaskHandle timer_;
};

} // namespace vantle
