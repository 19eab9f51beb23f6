#pragma once
// A gesture recognizer watches the touches of its view (and of the views
// below it) before the views see them, decides whether they make its
// gesture, and tells its targets. The window's dispatcher feeds it; a
// subclass reads touches in its handlers and moves its state.
//
// States follow the platform: possible, then either began → changed… →
// ended or cancelled (a continuous gesture), or straight to ended (a
// discrete one, "recognized") or failed. Ended, cancelled and failed are
// final: once the event that brought the recognizer there has been
// delivered, the recognizer is reset to possible and no longer receives the
// touches that began before that reset.

#include "UIResponder.h"

#include <VNGeometry.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantle {

class UIGestureRecognizer;
class UITouch;
class UIView;

enum class UIGestureRecognizerState : int {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5,
    Recognized = Ended,
};

// Questions a recognizer asks its delegate; each answer has the platform's
// default.
class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    // Asked as the recognizer leaves possible for began or recognized; NO
    // makes it fail.
    virtual bool shouldBegin(UIGestureRecognizer& recognizer) {
        (void)recognizer;
        return true;
    }
    // Asked once per touch as it begins; NO keeps the touch from the recognizer.
    virtual bool shouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch) {
        (void)recognizer;
        (void)touch;
        return true;
    }
    // Asked when one of two recognizers on the same touches begins or
    // recognizes; YES from either one's delegate lets both go on.
    virtual bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer& recognizer,
                                                                    UIGestureRecognizer& other) {
        (void)recognizer;
        (void)other;
        return false;
    }
};

class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
public:
    using Action = std::function<void(UIGestureRecognizer&)>;

    UIGestureRecognizer();
    // One target and its action; the target only names the pair for removal.
    UIGestureRecognizer(const void* target, Action action);
    UIGestureRecognizer(const UIGestureRecognizer&) = delete;
    UIGestureRecognizer& operator=(const UIGestureRecognizer&) = delete;
    virtual ~UIGestureRecognizer();

    // Actions run when the state becomes began, changed, ended or cancelled.
    void addTarget(const void* target, Action action);
    // Every action of the target; a null target removes them all.
    void removeTarget(const void* target);

    UIGestureRecognizerState state() const { return state_; }

    UIGestureRecognizerDelegate* delegate() const { return delegate_; }
    void setDelegate(UIGestureRecognizerDelegate* delegate) { delegate_ = delegate; }

    // A disabled recognizer receives no new touches; disabling one that is
    // recognizing cancels it, one that is watching fails.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool delays) { delaysTouchesBegan_ = delays; }
    bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
    void setDelaysTouchesEnded(bool delays) { delaysTouchesEnded_ = delays; }

    // The view it is attached to; null once removed.
    UIView* view() const { return view_; }

    // The touches it is following (down and not handed to a reset), and
    // their centroid in a view's coordinates (null: the window's).
    std::size_t numberOfTouches() const;
    CGPoint locationInView(const UIView* view) const;

    // Back to possible, forgetting every touch; subclasses clear their own
    // state after running the inherited reset.
    virtual void reset();

    virtual void touchesBegan(const UITouchSet& touches, const UIEvent* event);
    virtual void touchesMoved(const UITouchSet& touches, const UIEvent* event);
    virtual void touchesEnded(const UITouchSet& touches, const UIEvent* event);
    virtual void touchesCancelled(const UITouchSet& touches, const UIEvent* event);

    // "<Class: 0x…; state = …; view = <Class: 0x…>>", for logs.
    virtual std::string description() const;

    // Whether two recognizers may both recognize, as either delegate says.
    static bool recognizeSimultaneously(UIGestureRecognizer& a, UIGestureRecognizer& b);
    // Whether a state may follow another.
    static bool isLegalTransition(UIGestureRecognizerState from, UIGestureRecognizerState to);

protected:
    // Moves the state. An illegal move is ignored (and logged). Leaving
    // possible for began or recognized asks the delegate first and lets the
    // other recognizers on the same touches fail unless they may recognize
    // simultaneously; the move itself fails when another one already
    // recognized them and they may not.
    void setState(UIGestureRecognizerState state);

private:
    friend class UITouch;
    friend class UIView;
    friend class UIWindow;

    struct Target {
        const void* target;
        Action action;
    };

    void moveTo(UIGestureRecognizerState state);
    void sendActions();
    // Live touches, with those that have gone (ended and dropped) removed.
    std::vector<std::shared_ptr<UITouch>> trackedTouches() const;
    // The other recognizers that receive any of this one's touches.
    std::vector<std::shared_ptr<UIGestureRecognizer>> competitors() const;
    bool receives(UITouch& touch);

    UIView* view_ = nullptr;
    UIGestureRecognizerDelegate* delegate_ = nullptr;
    UIGestureRecognizerState state_ = UIGestureRecognizerState::Possible;
    std::vector<Target> targets_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool delaysTouchesEnded_ = true;
    // Bumped at every reset: touches attached under an older generation are
    // no longer delivered.
    std::uint64_t generation_ = 0;
    std::vector<std::weak_ptr<UITouch>> touches_;
};

} // namespace vantle
