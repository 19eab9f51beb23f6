#pragma once
// The personalization screen's table: rows under a header view that
// scrolls with them, over a background view that stays put behind
// everything. The header sits in the space the table's top inset makes
// above the first section, so the rows keep their own geometry.

#include <UITableView.h>

#include <memory>

namespace vantle {

class PersonalizationTableView : public UITableView {
public:
    explicit PersonalizationTableView(CGRect frame = {},
                                      UITableViewStyle style = UITableViewStyle::Plain);

    const std::shared_ptr<UIView>& tableHeaderView() const { return header_; }
    // Its height is the header's; the table scrolls to show it.
    void setTableHeaderView(std::shared_ptr<UIView> header);
    const std::shared_ptr<UIView>& backgroundView() const { return background_; }
    void setBackgroundView(std::shared_ptr<UIView> background);

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> header_;
    std::shared_ptr<UIView> background_;
};

} // namespace vantle
