#include "TouchesBuffer.h"

#include <Clock.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using vantle::UITouchPtr;

namespace {

UITouchAdditions& of(const UITouchPtr& touch) {
    return UITouchAdditions::of(*touch);
}

} // namespace

TouchesBuffer::TouchesBuffer(TouchesBufferDelegate* delegate, vantle::UIView* view,
                             double swipe_threshold, double edge_swipe_threshold)
    : delegate_(delegate), swipe_threshold_(swipe_threshold) {
    (void)edge_swipe_threshold;
    if (view) external_view_ = view->weak_from_this();
    resetState();
}

double TouchesBuffer::now() {
    auto sinceEpoch = vantle::Clock::current()->wallNow().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

void TouchesBuffer::resetState() {
    count_ = 0;
    current_root_.reset();
    gestureCount_.clear();
}

void TouchesBuffer::processAddTouch(const UITouchPtr& touch) {
    if (!touch) return;
    if (current_root_) {
        const auto& children = of(current_root_).children;
        if (std::any_of(children.begin(), children.end(),
                        [](const UITouchPtr& child) { return of(child).status == 1; }))
            releaseAllTouches();
    }
    UITouchAdditions& added = of(touch);
    added.children.clear();
    if (current_root_) {
        added.root = current_root_;
        of(current_root_).children.push_back(touch);
    } else {
        current_root_ = touch;
        added.root.reset();
    }
    added.status = 0;
    added.number = count_++;
    double time = now();
    added.last_x = added.current_x;
    added.last_time_x = time;
    added.last_y = added.current_y;
    added.last_time_y = time;
    added.origin_x = added.current_x;
    added.origin_y = added.current_y;
    added.isSwipe = false;
    added.swipe_direction.clear();
}

void TouchesBuffer::processMoveTouch(const UITouchPtr& touch) {
    if (!touch) return;
    UITouchAdditions& moved = of(touch);
    // A touch already handed back (flushed while its finger stayed down)
    // has been reported; classifying it again would report it twice, a
    // tap typed and then a swipe that deletes it.
    if (moved.status == 1) return;
    double dx = moved.current_x - moved.last_x;
    double dy = moved.current_y - moved.last_y;
    double time = now();
    if (moved.isSwipe) {
        moved.start_time_x = moved.last_time_x;
        moved.start_time_y = moved.last_time_y;
        moved.last_y = moved.current_y;
        moved.last_time_y = time;
        moved.last_x = moved.current_x;
        moved.last_time_x = time;
        swipe_moved(touch);
        return;
    }
    if (std::sqrt(dx * dx + dy * dy) <= static_cast<int>(swipe_threshold_)) return;
    if (std::fabs(dx) > std::fabs(dy)) {
        moved.start_time_x = moved.last_time_x;
        moved.last_x = moved.current_x;
        moved.last_time_x = time;
        moved.swipe_direction = dx < 0 ? "left" : "right";
    } else {
        moved.start_time_y = moved.last_time_y;
        moved.last_y = moved.current_y;
        moved.last_time_y = time;
        moved.swipe_direction = dy < 0 ? "up" : "down";
    }
    moved.isSwipe = true;
    swipe_began(touch);
}

void TouchesBuffer::processReleaseTouch(const UITouchPtr& touch) {
    if (!touch) return;
    UITouchAdditions& released = of(touch);
    if (released.isSwipe) {
        released.start_time_x = released.last_time_x;
        released.start_time_y = released.last_time_y;
        swipe_ended(touch);
    }
    if (released.status == 1) return;

    std::vector<UITouchPtr> handBack;
    // A touch whose root has gone is a root of its own: nothing else would
    // ever hand it back.
    if (!released.root.lock()) {
        handBack.push_back(touch);
        std::vector<UITouchPtr> children = std::move(released.children);
        released.children.clear();
        auto firstDown = std::find_if(children.begin(), children.end(),
                                      [](const UITouchPtr& child) { return of(child).status == 0; });
        handBack.insert(handBack.end(), children.begin(), firstDown);
        UITouchPtr newRoot;
        if (firstDown != children.end()) {
            newRoot = *firstDown;
            UITouchAdditions& promoted = of(newRoot);
            promoted.root.reset();
            // The touches that went down after the new root keep waiting,
            // under it now.
            for (auto it = firstDown + 1; it != children.end(); ++it) {
                of(*it).root = newRoot;
                promoted.children.push_back(*it);
            }
        }
        if (current_root_ == touch) current_root_ = newRoot;
    }
    released.status = 1;
    for (const UITouchPtr& back : handBack)
        if (delegate_) delegate_->touch_stream(back);
}

void TouchesBuffer::releaseAllTouches() {
    if (!current_root_) return;
    UITouchPtr root = current_root_;
    std::vector<UITouchPtr> children = of(root).children;
    for (const UITouchPtr& child : children)
        if (of(child).status == 0) processReleaseTouch(child);
    processReleaseTouch(root);
}

void TouchesBuffer::swipe_began(const UITouchPtr& touch) {
    UITouchAdditions& swiping = of(touch);
    swiping.swipe_began_time = now();
    std::vector<UITouchPtr> list = gestureCount_[swiping.swipe_direction];
    std::erase(list, touch);
    list.push_back(touch);
    gestureCount_[swiping.swipe_direction] = std::move(list);
    if (delegate_) delegate_->swipe_began(touch);
}

void TouchesBuffer::swipe_moved(const UITouchPtr& touch) {
    if (delegate_) delegate_->swipe_moved(touch);
}

void TouchesBuffer::swipe_ended(const UITouchPtr& touch) {
    auto it = gestureCount_.find(of(touch).swipe_direction);
    if (it != gestureCount_.end()) std::erase(it->second, touch);
    if (delegate_) delegate_->swipe_ended(touch);
}
