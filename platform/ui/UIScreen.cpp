/*
 * Keeps the bounds of the one shared screen and derives from them and the device's idiom the size
 * classes of a full-screen controller.
 */
#include "UIScreen.h"

namespace vantle {

UIScreen& UIScreen::mainScreen() {
    static UIScreen screen;
    return screen;
}

void UIScreen::setBounds(CGRect bounds) {
    // A refused size leaves the earlier bounds in place. The origin passed in is dropped, so the
    // bounds start at 0, 0.
    if (bounds.size.width < 1 || bounds.size.height < 1) return;
    bounds_ = CGRectMake(0, 0, bounds.size.width, bounds.size.height);
}

UITraitCollection UIScreen::traitCollection() const {
    UITraitCollection traits;
    traits.userInterfaceIdiom = UIDevice::currentDevice().userInterfaceIdiom();
    traits.displayScale = scale();
    const bool landscape = bounds_.size.width > bounds_.size.height;
    if (traits.userInterfaceIdiom == UIUserInterfaceIdiom::Pad) {
        traits.horizontalSizeClass = UIUserInterfaceSizeClass::Regular;
        traits.verticalSizeClass = UIUserInterfaceSizeClass::Regular;
    } else {
        // A phone of 736 × 414 is regular across, one of 667 × 375 is compact.
        traits.horizontalSizeClass = landscape && bounds_.size.width >= 736
                                         ? UIUserInterfaceSizeClass::Regular
                                         : UIUserInterfaceSizeClass::Compact;
        traits.verticalSizeClass =
            landscape ? UIUserInterfaceSizeClass::Compact : UIUserInterfaceSizeClass::Regular;
    }
    return traits;
}

} // namespace vantle
