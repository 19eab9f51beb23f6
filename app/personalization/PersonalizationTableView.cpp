#include "PersonalizationTableView.h"

namespace vantle {

PersonalizationTableView::PersonalizationTableView(CGRect frame, UITableViewStyle style)
    : UITableView(frame, style) {}

void PersonalizationTableView::setTableHeaderView(std::shared_ptr<UIView> header) {
    if (header_ == header) return;
    if (header_) header_->removeFromSuperview();
    header_ = std::move(header);
    UIEdgeInsets inset = contentInset();
    inset.top = header_ ? header_->frame().size.height : 0;
    setContentInset(inset);
    if (header_) addSubview(header_);
    setContentOffset(CGPointMake(contentOffset().x, -inset.top));
    setNeedsLayout();
}

void PersonalizationTableView::setBackgroundView(std::shared_ptr<UIView> background) {
    if (background_ == background) return;
    if (background_) background_->removeFromSuperview();
    background_ = std::move(background);
    if (background_) insertSubview(background_, 0);
    setNeedsLayout();
}

void PersonalizationTableView::layoutSubviews() {
    UITableView::layoutSubviews();
    const CGRect b = bounds();
    if (header_) {
        const double height = header_->frame().size.height;
        header_->setFrame(CGRectMake(0, -height, b.size.width, height));
    }
    // The cells just placed go beneath everything else: the background
    // goes back beneath them, where the visible part of the table is.
    if (background_) {
        background_->setFrame(b);
        sendSubviewToBack(background_.get());
    }
}

} // namespace vantle
