/*
 * Builds spring animations and copies them with their spring settings.
 */
#include "CASpringAnimation.h"

namespace vantle {

std::shared_ptr<CASpringAnimation> CASpringAnimation::animationWithKeyPath(std::string keyPath) {
    auto animation = std::make_shared<CASpringAnimation>();
    // Assigns just the basic part; damping and initial velocity keep their defaults.
    static_cast<CABasicAnimation&>(*animation) = *CABasicAnimation::animationWithKeyPath(std::move(keyPath));
    return animation;
}

std::shared_ptr<CAAnimation> CASpringAnimation::copy() const {
    return std::make_shared<CASpringAnimation>(*this);
}

} // namespace vantle
