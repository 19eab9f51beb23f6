/*
 * Reports a table screen's appearances for analytics and lays one adopted overlay over the table,
 * blocking the table's touches until it is uncovered.
 */
#include "VNTableViewController.h"

#include "VNViewController.h"

namespace vantle {

void VNTableViewController::viewDidAppear(bool animated) {
    UITableViewController::viewDidAppear(animated);
    VNTrackScreen(analyticsName());
}

void VNTableViewController::adoptOverlayView(std::shared_ptr<UIView> overlay) {
    if (!overlay) return;
    view()->addSubview(overlay);
    overlayView_ = std::move(overlay);
}

void VNTableViewController::coverWithOverlayView() {
    tableView().setUserInteractionEnabled(false);
    if (!overlayView_) return;
    // The overlay takes the view's current bounds at each call, so it needs no frame when it is
    // adopted.
    const CGSize size = view()->bounds().size;
    overlayView_->setFrame(CGRectMake(0, 0, size.width, size.height));
    overlayView_->setHidden(false);
    view()->bringSubviewToFront(overlayView_.get());
}

void VNTableViewController::uncoverOverlayView() {
    if (overlayView_) overlayView_->setHidden(true);
    tableView().setUserInteractionEnabled(true);
}

} // namespace vantle
