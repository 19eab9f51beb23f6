/*
 * Shows a themed screen with a close button, and brings the navigation bar in and out with it. The
 * button and the theme subscription are set up once at load, while the bar and the colours are set
 * at each appearance.
 */
#include "FeedbackViewController.h"

#include <PushedScreenTheme.h>

#include <UIButton.h>
#include <UINavigationController.h>

namespace vantle {

void FeedbackViewController::viewDidLoad() {
    VNViewController::viewDidLoad();
    ThemeManager::sharedManager().subscribe(this);
    // A scene without this outlet still loads; it just gets no close action here.
    if (auto close = outlet<UIButton>("closeButton"))
        close->addTarget(this, [this](UIControl&, const UIEvent*) { closeTouched(); },
                         UIControlEventTouchUpInside);
}

void FeedbackViewController::viewWillAppear(bool animated) {
    VNViewController::viewWillAppear(animated);
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    setupViewControllerForCurrentTheme(*this);
}

void FeedbackViewController::viewWillDisappear(bool animated) {
    VNViewController::viewWillDisappear(animated);
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void FeedbackViewController::closeTouched() {
    dismissViewControllerAnimated(true);
}

void FeedbackViewController::didUpdateToTheme(ThemeManager&, const std::string&) {
    // Recolours the screen at once when the theme changes while it is loaded.
    setupViewControllerForCurrentTheme(*this);
}

} // namespace vantle
