// The window's side of its controllers: the root controller, showing it,
// and changes of the screen's size.

#include "UIApplication.h"
#include "UIViewController.h"
#include "UIWindow.h"

#include <RunLoop.h>

namespace vantle {

// The old controller is moved out before anything else, so its appearance callbacks already find
// the new one as the root. Setting the same controller again does nothing.
void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
    if (controller == rootViewController_) return;
    std::shared_ptr<UIViewController> old = std::move(rootViewController_);
    rootViewController_ = std::move(controller);
    const bool shown = isKeyWindow() && !isHidden();
    // isViewLoaded is asked first because view() would load a view just to remove it. The removal
    // sits between the two halves of the disappearance, which are sent only when the window was
    // showing.
    if (old && old->isViewLoaded() && old->view()->superview() == this) {
        if (shown) old->beginAppearanceTransition(false, false);
        old->view()->removeFromSuperview();
        if (shown) old->endAppearanceTransition();
    }
    // Shown at once when the window already is; otherwise makeKeyAndVisible does it.
    if (rootViewController_ && shown) show(rootViewController_);
}

void UIWindow::show(const std::shared_ptr<UIViewController>& controller) {
    const auto& view = controller->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    controller->beginAppearanceTransition(true, false);
    // Index 0 puts the view beneath the subviews already in the window.
    insertSubview(view, 0);
    // What first shows on screen has appeared once the frame is out.
    std::weak_ptr<UIViewController> weak = controller;
    // The weak pointer keeps the queued task from prolonging the controller's life; if it is gone
    // by then, nothing is called.
    RunLoop::main().post([weak] {
        if (auto shownController = weak.lock()) shownController->endAppearanceTransition();
    });
}

bool UIWindow::isKeyWindow() const {
    return UIApplication::sharedApplication().keyWindow() == this;
}

void UIWindow::makeKeyAndVisible() {
    UIApplication::sharedApplication().setKeyWindow(this);
    setHidden(false);
    // A root view already in this window is left alone, so a second call does not make it appear
    // twice.
    if (!rootViewController_ || (rootViewController_->isViewLoaded() &&
                                 rootViewController_->view()->superview() == this))
        return;
    show(rootViewController_);
}

void UIWindow::transitionToSize(CGSize size, double duration) {
    if (size.width < 1 || size.height < 1) return;
    auto self = shared_from_this();
    UIViewControllerTransitionCoordinator coordinator(
        {size, duration, duration > 0});
    if (rootViewController_) rootViewController_->viewWillTransitionToSize(size, coordinator);
    // The first block captures by reference and so must run before this call returns; the
    // completion may come later and holds its own coordinator.
    UIView::animateWithDuration(
        duration, 0, UIViewAnimationOptionCurveEaseInOut,
        [&] {
            UIScreen::mainScreen().setBounds(CGRectMake(0, 0, size.width, size.height));
            setFrame(CGRectMake(0, 0, size.width, size.height));
            // The views of the root and the presented controllers fill the window.
            for (const auto& subview : subviews()) {
                UIViewController* owner = subview->viewController();
                if (owner) subview->setFrame(bounds());
            }
            // Laid out inside the block so that frames derived from the new size animate with it.
            layoutIfNeeded();
            coordinator.runAnimations();
        },
        [coordinator](bool) mutable { coordinator.runCompletions(); });
    if (rootViewController_)
        rootViewController_->setTraitCollection(UIScreen::mainScreen().traitCollection());
}

} // namespace vantle
