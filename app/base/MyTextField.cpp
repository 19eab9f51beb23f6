/*
 * Both the resting and the editing text areas use one inset, so text does not shift when editing
 * begins.
 */
#include "MyTextField.h"

#include <algorithm>

namespace vantle {

namespace {
CGRect inset(CGRect bounds) {
    // A width of 100 leaves 80, starting 10 further right; a width of 15 gives 0, not -5.
    return CGRectMake(bounds.origin.x + MyTextField::kHorizontalInset, bounds.origin.y,
                      std::max(0.0, bounds.size.width - 2 * MyTextField::kHorizontalInset),
                      bounds.size.height);
}
} // namespace

CGRect MyTextField::textRectForBounds(CGRect bounds) const {
    return inset(bounds);
}

CGRect MyTextField::editingRectForBounds(CGRect bounds) const {
    return inset(bounds);
}

} // namespace vantle
