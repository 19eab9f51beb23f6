/*
 * Turns the states of a pan recognizer into changes of the bounds' origin, and lets the content
 * run on after release with a repeating timer. A drag goes through beginDrag, moveDrag and
 * endDrag; endDrag picks a target and hands it to decelerate, whose steps lead to
 * finishDeceleration. Drag, deceleration and code that sets the offset all end in setBounds, which
 * tells the delegate and then the observers. The dragging, decelerating and tracking flags tie the
 * phases together, and delegate calls in between may change them.
 */
#include "UIScrollView.h"

#include "UIPanGestureRecognizer.h"
#include "UISeconds.h"

#include <algorithm>
#include <cmath>

namespace vantle {

namespace {

using State = UIGestureRecognizerState;

// The scroll view's own drag: it begins only along an axis the content
// scrolls, and tells the scroll view when a finger comes down or lifts.
class ScrollViewPan final : public UIPanGestureRecognizer {
public:
    void touchesBegan(const UITouchSet& touches, const UIEvent* event) override {
        // Told before the base class sees the touch, so a running deceleration has already stopped
        // when the recognizer works on it.
        if (auto* scroll = dynamic_cast<UIScrollView*>(view())) scroll->touchDown();
        UIPanGestureRecognizer::touchesBegan(touches, event);
    }
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override {
        UIPanGestureRecognizer::touchesEnded(touches, event);
        // With one of two fingers lifted the tracking goes on; it stops when no touch is left.
        if (auto* scroll = dynamic_cast<UIScrollView*>(view()); scroll && numberOfTouches() == 0)
            scroll->touchUp();
    }
    void touchesCancelled(const UITouchSet& touches, const UIEvent* event) override {
        UIPanGestureRecognizer::touchesCancelled(touches, event);
        if (auto* scroll = dynamic_cast<UIScrollView*>(view())) scroll->touchUp();
    }

protected:
    bool shouldBeginWithTranslation(CGPoint translation) override {
        auto* scroll = dynamic_cast<UIScrollView*>(view());
        return scroll && scroll->canScrollAlong(translation);
    }
};

// Cubic: fast at first, slow towards the end. Halfway through the time, 1 - 0.5³ = 0.875 of the
// way is done.
double easeOut(double t) {
    const double rest = 1 - t;
    return 1 - rest * rest * rest;
}

// Past an edge the content follows the finger at half the pace.
double rubberBand(double value, double minimum, double maximum, bool bounces) {
    // With a minimum of 0, a value of -40 gives -20 when bouncing and 0 when not.
    if (value < minimum) return bounces ? minimum - (minimum - value) / 2 : minimum;
    if (value > maximum) return bounces ? maximum + (value - maximum) / 2 : maximum;
    return value;
}

} // namespace

UIScrollView::UIScrollView(CGRect frame) : UIView(frame), pan_(std::make_shared<ScrollViewPan>()) {
    setClipsToBounds(true);
    pan_->addTarget(this, [this](UIGestureRecognizer& recognizer) {
        auto& pan = static_cast<UIPanGestureRecognizer&>(recognizer);
        switch (pan.state()) {
        // The drag begins with a translation already made, so the first offset is applied at once
        // rather than at the next move.
        case State::Began: beginDrag(); [[fallthrough]];
        case State::Changed: moveDrag(pan.translationInView(this)); break;
        case State::Ended: endDrag(pan.velocityInView(this)); break;
        // No speed: the content settles from where it is, on the nearest page when paging.
        case State::Cancelled: endDrag({0, 0}); break;
        default: break;
        }
    });
    addGestureRecognizer(pan_);
}

// The timer's closure holds the view only weakly, so a view may go away in the middle of a
// deceleration.
UIScrollView::~UIScrollView() {
    deceleration_.timer.cancel();
}

void UIScrollView::setScrollEnabled(bool on) {
    scrollEnabled_ = on;
    pan_->setEnabled(on);
}

// The offset is the bounds' origin, so this is where its changes are noticed. A change of size
// alone tells nobody. Observers get the offset read before the delegate was called, even if the
// delegate has moved it again.
void UIScrollView::setBounds(CGRect bounds) {
    const CGPoint before = contentOffset();
    UIView::setBounds(bounds);
    const CGPoint after = contentOffset();
    if (after == before) return;
    if (delegate_) delegate_->scrollViewDidScroll(*this);
    // A copy: an observer may remove itself.
    const auto observers = observers_;
    for (const auto& o : observers) o.observer(*this, after);
}

void UIScrollView::setContentOffset(CGPoint offset) {
    CGRect b = bounds();
    b.origin = offset;
    setBounds(b);
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
    // Otherwise the next step of the deceleration would overwrite the offset set here.
    stopDeceleration();
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    // The completion runs later and must not keep the view alive, nor touch it once it is gone.
    std::weak_ptr<UIView> weak = weak_from_this();
    UIView::animateWithDuration(kScrollAnimationDuration, 0, UIViewAnimationOptionCurveEaseInOut,
                                [&] { setContentOffset(offset); },
                                [weak](bool) {
                                    auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
                                    if (self && self->delegate_)
                                        self->delegate_->scrollViewDidEndScrollingAnimation(*self);
                                });
}

void UIScrollView::scrollRectToVisible(CGRect rect, bool animated) {
    const CGRect b = bounds();
    CGPoint offset = b.origin;
    // With bounds 100 wide at offset 0, a rectangle from 150 to 180 gives min(150, 80) = 80, its
    // end just in view. One from 150 to 300 does not fit, and min(150, 200) = 150 shows its
    // beginning.
    if (rect.minX() < b.minX())
        offset.x = rect.minX();
    else if (rect.maxX() > b.maxX())
        offset.x = std::min(rect.minX(), rect.maxX() - b.size.width);
    if (rect.minY() < b.minY())
        offset.y = rect.minY();
    else if (rect.maxY() > b.maxY())
        offset.y = std::min(rect.minY(), rect.maxY() - b.size.height);
    // Never past the content.
    offset.x = std::clamp(offset.x, 0.0, std::max(contentSize_.width - b.size.width, 0.0));
    offset.y = std::clamp(offset.y, 0.0, std::max(contentSize_.height - b.size.height, 0.0));
    // Already visible: no animation starts, so the delegate hears of no end of one.
    if (offset == b.origin) return;
    setContentOffset(offset, animated);
}

CGPoint UIScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

CGPoint UIScrollView::maximumContentOffset() const {
    const CGSize size = bounds().size;
    const CGPoint minimum = minimumContentOffset();
    // Never below the minimum, which std::clamp requires of its range: content shorter than the
    // bounds rests at the minimum. Content 1000 wide with a right inset of 20 in bounds of 375 may
    // go to 645.
    return {std::max(minimum.x, contentSize_.width + contentInset_.right - size.width),
            std::max(minimum.y, contentSize_.height + contentInset_.bottom - size.height)};
}

CGPoint UIScrollView::clampedContentOffset(CGPoint offset) const {
    const CGPoint minimum = minimumContentOffset();
    const CGPoint maximum = maximumContentOffset();
    // Adding zero turns a -0 (a page "-0" of a rounding) into 0.
    return {std::clamp(offset.x, minimum.x, maximum.x) + 0.0,
            std::clamp(offset.y, minimum.y, maximum.y) + 0.0};
}

bool UIScrollView::scrollsHorizontally() const {
    if (!scrollEnabled_) return false;
    // The insets count as content: 360 points with 10 on either side make 380 and scroll in a
    // width of 375.
    return alwaysBounceHorizontal_ ||
           contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool UIScrollView::scrollsVertically() const {
    if (!scrollEnabled_) return false;
    return alwaysBounceVertical_ ||
           contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

bool UIScrollView::canScrollAlong(CGPoint translation) const {
    // The larger movement decides the axis; an exact diagonal counts as vertical.
    if (std::abs(translation.x) > std::abs(translation.y)) return scrollsHorizontally();
    return scrollsVertically();
}

void UIScrollView::addContentOffsetObserver(const void* owner, OffsetObserver observer) {
    if (observer) observers_.push_back({owner, std::move(observer)});
}

void UIScrollView::removeContentOffsetObserver(const void* owner) {
    std::erase_if(observers_, [owner](const Observer& o) { return o.owner == owner; });
}

void UIScrollView::touchDown() {
    tracking_ = true;
    // A finger on decelerating content catches it where it is.
    if (decelerating_) {
        stopDeceleration();
        // The drag lasts until its deceleration is over, and finishDeceleration, which would end
        // it, no longer runs.
        dragging_ = false;
    }
}

void UIScrollView::touchUp() {
    tracking_ = false;
}

void UIScrollView::beginDrag() {
    // Keeps a view owned by a shared_ptr alive through the callbacks below, should one of them
    // drop the last other reference.
    auto self = weak_from_this().lock();
    stopDeceleration();
    dragging_ = true;
    tracking_ = true;
    // Read after the deceleration has stopped. Each move is worked out from this start and the
    // whole translation, so steps do not add up errors and the rubber band is not applied twice.
    dragStartOffset_ = contentOffset();
    if (keyboardDismissMode_ == UIScrollViewKeyboardDismissMode::OnDrag) {
        if (UIResponder* responder = UIResponder::currentFirstResponder())
            responder->resignFirstResponder();
    }
    if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
}

void UIScrollView::moveDrag(CGPoint translation) {
    if (!dragging_) return;
    const CGPoint minimum = minimumContentOffset();
    const CGPoint maximum = maximumContentOffset();
    CGPoint offset = contentOffset();
    // The offset runs against the finger: from 100, a finger 30 points to the right gives 70. An
    // axis that does not scroll keeps its offset.
    if (scrollsHorizontally())
        offset.x = rubberBand(dragStartOffset_.x - translation.x, minimum.x, maximum.x, bounces_);
    if (scrollsVertically())
        offset.y = rubberBand(dragStartOffset_.y - translation.y, minimum.y, maximum.y, bounces_);
    setContentOffset(offset);
}

// Works out the resting place for each scrolling axis by itself. Paging with a width of 375 at
// offset 450 is page 1.2: a speed of 100 rounds to page 1 (375), 400 goes up to page 2 (750), and
// -400 goes down to page 1.
CGPoint UIScrollView::restingTarget(CGPoint velocity) const {
    const CGPoint offset = contentOffset();
    const CGSize size = bounds().size;
    CGPoint target = offset;
    auto along = [&](double position, double speed, double page) {
        if (pagingEnabled_) {
            // Bounds without extent have no pages, and the division below needs one.
            if (page <= 0) return position;
            const double pages = position / page;
            double chosen = std::round(pages);
            if (speed > kPagingFlingVelocity) chosen = std::ceil(pages);
            if (speed < -kPagingFlingVelocity) chosen = std::floor(pages);
            return chosen * page;
        }
        // Kept under 1 so that 1 - rate is never zero. The speed is taken per millisecond: 1000
        // points per second at a rate of 0.998 run 1 * 0.998 / 0.002 = 499 points.
        const double rate = std::clamp(decelerationRate_, 0.0, 0.9999);
        return position + speed / 1000 * rate / (1 - rate);
    };
    if (scrollsHorizontally()) target.x = along(offset.x, velocity.x, size.width);
    if (scrollsVertically()) target.y = along(offset.y, velocity.y, size.height);
    return clampedContentOffset(target);
}

void UIScrollView::endDrag(CGPoint fingerVelocity) {
    if (!dragging_) return;
    auto self = weak_from_this().lock();
    tracking_ = false;
    // Turns the finger's velocity into the offset's, which has the opposite sign, and drops the
    // part along an axis that does not scroll.
    const CGPoint velocity{scrollsHorizontally() ? -fingerVelocity.x : 0,
                           scrollsVertically() ? -fingerVelocity.y : 0};
    CGPoint target = restingTarget(velocity);
    if (delegate_) delegate_->scrollViewWillEndDragging(*this, velocity, &target);
    // Whatever the delegate chose, the content never comes to rest outside itself.
    target = clampedContentOffset(target);
    // Already at rest: no timer is started and the drag is over at once. Otherwise dragging_ stays
    // set until the deceleration finishes.
    const bool willDecelerate = target != contentOffset();
    if (delegate_) delegate_->scrollViewDidEndDragging(*this, willDecelerate);
    if (!willDecelerate) {
        dragging_ = false;
        return;
    }
    decelerate(target);
}

void UIScrollView::decelerate(CGPoint target) {
    // Set before the delegate is called, so that a stopDeceleration from within that call shows in
    // the check after it.
    decelerating_ = true;
    const CGPoint from = contentOffset();
    const double distance = std::hypot(target.x - from.x, target.y - from.y);
    deceleration_.from = from;
    deceleration_.to = target;
    deceleration_.elapsed = 0;
    // Longer ways take longer: 500 points take 0.25 + 0.25 = 0.5 seconds, and from 1500 points on
    // it is the maximum of 1 second. A page takes the same time from any distance.
    deceleration_.duration =
        pagingEnabled_ ? kPagingDecelerationDuration
                       : std::clamp(0.25 + distance / 2000, 0.25, kMaximumDecelerationDuration);
    if (delegate_) delegate_->scrollViewWillBeginDecelerating(*this);
    if (!decelerating_) return; // the delegate stopped it
    std::weak_ptr<UIView> weak = weak_from_this();
    deceleration_.timer = RunLoop::main().scheduleTimer(
        durationFromSeconds(kDecelerationStep), true, [weak] {
            // The locked pointer also keeps the view alive while the step's delegate and observers
            // run.
            auto self = std::static_pointer_cast<UIScrollView>(weak.lock());
            if (!self || !self->decelerating_) return;
            Deceleration& d = self->deceleration_;
            // Time is counted in steps, not read from a clock, so a late timer makes the movement
            // longer but skips none of it.
            d.elapsed += kDecelerationStep;
            const double t = d.duration > 0 ? std::min(1.0, d.elapsed / d.duration) : 1.0;
            const double eased = easeOut(t);
            self->setContentOffset({d.from.x + (d.to.x - d.from.x) * eased,
                                    d.from.y + (d.to.y - d.from.y) * eased});
            if (t >= 1) self->finishDeceleration();
        });
}

// Leaves the offset where it is and dragging_ to the caller: beginDrag sets it, touchDown clears
// it.
void UIScrollView::stopDeceleration() {
    deceleration_.timer.cancel();
    decelerating_ = false;
}

void UIScrollView::finishDeceleration() {
    auto self = weak_from_this().lock();
    deceleration_.timer.cancel();
    // Lands exactly on the target, whatever the steps' rounding left. The flags are cleared
    // afterwards, so a last scroll notice still sees a deceleration, while the delegate call below
    // finds both over.
    setContentOffset(deceleration_.to);
    decelerating_ = false;
    dragging_ = false;
    if (delegate_) delegate_->scrollViewDidEndDecelerating(*this);
}

} // namespace vantle
