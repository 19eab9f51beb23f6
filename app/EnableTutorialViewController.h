#pragma once
// The screen that asks the user to switch to the keyboard: it raises the
// keyboard over a hidden field and closes itself a second after the
// keyboard reports that it runs.

#include <VNViewController.h>

#include <UIScrollView.h>

#include <memory>
#include <optional>
#include <string>

namespace vantle {

class EnableTutorialViewController : public VNViewController {
public:
    static constexpr double kCloseDelay = 1.0;

    ~EnableTutorialViewController() override;

    std::optional<std::string> analyticsName() const override { return "Enable Vantle Tutorial"; }

    void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) override;
    UIScrollView* scrollView() const { return scrollView_.lock().get(); }
    UIView* containerView() const { return containerView_.lock().get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void vantleDidBecomeActive(const Notification& notification);
    void dismissSelf();

private:
    std::weak_ptr<UIScrollView> scrollView_;
    std::weak_ptr<UIView> containerView_;
};

} // namespace vantle
