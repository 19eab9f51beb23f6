#pragma once
// A ring that fills clockwise from the top as progress runs from 0 to 1,
// drawn in the view's tint over a faint track, with the percentage in its
// middle. Set without animation, ring and percentage take the value at
// once. Animated, the ring's stroke end moves from the old value to the new
// one over the animation duration (a recorded animation on the ring's
// layer under kProgressAnimationKey) while a timer steps the percentage
// one point at a time; the value itself is the new one at once. Stopping
// the animation (or starting another) stops the timer too.

#include "CALayer.h"
#include "UILabel.h"
#include "UIView.h"

#include <RunLoop.h>

#include <memory>
#include <optional>

namespace vantle {

class UICircularProgressRingLayer : public CALayer {
public:
    // 0…1; animatable as "strokeEnd".
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double strokeEnd);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    UIColor progressColor() const { return progressColor_; }
    void setProgressColor(UIColor color);
    UIColor trackColor() const { return trackColor_; }
    void setTrackColor(UIColor color);

    void drawInContext(CGContext& context) override;

private:
    double strokeEnd_ = 0;
    double lineWidth_ = 3;
    UIColor progressColor_ = UIColor::colorWithRGB(0x007aff);
    UIColor trackColor_ = UIColor::colorWithWhite(0.85, 1);
};

class UICircularProgressView : public UIView {
public:
    static constexpr const char* kProgressAnimationKey = "progress";
    static constexpr double kDefaultAnimationDuration = 0.3;

    explicit UICircularProgressView(CGRect frame = {});
    ~UICircularProgressView() override;

    double progress() const { return progress_; }
    // Clamped to 0…1; animated, through animateToProgress.
    void setProgress(double progress, bool animated);
    // The view's own animated move (see above); subclasses may replace it.
    virtual void animateToProgress(double progress);
    // Ends a running move: the ring and the percentage show the value.
    void stopProgressAnimation();
    bool isAnimatingProgress() const;

    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    UICircularProgressRingLayer& progressLayer() const { return *ring_; }
    UILabel& valueLabel() const { return *valueLabel_; }
    // The percentage the label shows now (it lags the value while stepping).
    int shownPercent() const { return shownPercent_; }

    void setTintColor(std::optional<UIColor> color) override;
    void layoutSubviews() override;

protected:
    // The value at once: ring and percentage, no animation.
    void showProgress(double progress);
    void setValue(double progress) { progress_ = progress; }
    void showPercent(int percent);

private:
    void stopLabelTimer();

    double progress_ = 0;
    double animationDuration_ = kDefaultAnimationDuration;
    std::shared_ptr<UICircularProgressRingLayer> ring_;
    std::shared_ptr<UILabel> valueLabel_;
    int shownPercent_ = 0;
    RunLoop::TaskHandle labelTimer_;
};

} // namespace vantle
