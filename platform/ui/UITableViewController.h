#pragma once
// A controller whose view is a table it is the data source and delegate of.
// A storyboard scene may describe the table (its view must then be a
// UITableView); otherwise the controller makes one of the screen's size.

#include "UITableView.h"
#include "UIViewController.h"

#include <memory>

namespace vantle {

class UITableViewController : public UIViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate {
public:
    explicit UITableViewController(UITableViewStyle style = UITableViewStyle::Plain);

    // Loads the view first.
    UITableView& tableView();
    std::shared_ptr<UITableView> sharedTableView();
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;

private:
    UITableViewStyle style_;
    bool clearsSelection_ = true;
};

} // namespace vantle
