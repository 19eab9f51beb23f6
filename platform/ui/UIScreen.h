#pragma once
// The screen the program shows on: one point per pixel, of the size the
// program (the host that presents it) chose; a phone's 375 × 667 points
// until then. Wider than tall is landscape.

#include "UIDevice.h"

#include <VNGeometry.h>

namespace vantle {

enum class UIUserInterfaceSizeClass : int { Unspecified = 0, Compact = 1, Regular = 2 };

// What a controller knows of its surroundings.
struct UITraitCollection {
    UIUserInterfaceIdiom userInterfaceIdiom = UIUserInterfaceIdiom::Phone;
    double displayScale = 1;
    UIUserInterfaceSizeClass horizontalSizeClass = UIUserInterfaceSizeClass::Compact;
    UIUserInterfaceSizeClass verticalSizeClass = UIUserInterfaceSizeClass::Regular;
    friend bool operator==(const UITraitCollection&, const UITraitCollection&) = default;
};

class UIScreen {
public:
    static UIScreen& mainScreen();

    CGRect bounds() const { return bounds_; }
    // The host's choice; a size below one point is refused.
    void setBounds(CGRect bounds);
    double scale() const { return 1; }
    // The traits of a full-screen controller on this screen and device: a
    // pad is regular both ways, a phone is compact across and regular
    // down in portrait, compact down in landscape (the largest phones are
    // regular across there).
    UITraitCollection traitCollection() const;

private:
    UIScreen() = default;
    CGRect bounds_ = CGRectMake(0, 0, 375, 667);
};

} // namespace vantle
