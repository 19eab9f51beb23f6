#include "UIWindow.h"

#include "UIEvent.h"
#include "UIGestureRecognizer.h"
#include "UITouch.h"

#include <RunLoop.h>

#include <algorithm>
#include <array>
#include <utility>

namespace vantle {

namespace {

using State = UIGestureRecognizerState;

constexpr std::array<UITouchPhase, 4> kDeliveredPhases = {
    UITouchPhase::Began, UITouchPhase::Moved, UITouchPhase::Ended, UITouchPhase::Cancelled};

bool isFinal(State state) {
    return state == State::Ended || state == State::Cancelled || state == State::Failed;
}

bool isFollowing(State state) {
    return state == State::Possible || state == State::Began || state == State::Changed;
}

bool endsTouch(UITouchPhase phase) {
    return phase == UITouchPhase::Ended || phase == UITouchPhase::Cancelled;
}

// The dispatcher runs on the main thread only: while an event is being
// delivered, recognizers that reach a final state wait here for their reset.
int deliveryDepth = 0;
std::vector<std::shared_ptr<UIGestureRecognizer>> pendingResets;

void runPendingResets() {
    while (!pendingResets.empty()) {
        auto recognizers = std::exchange(pendingResets, {});
        for (const auto& recognizer : recognizers)
            if (isFinal(recognizer->state())) recognizer->reset();
    }
}

// Views and recognizers take touches through handlers of the same names.
template <typename Receiver>
void deliver(Receiver& receiver, UITouchPhase phase, const UITouchSet& touches, const UIEvent* event) {
    switch (phase) {
    case UITouchPhase::Began: receiver.touchesBegan(touches, event); break;
    case UITouchPhase::Moved: receiver.touchesMoved(touches, event); break;
    case UITouchPhase::Ended: receiver.touchesEnded(touches, event); break;
    case UITouchPhase::Cancelled: receiver.touchesCancelled(touches, event); break;
    case UITouchPhase::Stationary: break;
    }
}

// Groups touches by view, keeping the order in which each view first appears.
class ViewGroups {
public:
    void add(const std::shared_ptr<UITouch>& touch) {
        UIView* view = touch->view();
        auto it = std::find_if(groups_.begin(), groups_.end(),
                               [view](const auto& group) { return group.first == view; });
        if (it == groups_.end())
            groups_.push_back({view, {touch}});
        else
            it->second.push_back(touch);
    }
    void send(UITouchPhase phase, const UIEvent* event) {
        for (const auto& [view, touches] : groups_) deliver(*view, phase, touches, event);
    }

private:
    std::vector<std::pair<UIView*, UITouchSet>> groups_;
};

} // namespace

// The dispatcher's per-touch rules, in one place for sendEvent and for the
// recognizers' state changes.
struct TouchDelivery {
    // Whether a recognizer that may still recognize holds this delivery back.
    static bool isHeld(const UITouch& touch, UITouchPhase phase) {
        for (const auto& attachment : touch.recognizers_) {
            if (!touch.isLive(attachment)) continue;
            const UIGestureRecognizer& recognizer = *attachment.recognizer;
            if (recognizer.state() != State::Possible) continue;
            if (recognizer.delaysTouchesBegan()) return true;
            if (endsTouch(phase) && recognizer.delaysTouchesEnded()) return true;
        }
        return false;
    }

    static void markDelivered(UITouch& touch, UITouchPhase phase) {
        if (phase == UITouchPhase::Began) touch.viewBegan_ = true;
        if (endsTouch(phase)) touch.viewFinished_ = true;
    }

    // A finished touch with nothing held no longer needs its recognizers,
    // and letting go of them breaks the cycle with recognizers that keep
    // touches until they are reset. Not while an event is being delivered:
    // the rest of its recognizers still have to see the touch end.
    static void release(UITouch& touch) {
        if (deliveryDepth == 0 && !touch.isDown() && touch.held_.empty())
            touch.recognizers_.clear();
    }

    // Delivers what is held for the touch as far as nothing holds it any more.
    static void flush(const std::shared_ptr<UITouch>& touch) {
        while (!touch->held_.empty()) {
            UITouch::HeldDelivery held = touch->held_.front();
            if (!touch->viewExcluded_ && isHeld(*touch, held.phase)) break;
            touch->held_.pop_front();
            if (touch->viewExcluded_ || !touch->view_) continue;
            markDelivered(*touch, held.phase);
            deliver(*touch->view_, held.phase, {touch}, held.event.get());
        }
        release(*touch);
    }

    // The view is told its touches were taken over, and sees no more of them.
    static void cancelInViews(const UITouchSet& touches) {
        ViewGroups cancelled;
        UITouchSet affected;
        for (const auto& touch : touches) {
            if (touch->viewExcluded_) continue;
            touch->viewExcluded_ = true;
            touch->held_.clear();
            if (touch->view_ && touch->viewBegan_ && !touch->viewFinished_) {
                touch->viewFinished_ = true;
                cancelled.add(touch);
                affected.push_back(touch);
            }
        }
        UIEvent event(affected, UIEvent::timestampNow());
        cancelled.send(UITouchPhase::Cancelled, &event);
    }
};

namespace {

// The touches of the events being delivered, released once delivery is over.
std::vector<std::shared_ptr<UITouch>> deliveredTouches;

struct DeliveryScope {
    explicit DeliveryScope(const UIEvent& event) {
        ++deliveryDepth;
        deliveredTouches.insert(deliveredTouches.end(), event.allTouches().begin(),
                                event.allTouches().end());
    }
    ~DeliveryScope() {
        if (--deliveryDepth > 0) return;
        runPendingResets();
        for (const auto& touch : std::exchange(deliveredTouches, {})) TouchDelivery::release(*touch);
    }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;
};

} // namespace

UIWindow::UIWindow(CGRect frame) : UIView(frame) {}

UIWindow::~UIWindow() = default;

void UIWindow::sendEvent(const UIEvent& event) {
    DeliveryScope scope(event);
    bool layoutDone = false;
    for (const auto& touch : event.allTouches()) {
        if (touch->phase() != UITouchPhase::Began || touch->dispatched_) continue;
        if (!layoutDone) {
            // What the user touches is the laid-out tree.
            layoutIfNeeded();
            layoutDone = true;
        }
        beginTouch(*touch, event);
    }
    deliverToRecognizers(event);
    deliverToViews(event);
}

void UIWindow::beginTouch(UITouch& touch, const UIEvent& event) {
    touch.dispatched_ = true;
    if (touch.window_.expired())
        touch.window_ = std::static_pointer_cast<UIWindow>(shared_from_this());
    UIView* hit = hitTest(touch.locationInView(this), &event);
    touch.view_ = hit ? hit->shared_from_this() : nullptr;
    // The touch is offered to the hit view's recognizers, then its
    // ancestors', and keeps those that took it for its whole life.
    std::shared_ptr<UITouch> shared;
    for (const auto& candidate : event.allTouches())
        if (candidate.get() == &touch) shared = candidate;
    for (UIView* view = hit; view; view = view->superview()) {
        auto recognizers = view->gestureRecognizers();
        for (const auto& recognizer : recognizers) {
            if (!recognizer->receives(touch)) continue;
            touch.recognizers_.push_back({recognizer, recognizer->generation_});
            recognizer->touches_.push_back(shared);
        }
    }
}

void UIWindow::deliverToRecognizers(const UIEvent& event) {
    for (UITouchPhase phase : kDeliveredPhases) {
        // Recognizers in the order they first appear on the event's touches.
        std::vector<std::pair<std::shared_ptr<UIGestureRecognizer>, UITouchSet>> deliveries;
        for (const auto& touch : event.allTouches()) {
            if (touch->phase() != phase || !touch->dispatched_) continue;
            for (const auto& attachment : touch->recognizers_) {
                if (!touch->isLive(attachment)) continue;
                auto it = std::find_if(deliveries.begin(), deliveries.end(), [&](const auto& d) {
                    return d.first == attachment.recognizer;
                });
                if (it == deliveries.end())
                    deliveries.push_back({attachment.recognizer, {touch}});
                else
                    it->second.push_back(touch);
            }
        }
        for (auto& delivery : deliveries) {
            const std::shared_ptr<UIGestureRecognizer>& recognizer = delivery.first;
            UITouchSet& touches = delivery.second;
            // An earlier delivery of this event may have finished or reset it.
            if (!isFollowing(recognizer->state())) continue;
            std::erase_if(touches, [&](const auto& touch) {
                return std::none_of(touch->recognizers_.begin(), touch->recognizers_.end(),
                                    [&](const auto& attachment) {
                                        return attachment.recognizer == recognizer &&
                                               touch->isLive(attachment);
                                    });
            });
            if (!touches.empty()) deliver(*recognizer, phase, touches, &event);
        }
    }
}

void UIWindow::deliverToViews(const UIEvent& event) {
    std::shared_ptr<const UIEvent> snapshot;
    for (UITouchPhase phase : kDeliveredPhases) {
        ViewGroups now;
        for (const auto& touch : event.allTouches()) {
            if (touch->phase() != phase || !touch->dispatched_ || !touch->view_) continue;
            if (touch->viewExcluded_) continue;
            UIView* view = touch->view_.get();
            if (phase == UITouchPhase::Began && !view->isMultipleTouchEnabled()) {
                bool another = std::any_of(
                    event.allTouches().begin(), event.allTouches().end(), [&](const auto& other) {
                        return other != touch && other->view_.get() == view &&
                               !other->viewExcluded_ && !other->viewFinished_ &&
                               (other->viewBegan_ || !other->held_.empty());
                    });
                if (another) {
                    touch->viewExcluded_ = true;
                    continue;
                }
            }
            if (!touch->held_.empty() || TouchDelivery::isHeld(*touch, phase)) {
                if (!snapshot) snapshot = std::make_shared<const UIEvent>(event);
                touch->held_.push_back({phase, snapshot});
                continue;
            }
            TouchDelivery::markDelivered(*touch, phase);
            now.add(touch);
        }
        now.send(phase, &event);
    }
}

void UIWindow::gestureRecognizerDidChangeState(UIGestureRecognizer& recognizer, State from) {
    State to = recognizer.state();
    UITouchSet touches = recognizer.trackedTouches();
    if (from == State::Possible && (to == State::Began || to == State::Ended) &&
        recognizer.cancelsTouchesInView())
        TouchDelivery::cancelInViews(touches);
    for (const auto& touch : touches) TouchDelivery::flush(touch);
    if (!isFinal(to)) return;
    std::shared_ptr<UIGestureRecognizer> shared = recognizer.weak_from_this().lock();
    if (!shared) {
        recognizer.reset();
        return;
    }
    if (deliveryDepth > 0) {
        pendingResets.push_back(std::move(shared));
        return;
    }
    // Outside an event (a timer moved it), the reset follows on the run
    // loop, so that the code that set the state still finds it there.
    std::weak_ptr<UIGestureRecognizer> weak = shared;
    std::uint64_t generation = recognizer.generation_;
    RunLoop::main().post([weak, generation] {
        auto target = weak.lock();
        if (target && target->generation_ == generation && isFinal(target->state())) target->reset();
    });
}

void UIWindow::gestureRecognizerDidReset(const std::vector<std::shared_ptr<UITouch>>& touches) {
    for (const auto& touch : touches) TouchDelivery::flush(touch);
}

} // namespace vantle
