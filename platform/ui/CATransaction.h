#pragma once
// Groups of layer changes. Inside begin()/commit() (and inside a view's
// animation block, which opens one through beginAnimations) a change of an
// animatable layer property is recorded as an animation of that property
// with the group's duration, delay and curve; outside any group a change
// simply takes effect. A group's completion runs once every animation
// added while it was open (its nested groups' included) has stopped, or on
// the next turn of the run loop when it animated nothing.
//
// Groups belong to the main thread, like the layers they change.

#include "CAAnimation.h"

#include <functional>
#include <memory>
#include <vector>

namespace vantle {

class CATransaction {
public:
    static void begin();
    static void commit();

    // Settings of the innermost open group; a nested group starts with its
    // parent's.
    static double animationDuration();
    static void setAnimationDuration(double seconds);
    static CAMediaTimingFunction animationTimingFunction();
    static void setAnimationTimingFunction(CAMediaTimingFunction function);
    static bool disableActions();
    static void setDisableActions(bool disable);
    static void setCompletionBlock(std::function<void()> completion);

    // A view animation block: begin() with a delay, and a completion told
    // whether every animation it started ran to its end. Closed by commit().
    static void beginAnimations(double duration, double delay, CAMediaTimingFunction curve,
                                std::function<void(bool finished)> completion);
};

namespace ca {

// Counts the animations a group is waiting for.
class CompletionGroup {
public:
    explicit CompletionGroup(std::function<void(bool)> completion)
        : completion_(std::move(completion)) {}
    void setCompletion(std::function<void(bool)> completion) {
        completion_ = std::move(completion);
    }
    void animationAdded() { ++outstanding_; }
    void animationStopped(bool finished);
    // No more animations join once the group is committed.
    void close();

private:
    void fire();
    std::function<void(bool)> completion_;
    int outstanding_ = 0;
    bool allFinished_ = true;
    bool closed_ = false;
    bool fired_ = false;
};

struct Frame {
    double duration = CAAnimation::kDefaultDuration;
    double delay = 0;
    CAMediaTimingFunction timing = CAMediaTimingFunction::Default;
    bool disableActions = false;
    std::shared_ptr<CompletionGroup> group;
};

// The open groups, outermost first; empty outside any.
const std::vector<Frame>& openFrames();

} // namespace ca

} // namespace vantle
