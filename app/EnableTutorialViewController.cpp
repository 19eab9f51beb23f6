/*
 * Raises the keyboard, listens for the restart notification and then closes the screen after a
 * delay. The field, the hidden status bar and the observer are set up before the screen appears,
 * and the keyboard comes up once it has appeared. Disappearing restores the status bar and ends
 * the observation. The notification and the delayed close both hold the controller weakly, so
 * neither keeps it alive.
 */
#include "EnableTutorialViewController.h"

#include <VantleExtensionSetupStatus.h>

#include <RunLoop.h>
#include <UIApplication.h>
#include <UIGestureRecognizer.h>
#include <UINavigationController.h>
#include <UISeconds.h>

namespace vantle {

EnableTutorialViewController::~EnableTutorialViewController() {
    // The observer is registered under this object's address, so it has to go with the object even
    // if viewWillDisappear never ran.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void EnableTutorialViewController::connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) {
    VNViewController::connectOutlet(name, view);
    if (name == "scrollView") scrollView_ = std::dynamic_pointer_cast<UIScrollView>(view);
    if (name == "containerView") containerView_ = view;
}

void EnableTutorialViewController::viewDidLoad() {
    VNViewController::viewDidLoad();
    if (UINavigationController* navigation = navigationController())
        if (UIGestureRecognizer* pop = navigation->interactivePopGestureRecognizer()) pop->setEnabled(false);
}

void EnableTutorialViewController::viewWillAppear(bool animated) {
    VNViewController::viewWillAppear(animated);
    // This method runs at each appearance; the test keeps a second one from adding another field.
    if (!realTextfield())
        addTextfieldWithPlaceholder("Tap & hold the globe", scrollView_.lock(),
                                    UIScrollViewKeyboardDismissMode::None, true);
    UIApplication::sharedApplication().setStatusBarHidden(true);
    std::weak_ptr<UIViewController> weak = shared_from_this();
    NotificationCenter::defaultCenter().addObserver(
        this, VantleFileManagerRestart, [weak](const Notification& notification) {
            // The weak pointer is of the base type, hence the cast. Once the controller is gone
            // the lock yields null and nothing happens.
            if (auto me = std::static_pointer_cast<EnableTutorialViewController>(weak.lock()))
                me->vantleDidBecomeActive(notification);
        });
}

void EnableTutorialViewController::viewDidAppear(bool animated) {
    VNViewController::viewDidAppear(animated);
    // The field's strip takes its height before the keyboard lifts it.
    view()->layoutIfNeeded();
    showKeyboard();
}

void EnableTutorialViewController::viewWillDisappear(bool animated) {
    VNViewController::viewWillDisappear(animated);
    UIApplication& application = UIApplication::sharedApplication();
    application.setStatusBarHidden(false);
    application.setStatusBarStyle(UIStatusBarStyle::Default, true);
    // Pairs with addObserver in viewWillAppear, so a later appearance starts with no old
    // registration left.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void EnableTutorialViewController::viewDidLayoutSubviews() {
    VNViewController::viewDidLayoutSubviews();
    auto scroll = scrollView_.lock();
    auto container = containerView_.lock();
    if (!scroll || !container) return;
    const CGRect b = container->bounds();
    // The height reaches the container's lower edge: an origin y of 10 and a height of 600 give
    // 610.
    scroll->setContentSize(CGSizeMake(b.size.width, b.origin.y + b.size.height));
}

void EnableTutorialViewController::vantleDidBecomeActive(const Notification&) {
    std::weak_ptr<UIViewController> weak = shared_from_this();
    RunLoop::main().postAfter(durationFromSeconds(kCloseDelay), [weak] {
        if (auto me = std::static_pointer_cast<EnableTutorialViewController>(weak.lock())) me->dismissSelf();
    });
}

void EnableTutorialViewController::dismissSelf() {
    hideKeyboard();
    dismissViewControllerAnimated(true);
}

} // namespace vantle
