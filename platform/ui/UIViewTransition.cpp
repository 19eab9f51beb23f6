/*
 * Runs the caller's changes with actions disabled, then turns the transition bits of the options
 * into a type and subtype on a new CATransition and adds it to the view's layer. The completion
 * goes one of two ways: posted to the main run loop when there is no duration, or handed to the
 * animation.
 */
#include "UIViewTransition.h"

#include "CALayer.h"

#include <RunLoop.h>

namespace vantle {

std::shared_ptr<CAAnimation> CATransition::copy() const {
    return std::make_shared<CATransition>(*this);
}

void UIViewTransition::transitionWithView(UIView& view, double duration,
                                          UIViewAnimationOptions options,
                                          const std::function<void()>& animations,
                                          std::function<void(bool finished)> completion) {
    // The new state is there at once; only the turn of the whole view is animated.
    UIView::performWithoutAnimation(animations);
    if (duration <= 0) {
        // Posted and not called, so that it cannot run before the caller gets control back.
        if (completion)
            RunLoop::main().post([completion = std::move(completion)] { completion(true); });
        return;
    }
    auto transition = CATransition::animation();
    switch (options & UIViewAnimationOptionTransitionMask) {
    case UIViewAnimationOptionTransitionFlipFromLeft:
        transition->setType(CATransition::kTypeFlip);
        transition->setSubtype(CATransition::kSubtypeFromLeft);
        break;
    case UIViewAnimationOptionTransitionFlipFromRight:
        transition->setType(CATransition::kTypeFlip);
        transition->setSubtype(CATransition::kSubtypeFromRight);
        break;
    // Without a flip option the new object's defaults stay: the fade type and an empty subtype.
    default:
        break;
    }
    transition->setDuration(duration);
    transition->setTimingFunction(CAMediaTimingFunction::EaseInEaseOut);
    transition->completion = std::move(completion);
    view.layer().addAnimation(transition, kAnimationKey);
}

} // namespace vantle
