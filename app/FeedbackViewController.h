#pragma once
// A screen that tells the user how to reach the makers, with a button that
// closes it. The navigation bar shows while it is up.

#include <ThemeManager.h>
#include <VNViewController.h>

#include <optional>
#include <string>

namespace vantle {

class FeedbackViewController : public VNViewController, public ThemeManagerUpdateDelegate {
public:
    std::optional<std::string> analyticsName() const override { return "Feedback"; }

    void closeTouched();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;
};

} // namespace vantle
