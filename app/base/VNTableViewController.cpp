#include "VNTableViewController.h"

#include "VNViewController.h"

namespace vantle {

void VNTableViewController::viewDidAppear(bool animated) {
    UITableViewController::viewDidAppear(animated);
    VNTrackScreen(analyticsName());
}

} // namespace vantle
