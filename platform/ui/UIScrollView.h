#pragma once
// A view that shows a part of larger content: the content offset is the
// bounds' origin, the content size how far it may go. It clips to its
// bounds. Dragging belongs to the app's screens; the keyboard moves the
// offset itself (animated inside a view animation block, or with
// setContentOffset(offset, true)).

#include "UIView.h"

namespace vantle {

class UIScrollView;

class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView& scrollView) { (void)scrollView; }
};

class UIScrollView : public UIView {
public:
    // How long an animated change of the offset takes.
    static constexpr double kScrollAnimationDuration = 0.3;

    explicit UIScrollView(CGRect frame = {});

    CGSize contentSize() const { return contentSize_; }
    void setContentSize(CGSize size) { contentSize_ = size; }
    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint offset);
    void setContentOffset(CGPoint offset, bool animated);
    // The least scrolling that shows the rectangle (content coordinates).
    void scrollRectToVisible(CGRect rect, bool animated);

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }

    // Not owned.
    UIScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UIScrollViewDelegate* delegate) { delegate_ = delegate; }

    void setBounds(CGRect bounds) override;

private:
    CGSize contentSize_{};
    bool pagingEnabled_ = false;
    bool scrollEnabled_ = true;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    bool bounces_ = true;
    UIScrollViewDelegate* delegate_ = nullptr;
};

} // namespace vantle
