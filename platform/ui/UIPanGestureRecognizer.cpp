/*
 * Follows the centroid of the fingers in window coordinates and reports a drag with translation
 * and velocity. touchesMoved adds samples and decides when the drag begins; translation is
 * current_ minus start_, and velocity comes from the recent samples. When a finger joins or
 * leaves, the centroid jumps without any drag, so rebase shifts the stored points by that jump.
 * Results are converted to a view's coordinates only when asked for.
 */
#include "UIPanGestureRecognizer.h"

#include "UIEvent.h"
#include "UITouch.h"
#include "UIView.h"

#include <cmath>

namespace vantle {

using State = UIGestureRecognizerState;

UIPanGestureRecognizer::UIPanGestureRecognizer() = default;

UIPanGestureRecognizer::UIPanGestureRecognizer(const void* target, Action action)
    : UIGestureRecognizer(target, std::move(action)) {}

void UIPanGestureRecognizer::reset() {
    UIGestureRecognizer::reset();
    samples_.clear();
    tracking_ = false;
    start_ = current_ = {};
}

CGPoint UIPanGestureRecognizer::centroid() const {
    return locationInView(nullptr);
}

void UIPanGestureRecognizer::sample(double time) {
    current_ = centroid();
    samples_.push_back({time, current_});
    // Samples older than the velocity window are dropped, but two are kept so that sparse moves
    // still give a velocity.
    while (samples_.size() > 2 && time - samples_.front().time > kVelocityWindow)
        samples_.pop_front();
}

// Moves the start and all samples by the centroid's jump, leaving translation and velocity
// unchanged. With the start at 100 and one finger at 120, a second finger at 220 moves the
// centroid to 170; the start becomes 150 and the translation stays 20.
void UIPanGestureRecognizer::rebase(CGPoint before) {
    const CGPoint after = centroid();
    start_.x += after.x - before.x;
    start_.y += after.y - before.y;
    for (Sample& s : samples_) {
        s.location.x += after.x - before.x;
        s.location.y += after.y - before.y;
    }
    current_ = after;
}

void UIPanGestureRecognizer::touchesBegan(const UITouchSet& touches, const UIEvent* event) {
    const double time = event ? event->timestamp() : UIEvent::timestampNow();
    if (!tracking_) {
        tracking_ = true;
        start_ = centroid();
        samples_.clear();
        sample(time);
    } else {
        // The centroid before these fingers joined.
        CGPoint before{};
        std::size_t count = 0;
        for (const auto& touch : event ? event->allTouches() : touches) {
            if (!touch->isDown() || touch->phase() == UITouchPhase::Began) continue;
            const CGPoint p = touch->locationInView(nullptr);
            before.x += p.x;
            before.y += p.y;
            ++count;
        }
        if (count > 0) rebase({before.x / count, before.y / count});
    }
    // Too many fingers fail a drag that has not begun, but end one that has.
    if (numberOfTouches() > maximumTouches_) {
        if (state() == State::Possible) setState(State::Failed);
        else if (state() == State::Began || state() == State::Changed) setState(State::Ended);
    }
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet&, const UIEvent* event) {
    const double time = event ? event->timestamp() : UIEvent::timestampNow();
    sample(time);
    if (state() == State::Possible) {
        const CGPoint t{current_.x - start_.x, current_.y - start_.y};
        // The start point stays, so distance covered with too few fingers still counts once enough
        // are down.
        if (numberOfTouches() < minimumTouches_) return;
        // The straight-line distance counts: a move of 3 across and 4 down is 5.
        if (std::hypot(t.x, t.y) < kHysteresis) return;
        // shouldBeginWithTranslation can turn the drag down by its direction, and the gesture then
        // fails for good until reset.
        setState(shouldBeginWithTranslation(t) ? State::Began : State::Failed);
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void UIPanGestureRecognizer::touchesEnded(const UITouchSet& touches, const UIEvent* event) {
    const double time = event ? event->timestamp() : UIEvent::timestampNow();
    if (numberOfTouches() == 0) {
        // The last finger lifts where it is: its point is the drag's end.
        current_ = locationInView(nullptr);
        samples_.push_back({time, current_});
        if (state() == State::Began || state() == State::Changed)
            setState(State::Ended);
        else if (state() == State::Possible)
            setState(State::Failed);
        return;
    }
    // Some fingers remain: the centroid of those is the drag's point now.
    CGPoint before{};
    std::size_t count = 0;
    for (const auto& touch : event ? event->allTouches() : touches) {
        const CGPoint p = touch->locationInView(nullptr);
        // Fingers that just lifted are included because they were part of the centroid before this
        // event.
        if (touch->phase() == UITouchPhase::Ended || touch->isDown()) {
            before.x += p.x;
            before.y += p.y;
            ++count;
        }
    }
    if (count > 0) rebase({before.x / count, before.y / count});
}

void UIPanGestureRecognizer::touchesCancelled(const UITouchSet&, const UIEvent*) {
    if (state() == State::Began || state() == State::Changed)
        setState(State::Cancelled);
    else if (state() == State::Possible)
        setState(State::Failed);
}

namespace {
// A vector of window coordinates in a view's coordinates.
CGPoint vectorInView(CGPoint v, const UIView* view) {
    if (!view) return v;
    // Converting both ends and subtracting cancels the view's offset and keeps its scale and
    // rotation. For an unscaled view at (50, 80), the vector (10, 0) has ends (-50, -80) and (-40,
    // -80), which gives (10, 0) again.
    const CGPoint origin = view->convertPointFromView({0, 0}, nullptr);
    const CGPoint tip = view->convertPointFromView(v, nullptr);
    return {tip.x - origin.x, tip.y - origin.y};
}
CGPoint vectorToWindow(CGPoint v, const UIView* view) {
    if (!view) return v;
    const CGPoint origin = view->convertPoint({0, 0}, nullptr);
    const CGPoint tip = view->convertPoint(v, nullptr);
    return {tip.x - origin.x, tip.y - origin.y};
}
} // namespace

CGPoint UIPanGestureRecognizer::translationInView(const UIView* view) const {
    return vectorInView({current_.x - start_.x, current_.y - start_.y}, view);
}

void UIPanGestureRecognizer::setTranslation(CGPoint translation, const UIView* view) {
    const CGPoint inWindow = vectorToWindow(translation, view);
    // The start moves instead of the current point, so velocity is unaffected. With the current
    // point at (120, 100), a translation of (5, 0) in the window puts the start at (115, 100), and
    // later moves add to that 5.
    start_ = {current_.x - inWindow.x, current_.y - inWindow.y};
}

CGPoint UIPanGestureRecognizer::velocityInView(const UIView* view) const {
    // One point gives no speed, so the result is zero.
    if (samples_.size() < 2) return {};
    const Sample& last = samples_.back();
    // The oldest sample within the window before the last one; when moves
    // were sparse, the one just before it.
    const Sample* first = &samples_[samples_.size() - 2];
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        if (last.time - samples_[i].time <= kVelocityWindow) {
            first = &samples_[i];
            break;
        }
    }
    const double dt = last.time - first->time;
    // Samples with equal times would divide by zero.
    if (dt <= 0) return {};
    return vectorInView({(last.location.x - first->location.x) / dt,
                         (last.location.y - first->location.y) / dt},
                        view);
}

} // namespace vantle
