#pragma once
// One button of the tab bar. It keeps the page item it stands for, so
// that the bar finds a button's item (and an item's button) through that
// link rather than by position.

#include <UIButton.h>
#include <UITabBarItem.h>

#include <memory>

namespace vantle {

class VNTabBarItem : public UIButton {
public:
    // How much a button's fitting size exceeds its content.
    static constexpr double kPadding = 16;

    explicit VNTabBarItem(std::shared_ptr<UITabBarItem> item = nullptr);

    std::shared_ptr<UITabBarItem> item() const { return item_.lock(); }
    CGSize sizeThatFits(CGSize size) const override;

private:
    std::weak_ptr<UITabBarItem> item_;
};

} // namespace vantle
