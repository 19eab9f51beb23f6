/*
 * Carries one set of touches with its time and filters that set by view or by recognizer. The
 * filters compare addresses only and return new lists in the event's own order, empty when nothing
 * matches.
 */
#include "UIEvent.h"

#include "UIGestureRecognizer.h"
#include "UITouch.h"

#include <Clock.h>

#include <chrono>

namespace vantle {

UIEvent::UIEvent(UITouchSet allTouches, double timestamp)
    : touches_(std::move(allTouches)), timestamp_(timestamp) {}

double UIEvent::timestampNow() {
    auto sinceStart = Clock::current()->now().time_since_epoch();
    return std::chrono::duration<double>(sinceStart).count();
}

UITouchSet UIEvent::touchesForView(const UIView* view) const {
    UITouchSet result;
    for (const auto& touch : touches_)
        if (touch->view() == view) result.push_back(touch);
    return result;
}

UITouchSet UIEvent::touchesForGestureRecognizer(const UIGestureRecognizer* recognizer) const {
    UITouchSet result;
    for (const auto& touch : touches_) {
        for (const auto& live : touch->gestureRecognizers()) {
            if (live.get() == recognizer) {
                result.push_back(touch);
                // One match is enough; going on could list the same touch twice.
                break;
            }
        }
    }
    return result;
}

} // namespace vantle
