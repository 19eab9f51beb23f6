#pragma once
// The screen from which the user links the social network, the mail
// account and the micro-blog, imports the words written there into the
// keyboard's word lists, and resets it all. A static table from the
// storyboard: section 0 holds the three source rows (image, title, a
// coloured button, a status line and a spinner), section 1 the reset row.
//
// Each source row is idle (its button), running ("Personalizing..."), done
// ("Updated on" the date of the last import, kept in the app's own
// defaults) or failed (in red). Only the mail row comes back to running
// when the screen reappears while its fetch still runs.
//
// The reset first discards every fetch under way, then empties the word
// lists, forgets the dates and the mail sign-in (revoked with the service
// in the background). What a fetch begun before a reset reports afterwards
// is ignored, so no date of an import the reset undid comes back.

#include "PersonalizationActivityIndicatorView.h"
#include "PersonalizationAlertController.h"
#include "PersonalizationManager.h"
#include "PersonalizationTableView.h"

#include <ThemeManager.h>
#include <VNTableViewController.h>

#include <OAuth2.h>

#include <UIButton.h>
#include <UIImageView.h>
#include <UILabel.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantle {

inline constexpr const char* kVNPersonalizationFacebookLastUpdatedAt =
    "kVNPersonalizationFacebookLastUpdatedAt";
inline constexpr const char* kVNPersonalizationTwitterLastUpdatedAt =
    "kVNPersonalizationTwitterLastUpdatedAt";
inline constexpr const char* kVNPersonalizationGoogleLastUpdatedAt =
    "kVNPersonalizationGoogleLastUpdatedAt";
// Where the mail sign-in is kept.
inline constexpr const char* kVNMailSignInKeychainItem = "com.morravine.Vantle.Google.Oauth2-new";

inline constexpr const char* kPersonalizingText = "Personalizing...";
inline constexpr const char* kUpdatedOnFormat = "Updated on ";
inline constexpr const char* kFailedPersonalizationText = "Failed to complete personalization.";
inline constexpr const char* kFailedToAuthorizeText = "Failed to Authorize account";

class PersonalizationTableViewController : public VNTableViewController,
                                           public ThemeManagerUpdateDelegate {
public:
    enum class Source { Facebook, Google, Twitter };

    PersonalizationTableViewController();
    ~PersonalizationTableViewController() override;

    std::optional<std::string> analyticsName() const override { return "Personalization"; }

    // The screen's parts (after its view loaded).
    struct Row {
        std::shared_ptr<UITableViewCell> cell;
        std::shared_ptr<UIButton> button;
        std::shared_ptr<UIImageView> image;
        std::shared_ptr<UILabel> titleLabel;
        std::shared_ptr<UILabel> statusLabel;
        std::shared_ptr<PersonalizationActivityIndicatorView> activityIndicator;
    };
    const Row& row(Source source) const;
    const std::shared_ptr<UIImageView>& topImagery() const { return topImagery_; }
    const std::shared_ptr<UIView>& tableHeaderView() const { return tableHeaderView_; }
    PersonalizationTableView* personalizationTableView();
    // A reset is cancelling the mail fetch.
    bool isGoogleResetting() const { return isGoogleResetting_; }

    // The buttons' actions.
    void facebookTouched();
    void googleTouched();
    void twitterTouched();
    void startFacebookPersonalization();
    void startGoogleAccountPersonalization();
    void startTwitterPersonalization();

    void handleResetPersonalizationData();
    // What the confirmation's "Yes" does.
    void resetPersonalizationData();
    void updateVisuals();
    void clearLastUpdatedData();
    void cancelPersonalizationOperations();
    static std::string formatLastUpdatedDate(const Date& date);
    // The stored date of a source's last import.
    static std::optional<Date> lastUpdatedDate(Source source);

    // --- The controller ---------------------------------------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;

    // --- The table --------------------------------------------------------------
    int numberOfSectionsInTableView(UITableView& tableView) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(UITableView& tableView,
                                                  const NSIndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(UITableView& tableView, int section) override;
    std::optional<double> heightForFooterInSection(UITableView& tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    Row& rowOf(Source source);
    static const char* lastUpdatedKey(Source source);
    void applyNavigationBarTheme();
    void showRunningState(Source source);
    void startSocialPersonalization(Source source, std::shared_ptr<SocialDataSource> dataSource);
    void startMailFetch(const net::OAuth2Authorization& authorization);
    PersonalizationManager::Completion completionFor(Source source);
    void showAlert(const std::string& message);
    void forgetMailSignIn();

    PersonalizationManager& manager_;
    std::shared_ptr<UIImageView> topImagery_;
    std::shared_ptr<UIView> tableHeaderView_;
    Row facebook_, google_, twitter_;
    std::shared_ptr<UITableViewCell> resetCell_;
    std::shared_ptr<UIView> backgroundView_;
    bool isGoogleResetting_ = false;
    // A tapped row waiting for its account's answer or its sign-in: another
    // tap must not start a second fetch of the same source.
    bool facebookPending_ = false, googlePending_ = false, twitterPending_ = false;
    // Counts the resets: what a fetch begun before the latest one reports is stale.
    std::uint64_t resets_ = 0;
};

} // namespace vantle
