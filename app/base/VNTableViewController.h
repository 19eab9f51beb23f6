#pragma once
// The base of the app's table screens: named for usage analytics as the
// plain screens are (VNViewController.h).

#include <UITableViewController.h>

#include <memory>
#include <optional>
#include <string>

namespace vantle {

class VNTableViewController : public UITableViewController {
public:
    using UITableViewController::UITableViewController;

    virtual std::optional<std::string> analyticsName() const { return std::nullopt; }
    void viewDidAppear(bool animated) override;

    // The full-access overlay the tab container hands the pages that want
    // one; null until then.
    const std::shared_ptr<UIView>& overlayView() const { return overlayView_; }

protected:
    // Keeps the overlay as a hidden-or-shown subview of the page's view.
    void adoptOverlayView(std::shared_ptr<UIView> overlay);
    // The overlay covers the whole view, above everything; the table under it
    // takes no touches.
    void coverWithOverlayView();
    void uncoverOverlayView();

private:
    std::shared_ptr<UIView> overlayView_;
};

} // namespace vantle
