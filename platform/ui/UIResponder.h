#pragma once
// What takes part in touch delivery. A handler a responder does not
// override passes the touches on to the next responder, so a view without
// handlers of its own lets the view behind it see its touches.
//
// One responder at a time is the first responder: the one typed keys go
// to (a text field). Main thread only.

#include <memory>
#include <vector>

namespace vantle {

class UITouch;
class UIEvent;

// The touches of one delivery, in the order their fingers went down.
using UITouchSet = std::vector<std::shared_ptr<UITouch>>;

class UIResponder {
public:
    UIResponder() = default;
    UIResponder(const UIResponder&) = delete;
    UIResponder& operator=(const UIResponder&) = delete;
    virtual ~UIResponder();

    virtual UIResponder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const UITouchSet& touches, const UIEvent* event);
    virtual void touchesMoved(const UITouchSet& touches, const UIEvent* event);
    virtual void touchesEnded(const UITouchSet& touches, const UIEvent* event);
    virtual void touchesCancelled(const UITouchSet& touches, const UIEvent* event);

    // First responder. Becoming it makes the current one resign first (and
    // fails when that one refuses); a responder that goes away stops being it.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static UIResponder* currentFirstResponder();

protected:
    // For subclasses that override becomeFirstResponder/resignFirstResponder.
    static void setCurrentFirstResponder(UIResponder* responder);
};

} // namespace vantle
