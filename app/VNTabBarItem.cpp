/*
 * A button that holds its page item weakly, turns orange while selected or highlighted, and sizes
 * itself from UIButton's own fit.
 */
#include "VNTabBarItem.h"

namespace vantle {

VNTabBarItem::VNTabBarItem(std::shared_ptr<UITabBarItem> item)
    : UIButton(CGRect{}, UIButtonType::Custom), item_(item) {
    setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    setTitleColor(UIColor::orangeColor(), UIControlStateSelected);
    setTitleColor(UIColor::orangeColor(), UIControlStateHighlighted);
    setBackgroundColor(UIColor::clearColor());
}

CGSize VNTabBarItem::sizeThatFits(CGSize size) const {
    const CGSize fits = UIButton::sizeThatFits(size);
    // A fit of 40 by 20 becomes 56 by 36.
    return CGSizeMake(fits.width + kPadding, fits.height + kPadding);
}

} // namespace vantle
