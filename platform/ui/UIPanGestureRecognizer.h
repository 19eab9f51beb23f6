#pragma once
// A drag of one or more fingers: it begins once the touches' centroid has
// moved kHysteresis points from where it went down, changes with every move
// and ends when the last finger lifts. The translation is measured from the
// point where the fingers went down (or where setTranslation put it); the
// velocity from the moves of the last kVelocityWindow seconds.

#include "UIGestureRecognizer.h"

#include <deque>
#include <limits>

namespace vantle {

class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr double kHysteresis = 10;
    static constexpr double kVelocityWindow = 0.1;

    UIPanGestureRecognizer();
    UIPanGestureRecognizer(const void* target, Action action);

    std::size_t minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(std::size_t count) { minimumTouches_ = count; }
    std::size_t maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(std::size_t count) { maximumTouches_ = count; }

    // In the coordinates of the view (null: the window's).
    CGPoint translationInView(const UIView* view) const;
    void setTranslation(CGPoint translation, const UIView* view);
    // Points per second, in the view's coordinates.
    CGPoint velocityInView(const UIView* view) const;

    void reset() override;
    void touchesBegan(const UITouchSet& touches, const UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, const UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, const UIEvent* event) override;

protected:
    // Asked as the movement passes the hysteresis (window coordinates); NO
    // makes the drag fail, as a scroll view's does across an axis it cannot
    // scroll along.
    virtual bool shouldBeginWithTranslation(CGPoint translation) {
        (void)translation;
        return true;
    }

private:
    struct Sample {
        double time;
        CGPoint location; // window coordinates
    };
    CGPoint centroid() const; // window coordinates, of the touches still down
    void sample(double time);
    // The centroid jumps when a finger goes down or lifts: the start moves
    // with it, so the translation does not.
    void rebase(CGPoint before);

    std::size_t minimumTouches_ = 1;
    std::size_t maximumTouches_ = std::numeric_limits<std::size_t>::max();
    CGPoint start_;      // window coordinates
    CGPoint current_;    // window coordinates
    std::deque<Sample> samples_;
    bool tracking_ = false;
};

} // namespace vantle
