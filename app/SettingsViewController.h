#pragma once
// The settings page (the fourth tab): a static table of the keyboard's
// language (leading to the language screen) and six switches, each bound to
// one shared settings key by its cell's tag. While the keyboard lacks full
// access the full-access overlay covers the page.

#include <ThemeManager.h>
#include <VNTabBarViewControllerDelegate.h>
#include <VNTableViewController.h>

#include <NotificationCenter.h>
#include <UILabel.h>
#include <UISwitch.h>
#include <UITableView.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class SettingsViewController : public VNTableViewController,
                               public ThemeManagerUpdateDelegate,
                               public VNTabBarViewControllerDelegate {
public:
    static constexpr const char* kLanguagesSegue = "ShowLanguages";
    static constexpr const char* kDefaultLanguage = "en-US";
    static constexpr const char* kDefaultLanguageDisplay = "English (US)";
    static constexpr const char* kLanguageFooter = "Select and download additional languages.";

    // The settings key of a switch cell's tag; none for any other tag.
    static std::optional<std::string> keyForTag(int tag);

    SettingsViewController();
    ~SettingsViewController() override;

    std::optional<std::string> analyticsName() const override { return "Settings"; }

    void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) override;
    UITableView* settingsTable() const { return settingsTable_.get(); }
    UILabel* currentLanguageLabel() const { return currentLanguageLabel_.lock().get(); }
    UITableViewCell* autoCapitalizationTableCell() const { return cell(0); }
    UITableViewCell* autoCorrectionTableCell() const { return cell(1); }
    UITableViewCell* fastDeleteTableCell() const { return cell(2); }
    UITableViewCell* keyboardClicksTableCell() const { return cell(3); }
    UITableViewCell* swipeSoundsTableCell() const { return cell(4); }
    UITableViewCell* voiceFeedbackTableCell() const { return cell(5); }
    const std::vector<std::shared_ptr<UITableViewCell>>& tableCells() const { return tableCells_; }
    // The switch a cell carries as its accessory; null for none.
    static UISwitch* switchOf(const UITableViewCell* cell);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void didGainFocus(UIViewController& controller, bool focus) override;
    bool wantsOverlayView() const override { return true; }
    void setOverlayView(std::shared_ptr<UIView> view) override { adoptOverlayView(std::move(view)); }
    void makeOverlayViewVisible() override { coverWithOverlayView(); }
    void hideOverlayView() override { uncoverOverlayView(); }
    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;

    void setValues();
    bool currentSwitchSetting(const UITableViewCell& cell) const;
    void toggleSwitch(UISwitch& sender);
    void updateSwitches();
    void setSelectedLanguageLabelColor();
    // None or empty means "en-US".
    void setLanguage(const std::optional<std::string>& code);
    void settingsChanged(const Notification& notification);
    // An unwind segue's target; nothing to do.
    void unwindFromViewController(UIViewController& source) { (void)source; }

    // The static table.
    int numberOfSectionsInTableView(UITableView& tableView) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(UITableView& tableView, int section) override;
    std::optional<std::string> titleForFooterInSection(UITableView& tableView, int section) override;
    void willDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& indexPath) override;
    void willDisplayHeaderView(UITableView& tableView, UILabel& header, int section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    UITableViewCell* cell(int tag) const;
    const std::vector<std::shared_ptr<UITableViewCell>>& section(int index) const;

    std::shared_ptr<UITableView> settingsTable_;
    std::weak_ptr<UILabel> currentLanguageLabel_;
    std::shared_ptr<UITableViewCell> languageCell_;
    std::vector<std::weak_ptr<UITableViewCell>> switchCells_; // by tag
    std::vector<std::shared_ptr<UITableViewCell>> tableCells_;
    std::vector<std::vector<std::shared_ptr<UITableViewCell>>> sections_;
};

} // namespace vantle
