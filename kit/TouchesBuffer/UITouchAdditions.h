#pragma once
// What the touch classifier keeps on each touch, in one slot of the touch
// that lives as long as the touch does. Numbers start at 0 and the
// direction empty, as for a touch the classifier has not seen.

#include <UITouch.h>

#include <memory>
#include <string>
#include <vector>

struct UITouchAdditions {
    // On a root touch: the touches that went down while it was the root,
    // in order of arrival. A root owns its children; a child does not own
    // its root, so one multi-touch sequence never keeps itself alive.
    std::vector<vantle::UITouchPtr> children;
    std::weak_ptr<vantle::UITouch> root;
    int number = 0; // 0, 1, 2, … since the buffer's last reset
    int status = 0; // 0 while down in the buffer, 1 once released there
    double start_time_x = 0; // seconds since 1970
    double start_time_y = 0;
    double last_time_x = 0;
    double last_time_y = 0;
    double last_x = 0; // the down point until a swipe is detected
    double last_y = 0;
    double origin_x = 0; // the down point
    double origin_y = 0;
    float current_x = 0; // the latest point, written by the recognizer
    float current_y = 0;
    bool isSwipe = false;
    std::string swipe_direction; // "up", "down", "left" or "right" once a swipe
    double swipe_began_time = 0;
    int is_swipe_and_hold = 0;
    int is_tap_and_hold = 0;
    int ignore_for_engine = 0;

    // The touch's slot, made on first use.
    static UITouchAdditions& of(vantle::UITouch& touch);

    std::string description() const;
};
