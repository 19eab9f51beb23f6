#pragma once
// A single tap of one finger: recognized when the finger lifts near where it
// went down; fails on a second finger, on a move farther than the allowable
// movement, or on a cancel.

#include "GestureStartPoints.h"
#include "UIGestureRecognizer.h"

namespace vantle {

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    UITapGestureRecognizer();
    UITapGestureRecognizer(const void* target, Action action);

    // How far the finger may wander and still tap; the platform leaves the
    // figure unsaid, and the long press's 10 points keep the two alike.
    static constexpr double kAllowableMovement = 10;

    void reset() override;
    void touchesBegan(const UITouchSet& touches, const UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, const UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, const UIEvent* event) override;

private:
    GestureStartPoints starts_;
};

} // namespace vantle
