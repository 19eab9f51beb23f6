#include "SwipeFeedbackView.h"

namespace vantle {

SwipeFeedbackView::SwipeFeedbackView(std::shared_ptr<VantleTheme> theme, CGRect frame)
    : UIView(frame), theme_(std::move(theme)), gradient_(CAGradientLayer::layer()) {
    setAlpha(1);
    setUserInteractionEnabled(false);
    feedback_ = std::make_shared<UIView>(bounds());
    feedback_->setHidden(true);
    feedback_->setBackgroundColor(UIColor::clearColor());
    feedback_->setUserInteractionEnabled(false);
    addSubview(feedback_);
    gradient_->setStartPoint(CGPointMake(0, 0.5));
    gradient_->setEndPoint(CGPointMake(1, 0.5));
    gradient_->setLocations({0, 0.3, 0.7, 1});
    applyTheme();
    NotificationCenter::defaultCenter().addObserver(
        this, VantleThemeDidChangeNotification,
        [this](const Notification& notification) { themeDidChange(notification); });
}

SwipeFeedbackView::~SwipeFeedbackView() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SwipeFeedbackView::themeDidChange(const Notification& notification) {
    theme_ = VantleTheme::sharedThemeWithString(notification.object.stringValue());
    applyTheme();
}

void SwipeFeedbackView::applyTheme() {
    const UIColor band = theme_->homeRowColour();
    performWithoutAnimation(
        [&] { gradient_->setColors({UIColor::clearColor(), band, band, UIColor::clearColor()}); });
}

void SwipeFeedbackView::stopFlashing() {
    feedback_->layer().removeAllAnimations();
    gradient_->removeFromSuperlayer();
}

void SwipeFeedbackView::swipeRecognized(int direction, double padding) {
    (void)direction;
    stopFlashing();
    const CGRect area = bounds();
    performWithoutAnimation([&] {
        feedback_->setFrame(area);
        feedback_->setAlpha(1);
        feedback_->setBackgroundColor(UIColor::clearColor());
        gradient_->setFrame(CGRectMake(0, 0, area.size.width, area.size.height));
        feedback_->layer().addSublayer(gradient_);
        feedback_->setHidden(false);
    });
    std::weak_ptr<UIView> band = feedback_;
    animateWithDuration(
        kSlideSeconds, 0, UIViewAnimationOptionCurveLinear,
        [&] { feedback_->setCenter(CGPointMake(area.midX() + padding, area.midY())); },
        // A flash stopped by a newer one leaves the band to it.
        [band](bool finished) {
            if (auto shown = band.lock(); shown && finished) shown->setHidden(true);
        });
}

void SwipeFeedbackView::swipeRecognized2(int direction, double padding, double delay) {
    (void)direction;
    (void)padding;
    stopFlashing();
    performWithoutAnimation([&] {
        feedback_->setFrame(bounds());
        feedback_->setAlpha(0);
        feedback_->setBackgroundColor(theme_->homeRowColour());
        feedback_->setHidden(false);
    });
    std::weak_ptr<UIView> self = weak_from_this();
    animateWithDuration(
        delay + kFadeInExtraSeconds, delay, UIViewAnimationOptionCurveLinear,
        [&] { feedback_->setAlpha(1); },
        [self, delay](bool finished) {
            auto view = std::static_pointer_cast<SwipeFeedbackView>(self.lock());
            if (view && finished) view->animationDidStop(delay);
        });
}

void SwipeFeedbackView::animationDidStop(double delay) {
    std::weak_ptr<UIView> band = feedback_;
    animateWithDuration(
        delay + kFadeOutExtraSeconds, 0, UIViewAnimationOptionCurveEaseOut,
        [&] { feedback_->setAlpha(0); },
        // A flash stopped by a newer one leaves the band to it.
        [band](bool finished) {
            if (auto shown = band.lock(); shown && finished) shown->setHidden(true);
        });
}

} // namespace vantle
