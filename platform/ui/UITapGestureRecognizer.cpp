/*
 * Drives the tap's state from the touch callbacks: touches going down are recorded, each move is
 * measured against those starts, and reset() clears them for the next attempt.
 */
#include "UITapGestureRecognizer.h"

namespace vantle {

using State = UIGestureRecognizerState;

UITapGestureRecognizer::UITapGestureRecognizer() = default;

UITapGestureRecognizer::UITapGestureRecognizer(const void* target, Action action)
    : UIGestureRecognizer(target, std::move(action)) {}

void UITapGestureRecognizer::reset() {
    UIGestureRecognizer::reset();
    starts_.clear();
}

void UITapGestureRecognizer::touchesBegan(const UITouchSet& touches, const UIEvent*) {
    starts_.record(touches);
    if (numberOfTouches() > 1) setState(State::Failed);
}

void UITapGestureRecognizer::touchesMoved(const UITouchSet& touches, const UIEvent*) {
    if (starts_.anyMovedFarther(touches, kAllowableMovement)) setState(State::Failed);
}

void UITapGestureRecognizer::touchesEnded(const UITouchSet&, const UIEvent*) {
    // The distance isn't measured again on lifting; touchesMoved() is where a stray finger fails.
    setState(State::Recognized);
}

void UITapGestureRecognizer::touchesCancelled(const UITouchSet&, const UIEvent*) {
    setState(State::Failed);
}

} // namespace vantle
