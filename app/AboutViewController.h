#pragma once
// About Vantle: the name and tag line, the version, a short table of what
// the user can do (rate the app, subscribe to the news, read the privacy
// policy) and the maker's pages to follow. Pushed from the menu; the
// navigation bar shows while it is up and stays for the privacy policy it
// leads to.

#include <ThemeManager.h>
#include <VNViewController.h>

#include <UIButton.h>
#include <UILabel.h>
#include <UITableView.h>

#include <memory>
#include <optional>
#include <string>

namespace vantle {

class AboutViewController : public VNViewController,
                            public ThemeManagerUpdateDelegate,
                            public UITableViewDataSource,
                            public UITableViewDelegate {
public:
    static constexpr const char* kOptionCellIdentifier = "AboutOptionCellIdentifier";
    // Screens this tall or taller have room for two empty rows under the options.
    static constexpr double kTallScreen = 568;
    static constexpr int kActionRows = 3;

    // "v<short version>-<bundle version>".
    static std::string getVersion();

    std::optional<std::string> analyticsName() const override { return "About"; }

    std::shared_ptr<UILabel> mainTextLabel() const { return outlet<UILabel>("mainTextLabel"); }
    std::shared_ptr<UILabel> tagLineLabel() const { return outlet<UILabel>("tagLineLabel"); }
    std::shared_ptr<UITableView> optionsTableView() const { return outlet<UITableView>("optionsTableView"); }
    std::shared_ptr<UILabel> followLabel() const { return outlet<UILabel>("followLabel"); }
    std::shared_ptr<UILabel> versionLabel() const { return outlet<UILabel>("versionLabel"); }
    bool shouldKeepNavBar() const { return shouldKeepNavBar_; }

    // The other app's own link when something here serves it, else the web one.
    void openFanPage(const std::string& appLink, const std::string& withFallbackUrl);
    void twitterTouched();
    void facebookTouched();
    void googlePlusTouched();

    ~AboutViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView& tableView,
                                                        const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;

private:
    bool shouldKeepNavBar_ = false;
};

} // namespace vantle
