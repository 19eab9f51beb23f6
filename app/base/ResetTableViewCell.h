#pragma once
// A cell that lets the table's background show: clear once a storyboard
// made it.

#include <UITableView.h>

namespace vantle {

class ResetTableViewCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;
    void awakeFromNib() override;
};

} // namespace vantle
