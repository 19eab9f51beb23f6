#pragma once
// The language screen: a table of the installed languages in the user's
// order, the current one ticked (section 0), and of the languages that can
// be downloaded, by name (section 1). A tap on an installed row makes it
// the current language; a tap on an available row downloads it, the row
// showing a ring while it runs, and a new language joins the installed ones
// last. Installed rows with a newer pack in the store offer an update.
// While editing, installed rows can be reordered and deleted — never the
// current language, US English or the last one left. The screen writes
// the two settings the keyboard reads: the current language and the
// installed codes in row order.
//
// Each time its view loads, the screen makes a catalogue of its own
// (VantleCloudManager) and waits for its listing; downloads report to that
// screen only. Main thread only.

#include "LanguageEntry.h"
#include "LanguageTableViewCell.h"
#include "NavigationBarButton.h"
#include "VNDownloadOperationDelegate.h"
#include "VantleCloudManager.h"

#include <NotificationCenter.h>
#include <ThemeManager.h>
#include <VNTableViewController.h>
#include <Value.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantle {

inline constexpr const char* kLanguageViewControllerScene = "LanguageViewController";
inline constexpr const char* kShowLanguagesSegue = "ShowLanguages";
inline constexpr const char* kDownloadedLanguageEvent = "com.vantle.event.downloadedLanguage";

class LanguageViewController : public VNTableViewController,
                               public ThemeManagerUpdateDelegate,
                               public VNDownloadOperationDelegate,
                               public LanguageUpdateTableViewCellDelegate {
public:
    using LanguageList = std::vector<LanguageEntry>;

    LanguageViewController();
    ~LanguageViewController() override;

    std::optional<std::string> analyticsName() const override { return "Language"; }

    // The 37 languages that stand in for the catalogue's set until a
    // listing has been stored.
    static const LanguageSet& staticSupportedLanguages();
    // The catalogue's set when there is one, else the built-in one.
    static std::shared_ptr<const LanguageSet> supportedLanguages();
    // Display name, then code, case-insensitively.
    static bool languageSortingDescriptors(const LanguageEntry& a, const LanguageEntry& b);

    void setLanguage(const std::optional<std::string>& code);
    void settingsChanged(const Notification& notification);
    void saveSortOrder();
    void updateAvailableCache();
    bool isSelectedInInstalled() const;
    LanguageList convertToLanguageDictionaryArray(const std::vector<std::string>& codes) const;
    std::optional<LanguageEntry> getDownloadLanguage(const std::string& code) const;
    bool shouldStartDownloadForLanguagePack(const LanguageEntry& language) const;
    void startDownloadForLanguagePack(const LanguageEntry& language, const Value& context);
    void installLanguage(const LanguageEntry& language);
    bool isUpdatingLanguage(const LanguageEntry& language) const;
    void deleteLanguage(const LanguageEntry& language, UITableView& forTableView,
                        const NSIndexPath& forIndexPath);

    // The storyboard's actions.
    void editTapped(UIButton& sender);
    void backTapped();
    void modalCloseButtonTapped();

    // What the screen holds, as the tests and the app's scripts read it.
    const std::shared_ptr<const VNResourceDictionary>& cloudResourceDictionary() const {
        return cloudResourceDictionary_;
    }
    const std::shared_ptr<VantleCloudManager>& vantleCloudManager() const { return vantleCloudManager_; }
    bool isEditing() const { return isEditing_; }
    NavigationBarButton& rightBarButton() const { return *rightBarButton_; }
    const LanguageSet& installedLanguages() const { return installedLanguages_; }
    const LanguageSet& availableLanguages() const { return availableLanguages_; }
    const std::string& selectedLanguage() const { return selectedLanguage_; }
    const LanguageList& installed() const { return installed_; }
    const LanguageList& available() const { return available_; }
    const LanguageList& currentDownloads() const { return currentDownloads_; }
    const LanguageList& completedDownloads() const { return completedDownloads_; }
    const LanguageList& failedDownloads() const { return failedDownloads_; }
    const std::map<std::string, float>& downloadProgresses() const { return downloadProgresses_; }

    // The view's life.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;

    // The table.
    int numberOfSectionsInTableView(UITableView& tableView) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(UITableView& tableView, int section) override;
    void willDisplayHeaderView(UITableView& tableView, UILabel& header, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    bool canEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    bool canMoveRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<UITableViewCellEditingStyle> editingStyleForRowAtIndexPath(
        UITableView& tableView, const NSIndexPath& indexPath) override;
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle editingStyle,
                            const NSIndexPath& indexPath) override;
    std::optional<NSIndexPath> targetIndexPathForMoveFromRowAtIndexPath(
        UITableView& tableView, const NSIndexPath& sourceIndexPath,
        const NSIndexPath& proposedDestinationIndexPath) override;
    void moveRowAtIndexPath(UITableView& tableView, const NSIndexPath& sourceIndexPath,
                            const NSIndexPath& destinationIndexPath) override;

    // The downloads' reports (main thread).
    void setProgress(float progress, const std::string& forLanguagePack, const Value& context) override;
    void didFinishDownloadForLanguagePack(const std::string& languagePack, int withStatus,
                                          const Value& context) override;
    void languageUpdateTableViewCell(LanguageUpdateTableViewCell& cell,
                                     int userDidPressDownloadButtonAtIndex) override;

private:
    void applyTheme();
    // The code without a current language resolves as setLanguage says.
    std::string resolvedLanguage(const std::optional<std::string>& code) const;
    const LanguageList& rowsOfSection(int section) const;
    std::optional<LanguageEntry> entryAt(const NSIndexPath& indexPath) const;
    bool mayDelete(const LanguageEntry& language) const;
    void showDownloadError();

    std::shared_ptr<const VNResourceDictionary> cloudResourceDictionary_;
    bool isEditing_ = false;
    std::shared_ptr<VantleCloudManager> vantleCloudManager_;
    std::unique_ptr<NavigationBarButton> rightBarButton_;
    LanguageSet installedLanguages_;
    LanguageSet availableLanguages_;
    std::string selectedLanguage_;
    LanguageList installed_;
    LanguageList available_;
    LanguageList currentDownloads_;
    LanguageList completedDownloads_;
    LanguageList failedDownloads_;
    std::map<std::string, float> downloadProgresses_;
};

} // namespace vantle
