#pragma once
// The menu, the first tab page: the tutorial and cheat sheet, the screens
// that shape the keyboard's words, and feedback, about and sharing. Each
// row shows the theme's chevron; the feedback and share rows act in code,
// the others follow their storyboard segues.

#include <ThemeManager.h>
#include <VNTabBarViewControllerDelegate.h>
#include <VNTableViewController.h>

#include <UIActivityViewController.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class MenuViewController : public VNTableViewController,
                           public ThemeManagerUpdateDelegate,
                           public VNTabBarViewControllerDelegate {
public:
    static constexpr const char* kShareMessage = "Your phone's next keyboard - ";

    // A row: its text and, for a row the storyboard wires, its segue.
    struct Row {
        const char* title;
        const char* segue;
    };
    static const std::vector<std::vector<Row>>& rows();
    static const std::vector<std::string>& sectionTitles();

    // Builds the page's tab item, as the storyboard makes the page.
    MenuViewController();

    std::optional<std::string> analyticsName() const override { return "About"; }

    // The rows' cells, section by section.
    const std::vector<std::shared_ptr<UITableViewCell>>& menuCells() const { return menuCells_; }
    std::shared_ptr<UITableViewCell> shareCell() const { return shareCell_.lock(); }
    std::shared_ptr<UITableViewCell> cellAt(int section, int row) const;

    void presentShareDialog();
    // The feedback row: the service's form in the theme's colours.
    void presentFeedback();

    void viewDidLoad() override;
    void prepareForSegue(UIStoryboardSegue& segue, const void* sender) override;

    int numberOfSectionsInTableView(UITableView& tableView) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(UITableView& tableView, int section) override;
    void willDisplayHeaderView(UITableView& tableView, UILabel& header, int section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;

private:
    std::vector<std::shared_ptr<UITableViewCell>> menuCells_;
    std::weak_ptr<UITableViewCell> shareCell_;
};

} // namespace vantle
