/*
 * Plain inset values and the arithmetic that applies them to a rectangle.
 */
#pragma once
// Distances inward from a rectangle's edges.

#include <VNGeometry.h>

namespace vantle {

struct UIEdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const UIEdgeInsets&, const UIEdgeInsets&) = default;
};

inline UIEdgeInsets UIEdgeInsetsMake(double top, double left, double bottom, double right) {
    return {top, left, bottom, right};
}

// The origin moves by left and top, while the size loses both sides: x 0, width 100 with left 10,
// right 20 gives x 10, width 70. Negative insets grow it.
inline CGRect UIEdgeInsetsInsetRect(CGRect rect, UIEdgeInsets insets) {
    return CGRectMake(rect.origin.x + insets.left, rect.origin.y + insets.top,
                      rect.size.width - insets.left - insets.right,
                      rect.size.height - insets.top - insets.bottom);
}

} // namespace vantle
