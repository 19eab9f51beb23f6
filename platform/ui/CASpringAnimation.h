#pragma once
// A property animation that settles like a spring. As with every animation
// here nothing moves between frames: the record keeps the spring's damping
// ratio (1 settles without overshoot, less bounces) and its initial
// velocity (the distance to travel per second, 1 = the whole distance),
// and the animation ends after its duration.

#include "CAAnimation.h"

#include <memory>
#include <string>

namespace vantle {

class CASpringAnimation : public CABasicAnimation {
public:
    static std::shared_ptr<CASpringAnimation> animationWithKeyPath(std::string keyPath);
    std::shared_ptr<CAAnimation> copy() const override;

    double damping() const { return damping_; }
    void setDamping(double damping) { damping_ = damping; }
    double initialVelocity() const { return initialVelocity_; }
    void setInitialVelocity(double velocity) { initialVelocity_ = velocity; }

private:
    double damping_ = 1;
    double initialVelocity_ = 0;
};

} // namespace vantle
