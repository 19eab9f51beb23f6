#pragma once
// A view that shows a part of larger content: the content offset is the
// bounds' origin, the content size how far it may go, the content inset
// room around it. It clips to its bounds.
//
// A finger dragged over it (its pan recognizer, which cancels the touches
// of the views below once the drag begins) moves the offset; a drag only
// begins along an axis the content can scroll. On release the scroll view
// picks where it will come to rest — the nearest page, or the next one in
// the direction of a fling, when paging; the flung distance otherwise —
// clamped to the content, lets the delegate change it, and decelerates
// there in steps on the run loop (so on a virtual clock tests advance time
// to see it arrive). It stays dragging until the deceleration is over.
//
// Code moves the offset itself with setContentOffset (animated as a
// recorded view animation when asked).

#include "UIEdgeInsets.h"
#include "UIView.h"

#include <RunLoop.h>

#include <functional>
#include <memory>
#include <vector>

namespace vantle {

class UIPanGestureRecognizer;
class UIScrollView;

// Velocities are points per second of the content offset (positive x: the
// offset grows, the finger moves left).
class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(UIScrollView& scrollView) { (void)scrollView; }
    // The target arrives clamped to the content; the delegate may move it.
    virtual void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                           CGPoint* targetContentOffset) {
        (void)scrollView;
        (void)velocity;
        (void)targetContentOffset;
    }
    virtual void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) {
        (void)scrollView;
        (void)willDecelerate;
    }
    virtual void scrollViewWillBeginDecelerating(UIScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(UIScrollView& scrollView) { (void)scrollView; }
    // After an animated setContentOffset or scrollRectToVisible.
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) { (void)scrollView; }
};

enum class UIScrollViewKeyboardDismissMode { None, OnDrag, Interactive };

inline constexpr double UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr double UIScrollViewDecelerationRateFast = 0.99;

class UIScrollView : public UIView {
public:
    // How long an animated change of the offset takes.
    static constexpr double kScrollAnimationDuration = 0.3;
    // How long settling onto a page takes, and the longest deceleration.
    static constexpr double kPagingDecelerationDuration = 0.3;
    static constexpr double kMaximumDecelerationDuration = 1.0;
    // Steps of a deceleration.
    static constexpr double kDecelerationStep = 1.0 / 60.0;
    // Below this speed (points per second) a released page drag settles on
    // the nearest page rather than the next one.
    static constexpr double kPagingFlingVelocity = 300;

    explicit UIScrollView(CGRect frame = {});
    ~UIScrollView() override;

    CGSize contentSize() const { return contentSize_; }
    void setContentSize(CGSize size) { contentSize_ = size; }
    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint offset);
    void setContentOffset(CGPoint offset, bool animated);
    // The least scrolling that shows the rectangle (content coordinates).
    void scrollRectToVisible(CGRect rect, bool animated);

    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(UIEdgeInsets insets) { contentInset_ = insets; }
    UIEdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(UIEdgeInsets insets) { indicatorInsets_ = insets; }

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on);
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }
    UIScrollViewKeyboardDismissMode keyboardDismissMode() const { return keyboardDismissMode_; }
    void setKeyboardDismissMode(UIScrollViewKeyboardDismissMode mode) { keyboardDismissMode_ = mode; }

    // Dragging from the drag's beginning to the end of its deceleration.
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isTracking() const { return tracking_; }
    UIPanGestureRecognizer& panGestureRecognizer() const { return *pan_; }

    // The offsets the content may rest at: from minus the leading insets to
    // the content's end plus the trailing insets less the bounds.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;
    CGPoint clampedContentOffset(CGPoint offset) const;

    // Not owned.
    UIScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UIScrollViewDelegate* delegate) { delegate_ = delegate; }

    // Observers of the content offset: called with the new offset at every
    // change, after the delegate. Removed by owner.
    using OffsetObserver = std::function<void(UIScrollView& scrollView, CGPoint newOffset)>;
    void addContentOffsetObserver(const void* owner, OffsetObserver observer);
    void removeContentOffsetObserver(const void* owner);

    void setBounds(CGRect bounds) override;

    // The drag, for the pan recognizer: a finger came down, the drag
    // began, moved (translation in this view's coordinates), ended.
    bool canScrollAlong(CGPoint translation) const;
    void touchDown();
    void touchUp();

private:
    void beginDrag();
    void moveDrag(CGPoint translation);
    void endDrag(CGPoint velocity);
    CGPoint restingTarget(CGPoint velocity) const;
    void decelerate(CGPoint target);
    void stopDeceleration();
    void finishDeceleration();
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;

    CGSize contentSize_{};
    UIEdgeInsets contentInset_{};
    UIEdgeInsets indicatorInsets_{};
    bool pagingEnabled_ = false;
    bool scrollEnabled_ = true;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    bool bounces_ = true;
    bool alwaysBounceHorizontal_ = false;
    bool alwaysBounceVertical_ = false;
    double decelerationRate_ = UIScrollViewDecelerationRateNormal;
    UIScrollViewKeyboardDismissMode keyboardDismissMode_ = UIScrollViewKeyboardDismissMode::None;
    UIScrollViewDelegate* delegate_ = nullptr;
    std::shared_ptr<UIPanGestureRecognizer> pan_;

    bool dragging_ = false;
    bool decelerating_ = false;
    bool tracking_ = false;
    CGPoint dragStartOffset_{};
    struct Deceleration {
        CGPoint from;
        CGPoint to;
        double duration = 0;
        double elapsed = 0;
        RunLoop::TaskHandle timer;
    };
    Deceleration deceleration_;

    struct Observer {
        const void* owner;
        OffsetObserver observer;
    };
    std::vector<Observer> observers_;
};

} // namespace vantle
