/*
 * Keeps the open groups as a stack of frames and decides when a group's completion runs. Opening a
 * group pushes a frame, the settings read and write the innermost one, and commit pops it and
 * closes its group. From then on the completion runs when the count of outstanding animations
 * falls to zero, or through the run loop if it was zero already.
 */
#include "CATransaction.h"

#include <Log.h>
#include <RunLoop.h>

namespace vantle {

namespace ca {

namespace {
std::vector<Frame>& frames() {
    static std::vector<Frame> stack;
    return stack;
}

// The pointer goes into the vector, so it holds only until the next push or pop.
Frame* innermost() {
    return frames().empty() ? nullptr : &frames().back();
}

void push(Frame frame) {
    if (const Frame* parent = innermost()) {
        // Inside a group with actions disabled a new frame starts disabled too, animation blocks
        // included.
        frame.disableActions = frame.disableActions || parent->disableActions;
    }
    frames().push_back(std::move(frame));
}
} // namespace

const std::vector<Frame>& openFrames() {
    return frames();
}

void CompletionGroup::animationStopped(bool finished) {
    if (!finished) allFinished_ = false;
    // An open group at zero waits, since more animations may join. If a closed group has two and
    // the first stops unfinished, the count is 1; the second then brings it to 0 and the
    // completion gets false.
    if (--outstanding_ <= 0 && closed_) fire();
}

void CompletionGroup::close() {
    closed_ = true;
    if (outstanding_ > 0) return;
    // Nothing to wait for: a completion still runs after the code that
    // committed, as it would for an animation of no length.
    auto completion = std::move(completion_);
    fired_ = true;
    if (completion) RunLoop::main().post([completion] { completion(true); });
}

void CompletionGroup::fire() {
    if (fired_) return;
    // Set before the call, so that a completion leading back here cannot run twice.
    fired_ = true;
    if (auto completion = std::move(completion_)) completion(allFinished_);
}

} // namespace ca

using vantle::ca::CompletionGroup;
using vantle::ca::Frame;

void CATransaction::begin() {
    Frame frame;
    if (const auto& open = vantle::ca::openFrames(); !open.empty()) {
        frame.duration = open.back().duration;
        frame.timing = open.back().timing;
        frame.delay = open.back().delay;
    }
    frame.group = std::make_shared<CompletionGroup>(nullptr);
    vantle::ca::push(std::move(frame));
}

void CATransaction::beginAnimations(double duration, double delay, CAMediaTimingFunction curve,
                                    std::function<void(bool)> completion) {
    Frame frame;
    frame.duration = duration;
    frame.delay = delay;
    frame.timing = curve;
    frame.group = std::make_shared<CompletionGroup>(std::move(completion));
    vantle::ca::push(std::move(frame));
}

void CATransaction::commit() {
    auto& stack = vantle::ca::frames();
    if (stack.empty()) {
        vantle::log(vantle::LogLevel::Warning, "ui", "CATransaction::commit without begin");
        return;
    }
    // Holds the group past the pop, which destroys its frame; the group is off the stack before it
    // closes.
    auto group = stack.back().group;
    stack.pop_back();
    group->close();
}

double CATransaction::animationDuration() {
    const Frame* frame = vantle::ca::innermost();
    return frame ? frame->duration : CAAnimation::kDefaultDuration;
}

void CATransaction::setAnimationDuration(double seconds) {
    if (Frame* frame = vantle::ca::innermost()) frame->duration = seconds;
}

CAMediaTimingFunction CATransaction::animationTimingFunction() {
    const Frame* frame = vantle::ca::innermost();
    return frame ? frame->timing : CAMediaTimingFunction::Default;
}

void CATransaction::setAnimationTimingFunction(CAMediaTimingFunction function) {
    if (Frame* frame = vantle::ca::innermost()) frame->timing = function;
}

bool CATransaction::disableActions() {
    const Frame* frame = vantle::ca::innermost();
    return frame && frame->disableActions;
}

void CATransaction::setDisableActions(bool disable) {
    if (Frame* frame = vantle::ca::innermost()) frame->disableActions = disable;
}

void CATransaction::setCompletionBlock(std::function<void()> completion) {
    if (Frame* frame = vantle::ca::innermost()) {
        // An empty block stays an empty function, which is skipped later; wrapped, it would throw
        // when called.
        frame->group->setCompletion(completion ? [completion](bool) { completion(); }
                                               : std::function<void(bool)>());
    }
}

} // namespace vantle
