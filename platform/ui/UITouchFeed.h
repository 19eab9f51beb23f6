#pragma once
// Turns fingers into touches for a window's dispatcher: a touch source (a
// window's pointer, a touch script) says which fingers went down, moved or
// lifted together, in window coordinates, and the feed keeps the touches
// and sends each change as one event with every touch that is down.

#include "UITouch.h"
#include "UIWindow.h"

#include <memory>
#include <utility>
#include <vector>

namespace vantle {

class UITouchFeed {
public:
    struct Change {
        int finger = 0;
        CGPoint locationInWindow;
    };

    explicit UITouchFeed(std::shared_ptr<UIWindow> window) : window_(std::move(window)) {}

    // One event. A finger that goes down while down, or changes while up,
    // is left out of it; an event left with no change is not sent.
    void deliver(UITouchPhase phase, const std::vector<Change>& changes);
    // Cancels every touch that is down where it is (the window lost the
    // pointer).
    void cancelAll();
    bool hasTouchesDown() const { return !down_.empty(); }

private:
    std::weak_ptr<UIWindow> window_;
    std::vector<std::pair<int, UITouchPtr>> down_; // in the order the fingers went down
};

} // namespace vantle
