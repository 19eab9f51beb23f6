#pragma once
// Shared helpers of the keyboard's views.

#include "UILongPressGestureRecognizer2.h"

#include <UIView.h>

#include <memory>

class VSUtilities {
public:
    // A long press of one touch after the given duration, added to the
    // view, leaving the view's own touches alone (no delayed ends, no
    // cancelling); on a pad the finger may wander 1.8 times as far.
    static std::shared_ptr<UILongPressGestureRecognizer2> configureLongPressGestureRecognizerWithView(
        vantle::UIView* view, const void* target, vantle::UIGestureRecognizer::Action action,
        double minimumPressDuration);

    VSUtilities() = delete;
};
