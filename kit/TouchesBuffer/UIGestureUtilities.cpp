#include "UIGestureUtilities.h"

#include <algorithm>

std::string UIGestureUtilities::getDirectionString(int direction) {
    switch (direction) {
    case 1: return "RIGHT";
    case 2: return "LEFT";
    case 4: return "UP";
    case 8: return "DOWN";
    case 9999: return "NONE";
    default: return "UNKNOWN!";
    }
}

std::string UIGestureUtilities::getStateString(int state) {
    switch (state) {
    case 0: return "UIGestureRecognizerStatePossible";
    case 1: return "UIGestureRecognizerStateBegan";
    case 2: return "UIGestureRecognizerStateChanged";
    case 3: return "UIGestureRecognizerStateEnded/Recognized";
    case 4: return "UIGestureRecognizerStateCancelled";
    case 5: return "UIGestureRecognizerStateFailed";
    default: return "UNKNOWN!";
    }
}

bool UIGestureUtilities::gestureRecognizer(vantle::UIGestureRecognizer& recognizer,
                                           vantle::UITouch& shouldReceiveTouch,
                                           const std::vector<vantle::UIView*>& disabledViews) {
    (void)recognizer;
    vantle::UIView* view = shouldReceiveTouch.view();
    if (!view) return true;
    return std::none_of(disabledViews.begin(), disabledViews.end(),
                        [view](vantle::UIView* disabled) { return view->isDescendantOfView(disabled); });
}
