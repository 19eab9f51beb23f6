/*
 * Builds one system button and reuses it: attach puts it into the navigation bar of the given
 * screen and detach takes it out, while title and touch action stay with the button.
 */
#include "NavigationBarButton.h"

#include <UINavigationController.h>

namespace vantle {

NavigationBarButton::NavigationBarButton(std::string title,
                                         std::function<void(UIButton& sender)> action)
    : button_(UIButton::buttonWithType(UIButtonType::System)) {
    button_->setIsAccessibilityElement(true);
    setTitle(title);
    button_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    button_->addTarget(this, [action = std::move(action)](UIControl& sender, const UIEvent*) {
        if (action) action(static_cast<UIButton&>(sender));
    }, UIControlEventTouchUpInside);
}

NavigationBarButton::~NavigationBarButton() {
    detach();
}

void NavigationBarButton::setTitle(const std::string& title) {
    button_->setTitle(title, UIControlStateNormal);
    button_->setAccessibilityLabel(title);
}

void NavigationBarButton::attach(UIViewController& screen) {
    UINavigationController* navigation = screen.navigationController();
    if (!navigation) return;
    UINavigationBar& bar = navigation->navigationBar();
    // A bar not laid out yet is as wide as the screen.
    double width = bar.bounds().size.width;
    if (width <= 0) width = UIScreen::mainScreen().bounds().size.width;
    // The frame leaves 4 points free at the right: on a bar 320 wide, x is 320 - 60 - 4 = 256. The
    // flexible left margin set in the constructor keeps that gap when the bar's width changes.
    button_->setFrame(CGRectMake(width - kWidth - 4, 0, kWidth, UINavigationBar::kHeight));
    bar.addSubview(button_);
}

void NavigationBarButton::detach() {
    if (button_->superview()) button_->removeFromSuperview();
}

} // namespace vantle
