/*
 * Shows progress as a ring with a percentage in its middle. The ring is a layer that draws itself
 * from its stroke end, and the label is stepped by a repeating timer while the ring animates.
 * progress_ holds the target from the moment an animation starts, while shownPercent_ holds what
 * the label reads. Every change of progress first stops the running animation and timer, so two of
 * them never compete for the label.
 */
#include "UICircularProgressView.h"

#include "CGContext.h"
#include "UISeconds.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantle {

// --- The ring ------------------------------------------------------------------------------

void UICircularProgressRingLayer::setStrokeEnd(double strokeEnd) {
    changeProperty(strokeEnd_, std::clamp(strokeEnd, 0.0, 1.0), "strokeEnd");
}

void UICircularProgressRingLayer::setLineWidth(double width) {
    // Setting the same value again causes no redraw; the two colour setters do likewise.
    if (width == lineWidth_) return;
    lineWidth_ = width;
    markChanged();
}

void UICircularProgressRingLayer::setProgressColor(UIColor color) {
    if (color == progressColor_) return;
    progressColor_ = color;
    markChanged();
}

void UICircularProgressRingLayer::setTrackColor(UIColor color) {
    if (color == trackColor_) return;
    trackColor_ = color;
    markChanged();
}

void UICircularProgressRingLayer::drawInContext(CGContext& context) {
    const CGRect b = bounds();
    // The stroke straddles its path, so half the line width is taken off to keep it inside the
    // bounds. A 40 by 40 layer with a line of 4 gets radius 18 and an outer edge at 20.
    const double radius = std::min(b.size.width, b.size.height) / 2 - lineWidth_ / 2;
    if (radius <= 0) return;
    cairo_t* cr = context.cairo();
    const double cx = b.midX(), cy = b.midY();
    // Cairo measures angles from the positive x axis towards positive y, so minus a quarter turn
    // starts the arc at the top when y points down. A stroke end of 0.25 then sweeps clockwise
    // from there to the right-hand side.
    const double top = -std::numbers::pi / 2;
    cairo_save(cr);
    cairo_set_line_width(cr, lineWidth_);
    // cairo_save does not cover the current path, and cairo_arc would join any leftover point to
    // the arc with a line.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    CGContext::setSourceColor(cr, trackColor_);
    cairo_stroke(cr);
    if (strokeEnd_ > 0) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, radius, top, top + strokeEnd_ * 2 * std::numbers::pi);
        CGContext::setSourceColor(cr, progressColor_);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// --- The view ------------------------------------------------------------------------------

UICircularProgressView::UICircularProgressView(CGRect frame)
    : UIView(frame), ring_(std::make_shared<UICircularProgressRingLayer>()),
      valueLabel_(std::make_shared<UILabel>()) {
    layer().addSublayer(ring_);
    valueLabel_->setTextAlignment(NSTextAlignment::Center);
    valueLabel_->setFont(UIFont::systemFontOfSize(9));
    addSubview(valueLabel_);
    showProgress(0);
    setNeedsLayout();
}

UICircularProgressView::~UICircularProgressView() {
    labelTimer_.cancel();
}

void UICircularProgressView::setTintColor(std::optional<UIColor> color) {
    UIView::setTintColor(color);
    ring_->setProgressColor(tintColor());
    valueLabel_->setTextColor(tintColor());
}

void UICircularProgressView::layoutSubviews() {
    const CGRect b = bounds();
    ring_->setFrame(b);
    valueLabel_->setFrame(b);
    // The tint is read again at each layout, which also gives the ring and label their colours
    // when setTintColor was never called.
    ring_->setProgressColor(tintColor());
    valueLabel_->setTextColor(tintColor());
}

void UICircularProgressView::showPercent(int percent) {
    shownPercent_ = std::clamp(percent, 0, 100);
    valueLabel_->setText(std::to_string(shownPercent_) + "%");
}

void UICircularProgressView::showProgress(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    ring_->setStrokeEnd(progress_);
    showPercent(static_cast<int>(std::lround(progress_ * 100)));
}

void UICircularProgressView::setProgress(double progress, bool animated) {
    // NaN passes through std::clamp unchanged, and rounding it to a percentage would give no
    // meaningful number, so it counts as 0.
    progress = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (animated) {
        animateToProgress(progress);
        return;
    }
    // Has to come first, or a timer left running would go on stepping the label towards its old
    // target.
    stopProgressAnimation();
    showProgress(progress);
}

bool UICircularProgressView::isAnimatingProgress() const {
    return ring_->animationForKey(kProgressAnimationKey) != nullptr || labelTimer_.isActive();
}

void UICircularProgressView::stopLabelTimer() {
    labelTimer_.cancel();
    labelTimer_ = {};
}

// Jumps the label to progress_, which is already the target: stopping a run from 20% to 80%
// halfway leaves 80% showing.
void UICircularProgressView::stopProgressAnimation() {
    ring_->removeAnimationForKey(kProgressAnimationKey);
    stopLabelTimer();
    showPercent(static_cast<int>(std::lround(progress_ * 100)));
}

void UICircularProgressView::animateToProgress(double progress) {
    stopProgressAnimation();
    // After the stop above this is the previous target, so a new run starts there even if the ring
    // had not visibly reached it.
    const double from = progress_;
    progress = std::clamp(progress, 0.0, 1.0);
    auto animation = CABasicAnimation::animationWithKeyPath("strokeEnd");
    animation->setFromValue(from);
    animation->setToValue(progress);
    animation->setDuration(animationDuration_);
    progress_ = progress;
    // The layer takes the final value at once and the animation covers it for its duration, so the
    // ring stays at the target when the animation is removed.
    ring_->setStrokeEnd(progress);
    ring_->addAnimation(animation, kProgressAnimationKey);
    // The percentage follows in steps of one point, all of them within the
    // animation's duration.
    const int target = static_cast<int>(std::lround(progress * 100));
    const int steps = std::abs(target - shownPercent_);
    // Also keeps the division below from dividing by zero. Going from 0.501 to 0.504 rounds to 50
    // both times, so the ring moves but the label needs no timer.
    if (steps == 0 || animationDuration_ <= 0) {
        showPercent(target);
        return;
    }
    // The repeating timer holds the view weakly, so it does not keep it alive.
    std::weak_ptr<UIView> weak = weak_from_this();
    labelTimer_ = RunLoop::main().scheduleTimer(
        durationFromSeconds(animationDuration_ / steps), true, [weak, target] {
            auto self = std::static_pointer_cast<UICircularProgressView>(weak.lock());
            if (!self) return;
            const int shown = self->shownPercent_;
            self->showPercent(shown + (target > shown ? 1 : -1));
            if (self->shownPercent_ == target) self->stopLabelTimer();
        });
}

} // namespace vantle
