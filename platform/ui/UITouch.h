#pragma once
// One finger on the screen, from the moment it goes down until it lifts or
// the system cancels it. Touch sources (a window backend, a touch script)
// create touches and move them; the window's dispatcher fixes the view and
// the gesture recognizers a touch is delivered to when it begins.

#include "UIResponder.h"

#include <VNGeometry.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace vantle {

class UIView;
class UIWindow;
class UIGestureRecognizer;
struct TouchDelivery;

enum class UITouchPhase : int {
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Cancelled = 4,
};

class UITouch {
public:
    // A touch that goes down now at a point of the window.
    UITouch(const std::shared_ptr<UIWindow>& window, CGPoint locationInWindow, double timestamp);
    UITouch(const UITouch&) = delete;
    UITouch& operator=(const UITouch&) = delete;
    ~UITouch();

    UITouchPhase phase() const { return phase_; }
    // False once the finger lifted or the touch was cancelled.
    bool isDown() const { return phase_ != UITouchPhase::Ended && phase_ != UITouchPhase::Cancelled; }
    // In the view's coordinates; a null view means the window's.
    CGPoint locationInView(const UIView* view) const;
    CGPoint previousLocationInView(const UIView* view) const;
    // Seconds on the process clock's monotonic reading (see UIEvent::timestampNow).
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    // The view the touch began in (the hit-tested view), null outside every view.
    UIView* view() const { return view_.get(); }
    UIWindow* window() const;
    // The recognizers that still receive this touch.
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers() const;

    // For touch sources: the finger's next state. A move keeps the former
    // location as the previous one.
    void setPhase(UITouchPhase phase) { phase_ = phase; }
    void moveTo(CGPoint locationInWindow);
    void setTimestamp(double timestamp) { timestamp_ = timestamp; }
    void setTapCount(int tapCount) { tapCount_ = tapCount; }

    // Objects other code keeps on the touch for as long as it lives, each
    // under a key of its own (the address of a static of the code that owns
    // the slot). Storing null empties the slot.
    std::shared_ptr<void> associatedObject(const void* key) const;
    void setAssociatedObject(const void* key, std::shared_ptr<void> value);
    template <typename T> std::shared_ptr<T> associatedObject(const void* key) const {
        return std::static_pointer_cast<T>(associatedObject(key));
    }

private:
    friend class UIWindow;
    friend class UIGestureRecognizer;
    friend struct TouchDelivery;

    // A recognizer the touch is delivered to, as long as the recognizer has
    // not been reset since the touch began.
    struct Attachment {
        std::shared_ptr<UIGestureRecognizer> recognizer;
        std::uint64_t generation = 0;
    };
    // A delivery to the view held back by a recognizer that delays touches.
    struct HeldDelivery {
        UITouchPhase phase;
        std::shared_ptr<const UIEvent> event;
    };

    bool isLive(const Attachment& attachment) const;

    std::weak_ptr<UIWindow> window_;
    std::shared_ptr<UIView> view_;
    UITouchPhase phase_ = UITouchPhase::Began;
    CGPoint location_;
    CGPoint previousLocation_;
    double timestamp_ = 0;
    int tapCount_ = 1;
    std::map<const void*, std::shared_ptr<void>> associated_;

    // The dispatcher's record of the touch.
    bool dispatched_ = false;          // hit-tested and attached
    std::vector<Attachment> recognizers_;
    bool viewBegan_ = false;           // the view saw touchesBegan
    bool viewFinished_ = false;        // the view saw touchesEnded or touchesCancelled
    bool viewExcluded_ = false;        // the view gets nothing (more) of this touch
    std::deque<HeldDelivery> held_;
};

using UITouchPtr = std::shared_ptr<UITouch>;

} // namespace vantle
