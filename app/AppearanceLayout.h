#pragma once
// The appearance page's measures, by the device's idiom: a phone's unless
// the device says it is something else.

#include <UIDevice.h>

namespace vantle {

struct AppearanceLayout {
    double swatchRowHeight;
    double sectionHeight; // per section, for the swatch table's height
    double swatchSize;
    double swatchSpacing; // between swatches, and between lines
    double keyboardBaseHeight;
    double ringInset;

    static AppearanceLayout phone() { return {51, 57, 47, 1, 24, 3}; }
    static AppearanceLayout pad() { return {74, 80, 70, 4, 33, 0}; }
    static AppearanceLayout current() {
        const UIUserInterfaceIdiom idiom = UIDevice::currentDevice().userInterfaceIdiom();
        return idiom == UIUserInterfaceIdiom::Phone || idiom == UIUserInterfaceIdiom::Unspecified
                   ? phone()
                   : pad();
    }
};

} // namespace vantle
