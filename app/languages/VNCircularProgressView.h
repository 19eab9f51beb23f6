#pragma once
// The language screen's progress ring: the platform's circular progress
// view with the app's own animated move. The move stops a running one,
// animates the ring's stroke end from the shown value to the new one over
// the view's animation duration (the view hears when it stops), sets the
// new value at once so the ring rests there, and keeps the view's own key
// for it. It drives no percentage timer: the percentage shows the new
// value at once, so no timer can outlive or race the animation. The
// screen itself sets progress without animation.

#include <UICircularProgressView.h>

namespace vantle {

class VNCircularProgressView : public UICircularProgressView {
public:
    using UICircularProgressView::UICircularProgressView;

    void animateToProgress(double progress) override { VN_animateToProgress(progress); }
    void VN_animateToProgress(double progress);
    // Told when the ring's move ends (finished: it ran to its end).
    void animationDidStop(bool finished);
    int finishedAnimations() const { return finishedAnimations_; }

private:
    int finishedAnimations_ = 0;
};

} // namespace vantle
