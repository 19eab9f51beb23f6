/*
 * Runs the state machine of a gesture recognizer and settles conflicts between recognizers that
 * share touches. Subclasses call setState, which checks the move, asks the delegates and may turn
 * a start into a failure; moveTo then stores the state, tells the window and runs the actions. A
 * final state holds until reset, which also drops the touches. Touches are held weakly, so the
 * methods that read them first lock them through trackedTouches.
 */
#include "UIGestureRecognizer.h"

#include "UITouch.h"
#include "UIView.h"
#include "UIWindow.h"

#include <Log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace vantle {

namespace {

const char* stateName(UIGestureRecognizerState state) {
    switch (state) {
    case UIGestureRecognizerState::Possible: return "Possible";
    case UIGestureRecognizerState::Began: return "Began";
    case UIGestureRecognizerState::Changed: return "Changed";
    case UIGestureRecognizerState::Ended: return "Ended";
    case UIGestureRecognizerState::Cancelled: return "Cancelled";
    case UIGestureRecognizerState::Failed: return "Failed";
    }
    return "Unknown";
}

std::string className(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The name is copied before the buffer is freed: __cxa_demangle allocates it with malloc and
    // returns null on failure, in which case the mangled name is used and free does nothing.
    std::string result = status == 0 && name ? name : type.name();
    std::free(name);
    // Our own namespace adds nothing to a log line.
    if (result.starts_with("vantle::")) result.erase(0, 8);
    return result;
}

std::string objectName(const std::type_info& type, const void* address) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", address);
    return className(type) + ": " + buffer;
}

} // namespace

UIGestureRecognizer::UIGestureRecognizer() = default;

UIGestureRecognizer::UIGestureRecognizer(const void* target, Action action) {
    addTarget(target, std::move(action));
}

UIGestureRecognizer::~UIGestureRecognizer() = default;

void UIGestureRecognizer::addTarget(const void* target, Action action) {
    if (action) targets_.push_back({target, std::move(action)});
}

void UIGestureRecognizer::removeTarget(const void* target) {
    if (!target) {
        targets_.clear();
        return;
    }
    std::erase_if(targets_, [target](const Target& t) { return t.target == target; });
}

void UIGestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the state moves, so actions run by the cancellation already see the recognizer
    // disabled.
    enabled_ = enabled;
    if (enabled) return;
    // Only a gesture under way can be cancelled. One still watching touches has to fail instead,
    // as Possible to Cancelled is not a legal move; with no touch down it simply stays Possible.
    if (state_ == UIGestureRecognizerState::Began || state_ == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Cancelled);
    else if (state_ == UIGestureRecognizerState::Possible && numberOfTouches() > 0)
        setState(UIGestureRecognizerState::Failed);
}

std::vector<std::shared_ptr<UITouch>> UIGestureRecognizer::trackedTouches() const {
    std::vector<std::shared_ptr<UITouch>> touches;
    for (const auto& weak : touches_)
        if (auto touch = weak.lock()) touches.push_back(std::move(touch));
    return touches;
}

// Counts only touches still down, so it can be smaller than trackedTouches, which also returns
// lifted touches that are still alive.
std::size_t UIGestureRecognizer::numberOfTouches() const {
    std::size_t count = 0;
    for (const auto& touch : trackedTouches())
        if (touch->isDown()) ++count;
    return count;
}

CGPoint UIGestureRecognizer::locationInView(const UIView* view) const {
    auto touches = trackedTouches();
    std::erase_if(touches, [](const auto& touch) { return !touch->isDown(); });
    // Once every touch has lifted the gesture is where they lifted.
    if (touches.empty()) touches = trackedTouches();
    if (touches.empty()) return {};
    CGPoint sum;
    for (const auto& touch : touches) {
        CGPoint p = touch->locationInView(view);
        sum.x += p.x;
        sum.y += p.y;
    }
    double n = static_cast<double>(touches.size());
    // The mean of the points: touches at (0, 0) and (10, 20) give (5, 10). The empty case has
    // returned above, so n is at least 1.
    return {sum.x / n, sum.y / n};
}

std::vector<std::shared_ptr<UIGestureRecognizer>> UIGestureRecognizer::competitors() const {
    std::vector<std::shared_ptr<UIGestureRecognizer>> others;
    for (const auto& touch : trackedTouches()) {
        for (const auto& attachment : touch->recognizers_) {
            const auto& other = attachment.recognizer;
            // Attachments that are no longer live are skipped, so a recognizer that has stopped
            // receiving this touch does not compete for it.
            if (other.get() == this || !touch->isLive(attachment)) continue;
            // Two recognizers may share several touches; each rival is listed once.
            if (std::find(others.begin(), others.end(), other) == others.end())
                others.push_back(other);
        }
    }
    return others;
}

// A recognizer in a final state takes no new touch until it is reset. The delegate comes last, so
// it is asked only when the recognizer could take the touch.
bool UIGestureRecognizer::receives(UITouch& touch) {
    if (!enabled_ || !view_) return false;
    if (state_ != UIGestureRecognizerState::Possible && state_ != UIGestureRecognizerState::Began &&
        state_ != UIGestureRecognizerState::Changed)
        return false;
    return !delegate_ || delegate_->shouldReceiveTouch(*this, touch);
}

// Each delegate is asked with its own recognizer first. One yes is enough, and b's delegate is not
// asked when a's agrees.
bool UIGestureRecognizer::recognizeSimultaneously(UIGestureRecognizer& a, UIGestureRecognizer& b) {
    if (a.delegate_ && a.delegate_->shouldRecognizeSimultaneouslyWithGestureRecognizer(a, b))
        return true;
    return b.delegate_ && b.delegate_->shouldRecognizeSimultaneouslyWithGestureRecognizer(b, a);
}

bool UIGestureRecognizer::isLegalTransition(UIGestureRecognizerState from,
                                            UIGestureRecognizerState to) {
    using S = UIGestureRecognizerState;
    switch (from) {
    case S::Possible: return to == S::Began || to == S::Ended || to == S::Failed;
    case S::Began:
    // Changed may follow itself, so each further movement can run the actions again, but Began may
    // not repeat.
    case S::Changed: return to == S::Changed || to == S::Ended || to == S::Cancelled;
    case S::Ended:
    case S::Cancelled:
    case S::Failed: return false; // only a reset leaves a final state
    }
    return false;
}

void UIGestureRecognizer::setState(UIGestureRecognizerState state) {
    using S = UIGestureRecognizerState;
    if (!isLegalTransition(state_, state)) {
        log(LogLevel::Warning, "ui",
            std::string("ignored gesture state change ") + stateName(state_) + " -> " +
                stateName(state) + " of " + description());
        return;
    }
    // Only the start of a gesture is contested: Began for a continuous one, Ended for a discrete
    // one. Later moves, and a plain failure, go straight to moveTo.
    if (state_ == S::Possible && (state == S::Began || state == S::Ended)) {
        if (delegate_ && !delegate_->shouldBegin(*this)) state = S::Failed;
        auto others = competitors();
        if (state != S::Failed) {
            // This pass only looks for a recognizer that has already won and does not allow
            // company. It must finish before any rival is failed; otherwise a recognizer that
            // loses here would have knocked out others for nothing. For example, a tap about to
            // end fails if a pan on the same touch has begun and neither delegate allows both.
            for (const auto& other : others) {
                bool recognizing = other->state_ == S::Began || other->state_ == S::Changed ||
                                   other->state_ == S::Ended;
                if (recognizing && !recognizeSimultaneously(*this, *other)) {
                    state = S::Failed;
                    break;
                }
            }
        }
        if (state != S::Failed) {
            for (const auto& other : others)
                if (other->state_ == S::Possible && !recognizeSimultaneously(*this, *other))
                    other->moveTo(S::Failed);
        }
    }
    moveTo(state);
}

void UIGestureRecognizer::moveTo(UIGestureRecognizerState state) {
    UIGestureRecognizerState from = state_;
    // The state is stored before the window and the actions are called, so both read the new one;
    // the window also gets the old one. Failure is reported to the window but runs no action.
    state_ = state;
    UIWindow::gestureRecognizerDidChangeState(*this, from);
    if (state != UIGestureRecognizerState::Failed) sendActions();
}

void UIGestureRecognizer::sendActions() {
    // A copy: an action may add or remove targets.
    std::vector<Target> targets = targets_;
    for (const Target& target : targets) target.action(*this);
}

void UIGestureRecognizer::reset() {
    // Taken before touches_ is cleared, because the window needs the touches that were let go; the
    // strong references keep them alive through that call.
    std::vector<std::shared_ptr<UITouch>> touches = trackedTouches();
    // Set directly, since isLegalTransition allows no way out of a final state, and no action runs
    // for it.
    state_ = UIGestureRecognizerState::Possible;
    ++generation_;
    touches_.clear();
    UIWindow::gestureRecognizerDidReset(touches);
}

// The defaults ignore touches, so a subclass overrides just the handlers its gesture needs.
void UIGestureRecognizer::touchesBegan(const UITouchSet&, const UIEvent*) {}
void UIGestureRecognizer::touchesMoved(const UITouchSet&, const UIEvent*) {}
void UIGestureRecognizer::touchesEnded(const UITouchSet&, const UIEvent*) {}
void UIGestureRecognizer::touchesCancelled(const UITouchSet&, const UIEvent*) {}

std::string UIGestureRecognizer::description() const {
    // typeid on a polymorphic object gives its dynamic type, so a subclass appears under its own
    // name.
    std::string text = "<" + objectName(typeid(*this), this) + "; state = " + stateName(state_);
    if (view_) text += "; view = <" + objectName(typeid(*view_), view_) + ">";
    return text + ">";
}

} // namespace vantle
