#pragma once
// The installation tutorial: frames that show how to add the keyboard in
// the system settings (here: `vantle-keyboard --add`), played in a loop.
// It closes itself at the first activation of the app that finds the
// keyboard added.

#include "VNAnimatedImageView.h"

#include <VNViewController.h>

#include <UIScrollView.h>

#include <memory>
#include <optional>
#include <string>

namespace vantle {

class SettingsTutorialViewController : public VNViewController {
public:
    // The frames are the bundle's images "<prefix>1", "<prefix>2", … up to
    // the first that is missing.
    static constexpr const char* kFramePrefix = "Install Tutorial ";
    static constexpr double kFrameSeconds = 1.5;

    ~SettingsTutorialViewController() override;

    std::optional<std::string> analyticsName() const override { return "Installation Tutorial"; }

    void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) override;
    VNAnimatedImageView* imageView() const { return imageView_.lock().get(); }
    UIScrollView* scrollView() const { return scrollView_.lock().get(); }
    UIView* containerView() const { return containerView_.lock().get(); }
    UIView* shadowView() const { return shadowView_.lock().get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void viewIsActive();

private:
    std::weak_ptr<VNAnimatedImageView> imageView_;
    std::weak_ptr<UIScrollView> scrollView_;
    std::weak_ptr<UIView> containerView_;
    std::weak_ptr<UIView> shadowView_;
};

} // namespace vantle
