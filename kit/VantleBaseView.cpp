#include "VantleBaseView.h"

namespace vantle {

VantleBaseView::VantleBaseView(CGRect frame, const std::vector<UIColor>& backgroundColours)
    : UIView(frame), gradient_(CAGradientLayer::layer()) {
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    layer().insertSublayer(gradient_, 0);
    setBackgroundColours(backgroundColours);
    followBounds();
    NotificationCenter::defaultCenter().addObserver(
        this, VantleThemeDidChangeNotification,
        [this](const Notification& notification) { themeDidChange(notification); });
}

VantleBaseView::~VantleBaseView() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void VantleBaseView::themeDidChange(const Notification& notification) {
    const std::shared_ptr<VantleTheme> theme =
        VantleTheme::sharedThemeWithString(notification.object.stringValue());
    animateWithDuration(kThemeChangeSeconds,
                        [&] { setBackgroundColours(theme->backgroundColorArray()); });
}

void VantleBaseView::setBackgroundColours(const std::vector<UIColor>& colours) {
    if (colours.empty()) return;
    gradient_->setColors({colours.front(), colours.size() > 1 ? colours[1] : colours.front()});
}

void VantleBaseView::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    followBounds();
}

void VantleBaseView::setBounds(CGRect bounds) {
    UIView::setBounds(bounds);
    followBounds();
}

void VantleBaseView::layoutSubviews() {
    followBounds();
}

void VantleBaseView::followBounds() {
    // The gradient is part of the view's own face: it takes the view's
    // size at once rather than as an animation of its own.
    performWithoutAnimation([this] { gradient_->setFrame(bounds()); });
}

} // namespace vantle
