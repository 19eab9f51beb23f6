#pragma once
// Names of swipe directions and recognizer states for logs, and a
// receive-touch answer that keeps some views out of a recognizer.

#include <UIGestureRecognizer.h>
#include <UITouch.h>
#include <UIView.h>

#include <string>
#include <vector>

class UIGestureUtilities {
public:
    // The platform's swipe directions 1, 2, 4, 8: "RIGHT", "LEFT", "UP",
    // "DOWN"; 9999 "NONE"; anything else "UNKNOWN!".
    static std::string getDirectionString(int direction);
    // Recognizer states 0-5 by their platform names; anything else "UNKNOWN!".
    static std::string getStateString(int state);
    // NO when the touch's view lies inside one of the views, else YES.
    static bool gestureRecognizer(vantle::UIGestureRecognizer& recognizer,
                                  vantle::UITouch& shouldReceiveTouch,
                                  const std::vector<vantle::UIView*>& disabledViews);
};
