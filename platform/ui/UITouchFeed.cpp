/*
 * Matches reported fingers to the touches held down, updates them and sends the window one event
 * for the whole batch.
 */
#include "UITouchFeed.h"

#include "UIEvent.h"

#include <algorithm>

namespace vantle {

void UITouchFeed::deliver(UITouchPhase phase, const std::vector<Change>& changes) {
    auto window = window_.lock();
    if (!window) return;
    const double now = UIEvent::timestampNow();
    // Also marks touches as not yet changed in this batch, so a finger listed twice moves only
    // once.
    for (const auto& [finger, touch] : down_) touch->setPhase(UITouchPhase::Stationary);
    bool changed = false;
    for (const Change& change : changes) {
        auto it = std::find_if(down_.begin(), down_.end(),
                               [&](const auto& entry) { return entry.first == change.finger; });
        if (phase == UITouchPhase::Began) {
            if (it != down_.end()) continue;
            down_.push_back({change.finger, std::make_shared<UITouch>(window, change.locationInWindow, now)});
            changed = true;
            continue;
        }
        if (it == down_.end() || it->second->phase() != UITouchPhase::Stationary) continue;
        it->second->moveTo(change.locationInWindow);
        it->second->setPhase(phase);
        it->second->setTimestamp(now);
        changed = true;
    }
    if (!changed) return;
    UITouchSet touches;
    for (const auto& [finger, touch] : down_) touches.push_back(touch);
    window->sendEvent(UIEvent(std::move(touches), now));
    // Lifted and cancelled touches are dropped only after sending, so the event still carries
    // their final phase.
    std::erase_if(down_, [](const auto& entry) { return !entry.second->isDown(); });
}

void UITouchFeed::cancelAll() {
    std::vector<Change> all;
    // Passes each touch's present location, so cancelling does not shift it.
    for (const auto& [finger, touch] : down_) all.push_back({finger, touch->locationInView(nullptr)});
    deliver(UITouchPhase::Cancelled, all);
}

} // namespace vantle
