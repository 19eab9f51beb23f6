/*
 * Gives a controller a table as its view, taken from a storyboard scene or built in code, and
 * makes the controller its data source and delegate either way. Each appearance can clear the
 * selection first. The row count and cell methods here describe an empty table, so a subclass that
 * shows rows overrides them.
 */
#include "UITableViewController.h"

#include "UIStoryboard.h"

#include <Error.h>

namespace vantle {

UITableViewController::UITableViewController(UITableViewStyle style) : style_(style) {}

void UITableViewController::loadView() {
    if (storyboard() && storyboard()->loadViewOfController(*this)) {
        // A scene with another kind of view is refused here, because sharedTableView() casts
        // without checking.
        if (!std::dynamic_pointer_cast<UITableView>(view()))
            throw NamedException("NSInternalInconsistencyException",
                                 "-[UITableViewController loadView] loaded the \"" +
                                     storyboardIdentifier() + "\" scene but didn't get a UITableView.");
    } else {
        auto table = std::make_shared<UITableView>(UIScreen::mainScreen().bounds(), style_);
        table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        setView(table);
    }
    tableView().setDataSource(this);
    tableView().setDelegate(this);
}

std::shared_ptr<UITableView> UITableViewController::sharedTableView() {
    return std::static_pointer_cast<UITableView>(view());
}

UITableView& UITableViewController::tableView() {
    return *sharedTableView();
}

// Rows are deselected after the base class has run, and with the same animation flag as the
// appearance.
void UITableViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (!clearsSelection_) return;
    for (const NSIndexPath& indexPath : tableView().indexPathsForSelectedRows())
        tableView().deselectRowAtIndexPath(indexPath, animated);
}

int UITableViewController::numberOfRowsInSection(UITableView& tableView, int section) {
    (void)tableView;
    (void)section;
    return 0;
}

std::shared_ptr<UITableViewCell> UITableViewController::cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
    (void)tableView;
    (void)indexPath;
    return nullptr;
}

} // namespace vantle
