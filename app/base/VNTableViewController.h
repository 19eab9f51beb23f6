#pragma once
// The base of the app's table screens: named for usage analytics as the
// plain screens are (VNViewController.h).

#include <UITableViewController.h>

#include <optional>
#include <string>

namespace vantle {

class VNTableViewController : public UITableViewController {
public:
    using UITableViewController::UITableViewController;

    virtual std::optional<std::string> analyticsName() const { return std::nullopt; }
    void viewDidAppear(bool animated) override;
};

} // namespace vantle
