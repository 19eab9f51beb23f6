/*
 * Moves the ring to a new value with a stroke-end animation and counts the moves that ran to their
 * end.
 */
#include "VNCircularProgressView.h"

#include <CAAnimation.h>

#include <algorithm>
#include <cmath>

namespace vantle {

void VNCircularProgressView::VN_animateToProgress(double progress) {
    stopProgressAnimation();
    // NaN compares false with both bounds, so std::clamp would let it through; 1.7 becomes 1.
    progress = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    auto animation = CABasicAnimation::animationWithKeyPath("strokeEnd");
    // Must be read before showProgress replaces the shown value.
    animation->setFromValue(this->progress());
    animation->setToValue(progress);
    animation->setDuration(animationDuration());
    std::weak_ptr<UIView> weak = weak_from_this();
    animation->completion = [weak](bool finished) {
        if (auto self = std::static_pointer_cast<VNCircularProgressView>(weak.lock()))
            self->animationDidStop(finished);
    };
    showProgress(progress);
    progressLayer().addAnimation(animation, kProgressAnimationKey);
}

void VNCircularProgressView::animationDidStop(bool finished) {
    if (finished) ++finishedAnimations_;
}

} // namespace vantle
