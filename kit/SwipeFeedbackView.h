#pragma once
// A band of the theme's home-row colour that flashes to acknowledge a
// swipe: either a horizontal gradient (clear at the edges) that slides by
// a padding, or a plain band that fades in after a delay and out again.
// One subview does both; it is hidden between flashes. The band follows
// theme changes.

#include "VantleTheme.h"

#include <CAGradientLayer.h>
#include <NotificationCenter.h>
#include <UIView.h>

#include <memory>

namespace vantle {

class SwipeFeedbackView : public UIView {
public:
    static constexpr double kSlideSeconds = 0.32;
    // How much longer than the delay the fade-in lasts, and the fade-out.
    static constexpr double kFadeInExtraSeconds = 0.1;
    static constexpr double kFadeOutExtraSeconds = 0.35;

    explicit SwipeFeedbackView(std::shared_ptr<VantleTheme> theme, CGRect frame = {});
    ~SwipeFeedbackView() override;

    UIView& feedbackView() const { return *feedback_; }
    CAGradientLayer& gradientLayer() const { return *gradient_; }
    const std::shared_ptr<VantleTheme>& theme() const { return theme_; }

    // The gradient band over the whole view, its centre moved across by
    // the padding as it slides; hidden once it has slid. The direction of
    // the swipe is not used: the padding's sign gives the way.
    void swipeRecognized(int direction, double padding);
    // A plain band that fades in, beginning after the delay, then out.
    void swipeRecognized2(int direction, double padding, double delay);
    // The fade-in ended: the band fades out over the delay and a little
    // more, and hides.
    void animationDidStop(double delay);
    // The flashes end by themselves.
    void dismiss() {}

private:
    void themeDidChange(const Notification& notification);
    void applyTheme();
    void stopFlashing();

    std::shared_ptr<VantleTheme> theme_;
    std::shared_ptr<UIView> feedback_;
    std::shared_ptr<CAGradientLayer> gradient_;
};

} // namespace vantle
