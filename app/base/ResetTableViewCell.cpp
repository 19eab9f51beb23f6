/*
 * Clears the cell's background after the base class has finished its own waking.
 */
#include "ResetTableViewCell.h"

namespace vantle {

void ResetTableViewCell::awakeFromNib() {
    UITableViewCell::awakeFromNib();
    setBackgroundColor(UIColor::clearColor());
}

} // namespace vantle
