#pragma once
// Animations of layer properties on the run loop. Nothing moves between
// frames here: a layer's property takes its final value at once, and an
// animation is a record (property, from, to, duration, delay, curve) held
// by the layer while it runs. Its end is a task on the main run loop at the
// animation's end time, so on a virtual clock tests advance time instead of
// waiting; the completion runs then.

#include "CGAffineTransform.h"
#include "UIColor.h"

#include <VNGeometry.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantle {

enum class CAMediaTimingFunction { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

// What a finished animation leaves showing when it is not removed.
enum class CAFillMode { Removed, Forwards, Backwards, Both };

// A property's value as an animation records it; an absent colour is the
// empty alternative.
using CAAnimationValue = std::variant<std::monostate, double, CGPoint, CGSize, CGRect,
                                      CGAffineTransform, UIColor, std::vector<UIColor>,
                                      std::vector<double>>;

inline CAAnimationValue CAAnimationValueOf(const std::optional<UIColor>& color) {
    return color ? CAAnimationValue(*color) : CAAnimationValue();
}
template <class T>
CAAnimationValue CAAnimationValueOf(const T& value) {
    return CAAnimationValue(value);
}

// Seconds on the main run loop's clock: the time base of beginTime.
double CACurrentMediaTime();

class CAAnimation {
public:
    // What an animation of no duration lasts once added.
    static constexpr double kDefaultDuration = 0.25;

    virtual ~CAAnimation() = default;
    virtual std::shared_ptr<CAAnimation> copy() const = 0;

    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    // Absolute, in CACurrentMediaTime() seconds; 0 means "when added".
    double beginTime() const { return beginTime_; }
    void setBeginTime(double time) { beginTime_ = time; }
    CAMediaTimingFunction timingFunction() const { return timingFunction_; }
    void setTimingFunction(CAMediaTimingFunction function) { timingFunction_ = function; }
    CAFillMode fillMode() const { return fillMode_; }
    void setFillMode(CAFillMode mode) { fillMode_ = mode; }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }

    // Runs once when the animation stops: finished is false when it was
    // removed (or its layer went away) before its end. It is called from
    // the run loop, never from inside the call that removed it.
    std::function<void(bool finished)> completion;

private:
    double duration_ = 0;
    double beginTime_ = 0;
    CAMediaTimingFunction timingFunction_ = CAMediaTimingFunction::Default;
    CAFillMode fillMode_ = CAFillMode::Removed;
    bool removedOnCompletion_ = true;
};

class CABasicAnimation : public CAAnimation {
public:
    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(std::string keyPath);
    std::shared_ptr<CAAnimation> copy() const override;

    const std::string& keyPath() const { return keyPath_; }
    const CAAnimationValue& fromValue() const { return fromValue_; }
    void setFromValue(CAAnimationValue value) { fromValue_ = std::move(value); }
    const CAAnimationValue& toValue() const { return toValue_; }
    void setToValue(CAAnimationValue value) { toValue_ = std::move(value); }

private:
    std::string keyPath_;
    CAAnimationValue fromValue_;
    CAAnimationValue toValue_;
};

class CALayer;

// Every animation added to any layer while recording is on, for tests and
// tools that check what moved and how.
struct CAAnimationRecord {
    std::weak_ptr<CALayer> layer;
    std::string key;
    std::string keyPath; // empty for other kinds of animation
    CAAnimationValue fromValue;
    CAAnimationValue toValue;
    double duration = 0;
    double delay = 0; // from when it was added to when it begins
    CAMediaTimingFunction timingFunction = CAMediaTimingFunction::Default;
    double addedAt = 0; // CACurrentMediaTime() when added
};

class CAAnimationLog {
public:
    static void setRecording(bool on);
    static bool isRecording();
    static std::vector<CAAnimationRecord> records();
    static void clear();
    static void add(CAAnimationRecord record);
};

} // namespace vantle
