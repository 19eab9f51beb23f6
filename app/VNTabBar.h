#pragma once
// The tab container's bar: a button per page over a toolbar background, a
// 4-point indicator under the selected button that can also follow the
// pages while they are dragged, and a 1-point separator along the bottom.
// A button acts as soon as the finger comes down on it.

#include "VNTabBarItem.h"

#include <CALayer.h>
#include <UIFont.h>
#include <UIScrollView.h>
#include <UITabBarItem.h>
#include <UIToolbar.h>
#include <UIView.h>

#include <memory>
#include <vector>

namespace vantle {

class VNTabBar;

class VNTabBarDelegate {
public:
    virtual ~VNTabBarDelegate() = default;
    // NO keeps the item from being selected.
    virtual bool shouldSelectItem(VNTabBar& tabBar, UITabBarItem& item) {
        (void)tabBar;
        (void)item;
        return true;
    }
    virtual void didSelectItem(VNTabBar& tabBar, UITabBarItem& item) {
        (void)tabBar;
        (void)item;
    }
};

class VNTabBar : public UIView {
public:
    static constexpr double kHeight = 44;
    static constexpr double kIndicatorHeight = 4;

    explicit VNTabBar(CGRect frame = {});

    // The pages' items; a missing one (null) gets no button.
    const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UITabBarItem>> items);
    std::shared_ptr<UITabBarItem> selectedItem() const { return selectedItem_.lock(); }
    void setSelectedItem(const std::shared_ptr<UITabBarItem>& item);
    // The indicator at a fraction (0…1) of the pages' width.
    void updateScrollPosition(double fraction);
    void changeTheme();

    // Not owned.
    VNTabBarDelegate* delegate() const { return delegate_; }
    void setDelegate(VNTabBarDelegate* delegate) { delegate_ = delegate; }

    const UIFont& tabBarButtonFont() const { return font_; }
    const std::vector<std::shared_ptr<VNTabBarItem>>& tabBarItems() const { return buttons_; }
    UIScrollView& containerView() const { return *container_; }
    UIToolbar& toolbar() const { return *toolbar_; }
    CALayer& indicator() const { return *indicator_; }
    CALayer& separator() const { return *separator_; }
    double buttonWidth() const { return buttonWidth_; }
    double buttonHeight() const { return buttonHeight_; }

    // The button of an item, through the buttons' own links.
    std::shared_ptr<VNTabBarItem> buttonForItem(const UITabBarItem* item) const;

    // The status bar's width by 44.
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;
    // A finger came down on a button.
    void touchesButton(VNTabBarItem& button);

private:
    void commonSetup();
    void layoutIndicatorUnder(const VNTabBarItem* button);
    void layoutSeparator();

    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::shared_ptr<CALayer> separator_;
    std::shared_ptr<CALayer> indicator_;
    double buttonWidth_ = 0;
    double buttonHeight_ = 0;
    VNTabBarDelegate* delegate_ = nullptr;
    std::weak_ptr<UITabBarItem> selectedItem_;
    UIFont font_ = UIFont::systemFontOfSize(17);
    std::vector<std::shared_ptr<VNTabBarItem>> buttons_;
    std::shared_ptr<UIScrollView> container_;
    std::shared_ptr<UIToolbar> toolbar_;
};

} // namespace vantle
