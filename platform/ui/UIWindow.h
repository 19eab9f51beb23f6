#pragma once
// The root of a view tree on screen and the dispatcher of its touches.
//
// sendEvent delivers one event. A touch that begins is hit-tested (after the
// tree's pending layout), and the enabled recognizers of the hit view and of
// its ancestors that agree to receive it are fixed for the touch's life.
// Every change goes to those recognizers first, then to the touch's view,
// as the recognizers allow: one that delays touches holds the view's
// deliveries back while it may still recognize, and one that cancels
// touches in the view sends the view touchesCancelled when it recognizes,
// after which the view sees nothing more of those touches.

#include "UIView.h"

#include <memory>
#include <vector>

namespace vantle {

class UIEvent;
class UIGestureRecognizer;
class UIViewController;
class UITouch;
enum class UIGestureRecognizerState : int;
enum class UITouchPhase : int;

class UIWindow : public UIView {
public:
    explicit UIWindow(CGRect frame = {});
    ~UIWindow() override;

    UIWindow* window() const override { return const_cast<UIWindow*>(this); }

    virtual void sendEvent(const UIEvent& event);

    // The controller whose view fills the window; the window owns it.
    const std::shared_ptr<UIViewController>& rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<UIViewController> controller);
    // Makes this the app's key window and shows the root controller's view:
    // it appears now and has appeared on the next turn of the run loop.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // The screen takes a new size: the controllers hear of it first
    // (viewWillTransitionToSize), then the screen, the window and the
    // views of the root and presented controllers take it inside one
    // animation of that duration, with the controllers' own animations.
    void transitionToSize(CGSize size, double duration = 0.3);

private:
    friend class UIGestureRecognizer;

    // Puts a controller's view in the window and has it appear.
    void show(const std::shared_ptr<UIViewController>& controller);

    std::shared_ptr<UIViewController> rootViewController_;

    void beginTouch(UITouch& touch, const UIEvent& event);
    void deliverToRecognizers(const UIEvent& event);
    void deliverToViews(const UIEvent& event);

    // What the recognizers tell the dispatcher.
    static void gestureRecognizerDidChangeState(UIGestureRecognizer& recognizer,
                                                UIGestureRecognizerState from);
    static void gestureRecognizerDidReset(const std::vector<std::shared_ptr<UITouch>>& touches);
};

} // namespace vantle
