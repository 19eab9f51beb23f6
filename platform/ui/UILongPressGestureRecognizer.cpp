/*
 * Turns touch callbacks and a one-shot run-loop timer into a long press. While the state is
 * Possible, touchesBegan stores the start points and starts the timer at the exact touch count,
 * touchesMoved checks the distance, and pressed moves on to Began when the timer fires. From then
 * on the same touch callbacks report Changed, Ended or Cancelled instead of failing. Both fail and
 * reset cancel the timer.
 */
#include "UILongPressGestureRecognizer.h"

#include "UISeconds.h"

namespace vantle {

using State = UIGestureRecognizerState;

UILongPressGestureRecognizer::UILongPressGestureRecognizer() = default;

UILongPressGestureRecognizer::UILongPressGestureRecognizer(const void* target, Action action)
    : UIGestureRecognizer(target, std::move(action)) {}

UILongPressGestureRecognizer::~UILongPressGestureRecognizer() {
    // The timer's task points at this recognizer.
    timer_.cancel();
}

void UILongPressGestureRecognizer::reset() {
    UIGestureRecognizer::reset();
    timer_.cancel();
    starts_.clear();
}

void UILongPressGestureRecognizer::fail() {
    timer_.cancel();
    setState(State::Failed);
}

void UILongPressGestureRecognizer::touchesBegan(const UITouchSet& touches, const UIEvent*) {
    if (state() != State::Possible) return;
    starts_.record(touches);
    auto down = static_cast<int>(numberOfTouches());
    // With two touches required, the first only waits, the second starts the timer and a third
    // fails the gesture.
    if (down > numberOfTouchesRequired_) {
        fail();
    } else if (down == numberOfTouchesRequired_ && !timer_.isActive()) {
        timer_ = RunLoop::main().postAfter(durationFromSeconds(minimumPressDuration_),
                                           [this] { pressed(); });
    }
}

void UILongPressGestureRecognizer::pressed() {
    // State and touch count are read again, since either may have changed while the timer ran.
    if (state() == State::Possible &&
        static_cast<int>(numberOfTouches()) == numberOfTouchesRequired_)
        setState(State::Began);
}

void UILongPressGestureRecognizer::touchesMoved(const UITouchSet& touches, const UIEvent*) {
    if (state() == State::Possible) {
        if (starts_.anyMovedFarther(touches, allowableMovement_)) fail();
    } else {
        setState(State::Changed);
    }
}

void UILongPressGestureRecognizer::touchesEnded(const UITouchSet&, const UIEvent*) {
    if (state() == State::Possible)
        fail();
    else
        setState(State::Ended);
}

void UILongPressGestureRecognizer::touchesCancelled(const UITouchSet&, const UIEvent*) {
    if (state() == State::Possible)
        fail();
    else
        setState(State::Cancelled);
}

} // namespace vantle
