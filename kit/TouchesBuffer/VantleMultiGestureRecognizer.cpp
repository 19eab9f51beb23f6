#include "VantleMultiGestureRecognizer.h"

#include <CrashReporter.h>
#include <Error.h>
#include <UISeconds.h>
#include <UIView.h>

#include <algorithm>
#include <array>
#include <cmath>

using vantle::UITouchPtr;
using vantle::UITouchSet;

namespace {

UITouchAdditions& of(const UITouchPtr& touch) {
    return UITouchAdditions::of(*touch);
}

void breadcrumb(const char* function, int line, const std::string& text) {
    vantle::CrashReporter::shared()->leaveBreadcrumb(std::string(function) + " line " +
                                                     std::to_string(line) + " $ " + text);
}

#define VANTLE_BREADCRUMB(text) breadcrumb(__PRETTY_FUNCTION__, __LINE__, (text))

// Seconds as doubles since 1970 carry rounding noise: two swipes detected
// 0.1 s apart on the clock must not read as 0.0999999 apart, so the window
// is compared in whole microseconds.
bool withinMultiFingerWindow(double first, double later) {
    return std::llround((later - first) * 1e6) <
           std::llround(VantleMultiGestureRecognizer::kMultiFingerWindow * 1e6);
}

} // namespace

VantleMultiGestureRecognizer::VantleMultiGestureRecognizer(
    VantleMultiGestureRecognizerDelegate* delegate, vantle::UIView* view)
    : touches_buffer_(this, view, kSwipeThreshold, kEdgeSwipeThreshold), _target(delegate) {
    VANTLE_BREADCRUMB("IN: " + description());
    setDelegate(dynamic_cast<vantle::UIGestureRecognizerDelegate*>(delegate));
    resetState();
    VANTLE_BREADCRUMB("IN: " + description());
}

VantleMultiGestureRecognizer::~VantleMultiGestureRecognizer() {
    VANTLE_BREADCRUMB(description());
    // The steps' tasks point at this recognizer.
    cancelPendingSteps();
}

int VantleMultiGestureRecognizer::getDirectionTypeForString(const std::string& direction) {
    static const std::array<std::pair<const char*, int>, 8> codes = {{
        {"up", 1},
        {"down", 2},
        {"left", 3},
        {"right", 4},
        {"EDGE_left_negative", 5},
        {"EDGE_right_negative", 6},
        {"EDGE_left", 25},
        {"EDGE_right", 26},
    }};
    for (const auto& [name, code] : codes)
        if (direction == name) return code;
    throw vantle::NamedException("UnknownGestureDirection", "string was " + direction);
}

void VantleMultiGestureRecognizer::resetState() {
    cancelPendingSteps();
    isTapAndHolding = 0;
    isSwipeAndHolding = 0;
    TwoFingersSwipeHappened = 0;
    lastTouch = 0;
    number_of_swipe_moves = 0;
    numToucesDown = 0;
    touches_buffer_.resetState();
    direction_ = kNoDirection;
    current_touches.clear();
    ignoredTouches_.clear();
}

void VantleMultiGestureRecognizer::reset() {
    UIGestureRecognizer::reset();
    resetState();
}

void VantleMultiGestureRecognizer::cancelPendingSteps() {
    for (auto& step : pendingSteps_) step.cancel();
    pendingSteps_.clear();
}

void VantleMultiGestureRecognizer::schedule(double seconds,
                                            std::function<void(const UITouchPtr&)> step,
                                            const UITouchPtr& touch) {
    std::erase_if(pendingSteps_, [](const auto& handle) { return !handle.isActive(); });
    // The step holds the touch weakly: a cancelled task waits in the run
    // loop until its time, and must not keep a finished touch alive so long.
    std::weak_ptr<vantle::UITouch> weak = touch;
    pendingSteps_.push_back(vantle::RunLoop::main().postAfter(
        vantle::durationFromSeconds(seconds), [step = std::move(step), weak] {
            if (auto alive = weak.lock()) step(alive);
        }));
}

bool VantleMultiGestureRecognizer::isIgnored(const UITouchPtr& touch) const {
    return std::any_of(ignoredTouches_.begin(), ignoredTouches_.end(),
                       [&](const auto& weak) { return weak.lock() == touch; });
}

void VantleMultiGestureRecognizer::refreshLocation(const UITouchPtr& touch) {
    CGPoint point = touch->locationInView(touches_buffer_.external_view());
    UITouchAdditions& additions = of(touch);
    additions.current_x = static_cast<float>(point.x);
    additions.current_y = static_cast<float>(point.y);
}

void VantleMultiGestureRecognizer::touchesBegan(const UITouchSet& touches,
                                                const vantle::UIEvent* event) {
    UIGestureRecognizer::touchesBegan(touches, event);
    for (const UITouchPtr& touch : touches) {
        if (isTapAndHolding) {
            ignoredTouches_.push_back(touch);
            continue;
        }
        current_touches.push_back(touch);
        refreshLocation(touch);
        if (_target) _target->handleTapBegan(touch);
        ++numToucesDown;
        touches_buffer_.processAddTouch(touch);
        lastTouch = of(touch).number;
        bool fast = _target && _target->shouldUseFastHoldSpeed(touch);
        schedule(fast ? kFastLongPressDelay : kLongPressDelay,
                 [this](const UITouchPtr& t) { longPressWithTouch(t); }, touch);
    }
}

void VantleMultiGestureRecognizer::longPressWithTouch(const UITouchPtr& touch) {
    UITouchAdditions& held = of(touch);
    if (!touch->isDown() || held.ignore_for_engine == 1 || held.isSwipe || numToucesDown != 1 ||
        lastTouch != held.number)
        return;
    held.ignore_for_engine = 1;
    isTapAndHolding = 1;
    held.is_tap_and_hold = 1;
    refreshLocation(touch);
    if (_target) _target->handleTapAndHoldBegan(touch);
}

void VantleMultiGestureRecognizer::touchesMoved(const UITouchSet& touches,
                                                const vantle::UIEvent* event) {
    UIGestureRecognizer::touchesMoved(touches, event);
    for (const UITouchPtr& touch : touches) {
        if (isIgnored(touch)) continue;
        refreshLocation(touch);
        bool held = of(touch).is_tap_and_hold == 1;
        if (isTapAndHolding && !held) continue;
        if (_target) _target->handleTapMoved(touch);
        if (held) {
            if (_target) _target->handleTapAndHoldMoved(touch);
        } else {
            touches_buffer_.processMoveTouch(touch);
        }
    }
}

void VantleMultiGestureRecognizer::touchesEnded(const UITouchSet& touches,
                                                const vantle::UIEvent* event) {
    UIGestureRecognizer::touchesEnded(touches, event);
    touchesFinished(touches);
}

void VantleMultiGestureRecognizer::touchesCancelled(const UITouchSet& touches,
                                                    const vantle::UIEvent* event) {
    UIGestureRecognizer::touchesCancelled(touches, event);
    touchesFinished(touches);
}

void VantleMultiGestureRecognizer::touchesFinished(const UITouchSet& touches) {
    for (const UITouchPtr& touch : touches) {
        if (isIgnored(touch)) {
            std::erase_if(ignoredTouches_, [&](const auto& weak) { return weak.lock() == touch; });
            continue;
        }
        refreshLocation(touch);
        if (--numToucesDown < 0) {
            vantle::CrashReporter::shared()->leaveBreadcrumb(
                "Inconsistency in counting touch events: numToucesDown = " +
                std::to_string(numToucesDown));
            if (_target) _target->handleTapEnded(touch);
            numToucesDown = 0;
            break;
        }
        touches_buffer_.processReleaseTouch(touch);
        UITouchAdditions& finished = of(touch);
        if (finished.is_tap_and_hold == 1) {
            isTapAndHolding = 0;
            if (_target) _target->handleTapAndHoldEnded(touch);
        }
        if (_target) _target->handleTapEnded(touch);
        if (finished.is_swipe_and_hold == 1) {
            number_of_swipe_moves = 0;
            isSwipeAndHolding = 0;
        }
    }
    if (numToucesDown == 0 && state() == vantle::UIGestureRecognizerState::Possible)
        setState(vantle::UIGestureRecognizerState::Ended);
}

double VantleMultiGestureRecognizer::nextHoldDelay() const {
    return std::max(MAX_DURATION / (number_of_swipe_moves + 1), MIN_DURATION);
}

void VantleMultiGestureRecognizer::swipe_began(const UITouchPtr& touch) {
    schedule(nextHoldDelay(), [this](const UITouchPtr& t) { swipeAndHoldBegan(t); }, touch);
    update_counts();
    direction_ = getDirectionTypeForString(of(touch).swipe_direction);
    if (direction_ == 3 && _target) _target->handleSwipe(direction_, touch);
}

void VantleMultiGestureRecognizer::swipe_moved(const UITouchPtr&) {}

void VantleMultiGestureRecognizer::swipe_ended(const UITouchPtr&) {
    update_counts();
}

bool VantleMultiGestureRecognizer::holdStep(const UITouchPtr& touch) {
    if (!touch->isDown()) return false;
    UITouchAdditions& held = of(touch);
    held.ignore_for_engine = 1;
    held.is_swipe_and_hold = 1;
    number_of_swipe_moves += 1;
    return true;
}

void VantleMultiGestureRecognizer::swipeAndHoldBegan(const UITouchPtr& touch) {
    if (!holdStep(touch)) return;
    isSwipeAndHolding = 1;
    schedule(
        0,
        [this](const UITouchPtr& t) {
            if (t->isDown() && !isTapAndHolding && _target)
                _target->handleSwipeAndHoldBegan(getDirectionTypeForString(of(t).swipe_direction), t);
        },
        touch);
    schedule(nextHoldDelay(), [this](const UITouchPtr& t) { swipeAndHoldContinued(t); }, touch);
}

void VantleMultiGestureRecognizer::swipeAndHoldContinued(const UITouchPtr& touch) {
    if (!holdStep(touch)) return;
    // The held touch's own direction: another swipe may have set `direction` since.
    if (!isTapAndHolding && _target)
        _target->handleSwipeAndHoldContinued(getDirectionTypeForString(of(touch).swipe_direction),
                                             touch);
    schedule(nextHoldDelay(), [this](const UITouchPtr& t) { swipeAndHoldContinued(t); }, touch);
}

void VantleMultiGestureRecognizer::update_counts() {
    // The directions in a fixed order, so that which one a check stops at
    // does not depend on how a map happens to order its keys.
    static const std::array<const char*, 4> directions = {"up", "down", "left", "right"};
    const auto& gestureCount = touches_buffer_.gestureCount();
    for (const char* name : directions) {
        auto it = gestureCount.find(name);
        if (it == gestureCount.end()) continue;
        const std::vector<UITouchPtr>& list = it->second;
        if (list.size() < 2) return;
        UITouchAdditions& first = of(list.front());
        int count = 0;
        for (const UITouchPtr& touch : list) {
            if (!withinMultiFingerWindow(first.swipe_began_time, of(touch).swipe_began_time))
                continue;
            ++count;
            of(touch).ignore_for_engine = 1;
        }
        first.ignore_for_engine = 1;
        if (count == numToucesDown && !isTapAndHolding) {
            TwoFingersSwipeHappened = 1;
            // A copy: the delegate may touch the buffer.
            std::vector<UITouchPtr> touches = list;
            if (_target) _target->handleSwipe(getDirectionTypeForString(name), count, touches);
        }
    }
}

void VantleMultiGestureRecognizer::touch_stream(const UITouchPtr& touch) {
    UITouchAdditions& back = of(touch);
    if (back.isSwipe && back.swipe_direction == "left") return; // reported at detection
    if (back.is_tap_and_hold == 1) {
        isTapAndHolding = 0;
        return;
    }
    if (isTapAndHolding) {
        if (_target) _target->handleTapAndHoldEnded(touch);
        return;
    }
    if (isSwipeAndHolding) return;
    if (back.isSwipe) {
        direction_ = getDirectionTypeForString(back.swipe_direction);
        if (!TwoFingersSwipeHappened && _target) _target->handleSwipe(direction_, touch);
        return;
    }
    if (_target) _target->handleTap(touch);
}
