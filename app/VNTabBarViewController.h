#pragma once
// The app's root screen: four pages side by side in a paging scroll view
// (menu, appearance, badges, settings) under the tab bar, kept in step with
// the scrolling. It tells each page when it gains or loses focus, hands
// the pages that take one a full-access overlay, follows the theme, and at
// every activation decides whether a set-up tutorial is due or the user is
// to be taken to the appearance page (once per process).

#include "VNTabBar.h"

#include <ThemeManager.h>
#include <TutorialViewControllerDelegate.h>
#include <VNTabBarViewControllerDelegate.h>

#include <NotificationCenter.h>
#include <UIScrollView.h>
#include <UIViewController.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantle {

class VNTabBarViewController : public UIViewController,
                               public ThemeManagerUpdateDelegate,
                               public UIScrollViewDelegate,
                               public VNTabBarDelegate,
                               public TutorialViewControllerDelegate {
public:
    // The pages' scenes, in tab order.
    static const std::vector<std::string>& pageIdentifiers();
    static constexpr double kThemeAnimationDuration = 0.4;

    VNTabBarViewController() = default;
    ~VNTabBarViewController() override;

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return pages_; }
    // Only a list that differs replaces the pages.
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers);
    std::shared_ptr<UIViewController> menuViewController() const { return menu_.lock(); }
    std::shared_ptr<UIViewController> appearanceViewController() const { return appearance_.lock(); }
    std::shared_ptr<UIViewController> badgesViewController() const { return badges_.lock(); }
    // Never set.
    std::shared_ptr<UIViewController> cloudViewController() const { return nullptr; }
    std::shared_ptr<UIViewController> settingsViewController() const { return settings_.lock(); }

    std::size_t selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(std::size_t index) { selectedIndex_ = index; }
    UIViewController* selectedViewController() const;
    // A page not in the list changes nothing.
    void setSelectedViewController(const UIViewController* page);

    std::shared_ptr<VNTabBar> tabBar() const { return tabBar_.lock(); }
    std::shared_ptr<UIScrollView> containerView() const { return containerView_.lock(); }
    std::shared_ptr<UIView> notificationView() const { return notificationView_.lock(); }
    void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) override;

    void changeToAppearanceTab();
    void didFinishTutorialViewController(UIViewController& tutorial) override;
    std::shared_ptr<UIView> makeEnableFullAccessTutorialOverlayView();
    // What makes the overlay (a plain full-screen view unless the full-access
    // overlay's screen installs its own); empty brings the plain one back.
    static void setOverlayViewFactory(std::function<std::shared_ptr<UIView>(CGRect frame)> factory);

    void notifySubControllersOfFocus();
    void setSelectedPage(int index);
    void layoutTabBar();
    void layoutViewControllers();
    void layoutSubViewControllerToSelectedViewController();
    void displayTutorialViewsIfNeeded();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(CGSize size,
                                  UIViewControllerTransitionCoordinator& coordinator) override;

    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;

    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                   CGPoint* targetContentOffset) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    bool shouldSelectItem(VNTabBar& tabBar, UITabBarItem& item) override;
    void didSelectItem(VNTabBar& tabBar, UITabBarItem& item) override;

    bool dragEnded() const { return dragEnded_; }
    bool hasForceShownAppearanceView() const { return hasForceShownAppearanceView_; }

private:
    void _changeToAppearanceTab();
    void applyStatusBarStyle();
    void observeOffset(UIViewController& page);
    // The page whose width-wide slot holds an offset, within the pages; none
    // when the width or the content is empty.
    std::optional<int> pageAt(double x, double width, double contentWidth) const;

    std::vector<std::shared_ptr<UIViewController>> pages_;
    std::weak_ptr<UIViewController> menu_, appearance_, badges_, settings_;
    std::size_t selectedIndex_ = 0;
    std::weak_ptr<VNTabBar> tabBar_;
    std::weak_ptr<UIScrollView> containerView_;
    std::weak_ptr<UIView> enableFullAccessOverlayView_, enableFullAccessOverlayButtonView_,
        enableFullAccessOverlayBackground_, notificationView_;
    std::weak_ptr<UILabel> notificationLabel_;
    bool dragEnded_ = false;
    bool hasForceShownAppearanceView_ = false;
    int currentPage_ = 0;
};

} // namespace vantle
