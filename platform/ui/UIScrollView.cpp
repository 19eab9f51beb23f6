#include "UIScrollView.h"

#include <algorithm>

namespace vantle {

UIScrollView::UIScrollView(CGRect frame) : UIView(frame) {
    setClipsToBounds(true);
}

void UIScrollView::setBounds(CGRect bounds) {
    const CGPoint before = contentOffset();
    UIView::setBounds(bounds);
    if (delegate_ && contentOffset() != before) delegate_->scrollViewDidScroll(*this);
}

void UIScrollView::setContentOffset(CGPoint offset) {
    CGRect b = bounds();
    b.origin = offset;
    setBounds(b);
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    UIView::animateWithDuration(kScrollAnimationDuration, 0, UIViewAnimationOptionCurveEaseInOut,
                                [&] { setContentOffset(offset); });
}

void UIScrollView::scrollRectToVisible(CGRect rect, bool animated) {
    const CGRect b = bounds();
    CGPoint offset = b.origin;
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
    setContentOffset(offset, animated);
}

} // namespace vantle
