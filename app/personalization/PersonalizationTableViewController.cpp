#include "PersonalizationTableViewController.h"

#include "MailSignInViewController.h"
#include "PersonalizationErrors.h"

#include <CAGradientLayerVantle.h>
#include <PushedScreenTheme.h>
#include <UIColorVantle.h>

#include <VNDictionaryManager.h>

#include <BackgroundTasks.h>
#include <Clock.h>
#include <DispatchGroup.h>
#include <Log.h>
#include <RunLoop.h>
#include <UserDefaults.h>

#include <UIApplication.h>
#include <UIDevice.h>
#include <UINavigationController.h>
#include <UIScreen.h>

#include <algorithm>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace vantle {

namespace {

constexpr const char* kLogCategory = "personalization.screen";

constexpr double kSmallScreenHeight = 568;
constexpr double kRowHeight = 64;
constexpr double kResetSectionHeaderHeight = 20;

struct SourceTexts {
    const char* error;
    const char* denial;
    const char* missingAccount;
};
constexpr SourceTexts kTwitterTexts{"Plesae configure Twitter in Settings app ",
                                    "Please allow Vantle access to your Twitter account in Settings app",
                                    "Please configure your Twitter Account in the Settings app."};
constexpr SourceTexts kFacebookTexts{"Please configure Facebook in the Settings app",
                                     "Please allow Vantle to access your Facebook account",
                                     "Please configure your Facebook Account in the Settings app"};

UIColor statusGrey() {
    return UIColor::colorWithRed(97.0 / 255, 97.0 / 255, 99.0 / 255, 1);
}

Date now() {
    return Date{std::chrono::duration<double>(Clock::current()->wallNow().time_since_epoch()).count()};
}

// The outlet of that name, or a stand-in of the right kind (logged) when
// the scene lacks it, so that a scene out of step never takes the screen down.
template <class T>
std::shared_ptr<T> outletOrStandIn(const UIViewController& controller, const std::string& name) {
    if (auto view = controller.outlet<T>(name)) return view;
    log(LogLevel::Warning, kLogCategory, "The scene has no outlet " + name);
    return std::make_shared<T>();
}

} // namespace

PersonalizationTableViewController::PersonalizationTableViewController()
    : manager_(PersonalizationManager::sharedManager()) {}

PersonalizationTableViewController::~PersonalizationTableViewController() {
    ThemeManager::sharedManager().unsubscribe(this);
}

const PersonalizationTableViewController::Row&
PersonalizationTableViewController::row(Source source) const {
    switch (source) {
    case Source::Facebook: return facebook_;
    case Source::Google: return google_;
    case Source::Twitter: return twitter_;
    }
    return facebook_;
}

PersonalizationTableViewController::Row& PersonalizationTableViewController::rowOf(Source source) {
    return const_cast<Row&>(row(source));
}

PersonalizationTableView* PersonalizationTableViewController::personalizationTableView() {
    return dynamic_cast<PersonalizationTableView*>(&tableView());
}

const char* PersonalizationTableViewController::lastUpdatedKey(Source source) {
    switch (source) {
    case Source::Facebook: return kVNPersonalizationFacebookLastUpdatedAt;
    case Source::Google: return kVNPersonalizationGoogleLastUpdatedAt;
    case Source::Twitter: return kVNPersonalizationTwitterLastUpdatedAt;
    }
    return kVNPersonalizationFacebookLastUpdatedAt;
}

std::optional<Date> PersonalizationTableViewController::lastUpdatedDate(Source source) {
    std::optional<Value> stored = UserDefaults::standard().objectForKey(lastUpdatedKey(source));
    if (!stored || !stored->date()) return std::nullopt;
    return *stored->date();
}

// --- Appearance ----------------------------------------------------------------------

void PersonalizationTableViewController::viewDidLoad() {
    VNTableViewController::viewDidLoad();
    ThemeManager::sharedManager().subscribe(this);
    UITableView& table = tableView();
    table.setBackgroundColor(UIColorVantle::vantleGray());

    const bool small = UIScreen::mainScreen().bounds().size.height < kSmallScreenHeight;
    tableHeaderView_ = outletOrStandIn<UIView>(*this, "tableHeaderView");
    topImagery_ = outletOrStandIn<UIImageView>(*this, "topImagery");
    CGRect header = tableHeaderView_->frame();
    header.size.height = small ? 350 : 430;
    tableHeaderView_->setFrame(header);
    const CGPoint imageryCentre = topImagery_->center();
    topImagery_->setFrame(small ? CGRectMake(0, 0, 127, 114) : CGRectMake(0, 0, 196, 176));
    topImagery_->setCenter(imageryCentre);
    if (PersonalizationTableView* personalizationTable = personalizationTableView())
        personalizationTable->setTableHeaderView(tableHeaderView_);

    struct Wiring {
        Source source;
        const char* name;
        const char* colour;
        void (PersonalizationTableViewController::*action)();
    };
    for (const Wiring& w : {Wiring{Source::Facebook, "facebook", "#48629b",
                                   &PersonalizationTableViewController::facebookTouched},
                            Wiring{Source::Google, "google", "#dc4b38",
                                   &PersonalizationTableViewController::googleTouched},
                            Wiring{Source::Twitter, "twitter", "#23b0e6",
                                   &PersonalizationTableViewController::twitterTouched}}) {
        const std::string name = w.name;
        Row& r = rowOf(w.source);
        r.cell = outletOrStandIn<UITableViewCell>(*this, name + "Cell");
        r.button = outletOrStandIn<UIButton>(*this, name + "Button");
        r.image = outletOrStandIn<UIImageView>(*this, name + "Image");
        r.titleLabel = outletOrStandIn<UILabel>(*this, name + "TitleLabel");
        r.statusLabel = outletOrStandIn<UILabel>(*this, name + "StatusLabel");
        r.activityIndicator =
            outletOrStandIn<PersonalizationActivityIndicatorView>(*this, name + "ActivityIndicatorView");
        // The cells are the table's to place, as the rows come into view.
        r.cell->removeFromSuperview();
        r.button->setBackgroundColor(UIColorVantle::colorWithHexString(w.colour));
        r.button->layer().setCornerRadius(4);
        r.titleLabel->setTextColor(UIColorVantle::vantleDarkGray());
        r.statusLabel->setTextColor(statusGrey());
        r.statusLabel->setHidden(true);
        r.activityIndicator->stopAnimating();
        r.button->addTarget(this, [this, action = w.action](UIControl&, const UIEvent*) {
            (this->*action)();
        }, UIControlEventTouchUpInside);
    }
    resetCell_ = outletOrStandIn<UITableViewCell>(*this, "resetCell");
    resetCell_->removeFromSuperview();

    if (PersonalizationTableView* personalizationTable = personalizationTableView()) {
        backgroundView_ = std::make_shared<UIView>(table.bounds());
        backgroundView_->setUserInteractionEnabled(false);
        auto gradient = CAGradientLayerVantle::verticalGradientLayerWithTop(
            *UIColorVantle::colorWithHexString("#80c8b9"), *UIColorVantle::colorWithHexString("a0c1e5"));
        gradient->setFrame(CGRectMake(0, 0, table.bounds().size.width, table.bounds().size.height));
        backgroundView_->layer().insertSublayer(gradient, 1);
        personalizationTable->setBackgroundView(backgroundView_);
    }
    table.reloadData();
}

void PersonalizationTableViewController::viewWillAppear(bool animated) {
    setTitle("Personalization");
    VNTableViewController::viewWillAppear(animated);
    if (UINavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, animated);
        navigation->navigationBar().setTitle(title());
    }
    applyNavigationBarTheme();
    updateVisuals();
}

void PersonalizationTableViewController::viewWillDisappear(bool animated) {
    VNTableViewController::viewWillDisappear(animated);
    setTitle("");
    // The screen coming into view was told first and set the bar as it
    // wants it (the sign-in shows it); only the stack's root, which leaves
    // the bar alone, gets it hidden again.
    if (UINavigationController* navigation = navigationController();
        navigation && !navigation->viewControllers().empty() &&
        navigation->topViewController() == navigation->viewControllers().front().get())
        navigation->setNavigationBarHidden(true, animated);
}

void PersonalizationTableViewController::viewDidLayoutSubviews() {
    VNTableViewController::viewDidLayoutSubviews();
    if (!backgroundView_) return;
    const CGRect bounds = tableView().bounds();
    const auto& sublayers = backgroundView_->layer().sublayers();
    if (!sublayers.empty())
        sublayers.back()->setFrame(CGRectMake(0, 0, bounds.size.width, bounds.size.height));
}

void PersonalizationTableViewController::didUpdateToTheme(ThemeManager&, const std::string&) {
    applyNavigationBarTheme();
}

void PersonalizationTableViewController::applyNavigationBarTheme() {
    setupViewControllerForCurrentTheme(*this);
}

std::string PersonalizationTableViewController::formatLastUpdatedDate(const Date& date) {
    // The locale's own short date ("%x") and its clock: hours and minutes,
    // with the day half where the locale's time of day names one.
    const std::time_t seconds = static_cast<std::time_t>(date.secondsSince1970);
    std::tm local{};
    localtime_r(&seconds, &local);
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (!locale) locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    const std::string timeFormat = nl_langinfo_l(T_FMT, locale);
    const bool twelveHour = timeFormat.find("%r") != std::string::npos ||
                            timeFormat.find("%p") != std::string::npos ||
                            timeFormat.find("%I") != std::string::npos;
    char day[64] = {}, time[64] = {};
    strftime_l(day, sizeof day, "%x", &local, locale);
    strftime_l(time, sizeof time, twelveHour ? "%l:%M %p" : "%H:%M", &local, locale);
    freelocale(locale);
    std::string clock = time;
    clock.erase(0, clock.find_first_not_of(' '));
    return std::string(day) + ", " + clock;
}

// --- Row state ---------------------------------------------------------------------------

void PersonalizationTableViewController::updateVisuals() {
    if (!isViewLoaded()) return;
    for (Source source : {Source::Facebook, Source::Twitter, Source::Google}) {
        Row& r = rowOf(source);
        if (std::optional<Date> date = lastUpdatedDate(source)) {
            r.button->setHidden(true);
            r.statusLabel->setText(kUpdatedOnFormat + formatLastUpdatedDate(*date));
            r.statusLabel->setTextColor(statusGrey());
            r.statusLabel->setHidden(false);
            continue;
        }
        if (source == Source::Google) {
            if (manager_.gmailDataSource()->isRunningPersonalization() && !isGoogleResetting_) {
                showRunningState(source);
                continue;
            }
            isGoogleResetting_ = false;
        }
        r.button->setHidden(false);
        r.statusLabel->setHidden(true);
    }
}

void PersonalizationTableViewController::showRunningState(Source source) {
    Row& r = rowOf(source);
    r.activityIndicator->startAnimating();
    r.statusLabel->setText(kPersonalizingText);
    r.statusLabel->setTextColor(statusGrey());
    r.statusLabel->setHidden(false);
    r.button->setHidden(true);
}

void PersonalizationTableViewController::clearLastUpdatedData() {
    UserDefaults& defaults = UserDefaults::standard();
    for (Source source : {Source::Facebook, Source::Twitter, Source::Google})
        if (MaybeError error = defaults.removeObject(lastUpdatedKey(source)))
            log(LogLevel::Error, kLogCategory, "The date of the last import stays: " + error->description);
    defaults.synchronize();
}

void PersonalizationTableViewController::showAlert(const std::string& message) {
    auto alert = std::make_shared<PersonalizationAlertController>(std::nullopt, message,
                                                                  PersonalizationAlertStyle::Alert);
    alert->addAction({"OK", PersonalizationAlertActionStyle::Cancel, nullptr});
    presentViewController(alert, true);
}

// --- Starting an import ------------------------------------------------------------------

void PersonalizationTableViewController::facebookTouched() {
    startFacebookPersonalization();
}
void PersonalizationTableViewController::googleTouched() {
    startGoogleAccountPersonalization();
}
void PersonalizationTableViewController::twitterTouched() {
    startTwitterPersonalization();
}

void PersonalizationTableViewController::startFacebookPersonalization() {
    startSocialPersonalization(Source::Facebook, manager_.facebookDataSource());
}

void PersonalizationTableViewController::startTwitterPersonalization() {
    startSocialPersonalization(Source::Twitter, manager_.twitterDataSource());
}

void PersonalizationTableViewController::startSocialPersonalization(
    Source source, std::shared_ptr<SocialDataSource> dataSource) {
    bool& pending = source == Source::Facebook ? facebookPending_ : twitterPending_;
    if (pending) return;
    pending = true;
    const SourceTexts& texts = source == Source::Facebook ? kFacebookTexts : kTwitterTexts;
    auto self = std::static_pointer_cast<PersonalizationTableViewController>(shared_from_this());
    const std::uint64_t resets = resets_;
    // The answer comes on the account store's thread and is handled on the
    // main one; nothing there waits for the handling.
    dataSource->requestAccessToAccountsWithCompletion(
        [self, source, dataSource, texts, resets](bool granted, const MaybeError& error) {
            RunLoop::main().post([self, source, dataSource, texts, resets, granted, error] {
                (source == Source::Facebook ? self->facebookPending_ : self->twitterPending_) = false;
                if (resets != self->resets_) return;
                if (error) return self->showAlert(texts.error);
                if (!granted) return self->showAlert(texts.denial);
                if (!dataSource->account()) return self->showAlert(texts.missingAccount);
                self->showRunningState(source);
                self->manager_.performFetchForDataSource(dataSource, self->completionFor(source));
            });
        });
}

void PersonalizationTableViewController::startGoogleAccountPersonalization() {
    if (googlePending_) return;
    const net::OAuth2Configuration configuration = manager_.settings().gmailSignIn();
    Error readError;
    std::optional<net::OAuth2Authorization> stored =
        OAuth2SignInViewController::authorizationFromKeychainForName(kVNMailSignInKeychainItem,
                                                                     &readError);
    if (!stored && !readError.domain.empty())
        log(LogLevel::Warning, kLogCategory, "The stored mail sign-in is unreadable: " + readError.description);
    auto self = std::static_pointer_cast<PersonalizationTableViewController>(shared_from_this());
    const std::uint64_t resets = resets_;
    googlePending_ = true;
    if (stored && !stored->refreshToken.empty()) {
        // The renewal talks to the service: off the main thread.
        globalQueue().addOperation([self, configuration, authorization = *stored, resets] {
            const net::OAuth2Client client(configuration);
            net::NetResult<net::OAuth2Authorization> renewed = client.refresh(authorization);
            RunLoop::main().post([self, renewed, resets] {
                self->googlePending_ = false;
                // A reset came meanwhile: the sign-in is forgotten, and stays so.
                if (resets != self->resets_) return;
                MaybeError error = renewed.error;
                if (!error)
                    error = net::OAuth2TokenStore(net::Keychain::shared(), kVNMailSignInKeychainItem)
                                .save(*renewed.value);
                if (error) {
                    log(LogLevel::Error, kLogCategory, "Error authorizing: " + describeForLog(*error));
                    return self->showAlert(kFailedToAuthorizeText);
                }
                self->startMailFetch(*renewed.value);
            });
        });
        return;
    }
    auto signIn = std::make_shared<MailSignInViewController>(
        configuration, kVNMailSignInKeychainItem,
        [self, resets](OAuth2SignInViewController&,
                       const std::optional<net::OAuth2Authorization>& authorization,
                       const MaybeError& error) {
            self->googlePending_ = false;
            if (resets != self->resets_) return;
            if (error || !authorization) {
                log(LogLevel::Error, kLogCategory,
                    "Error authorizing: " + (error ? describeForLog(*error) : std::string("no authorization")));
                return self->showAlert(kFailedToAuthorizeText);
            }
            self->startMailFetch(*authorization);
        });
    if (UINavigationController* navigation = navigationController()) {
        navigation->pushViewController(signIn, true);
    } else {
        googlePending_ = false;
        log(LogLevel::Error, kLogCategory, "The mail sign-in needs a navigation controller");
    }
}

void PersonalizationTableViewController::startMailFetch(const net::OAuth2Authorization& authorization) {
    showRunningState(Source::Google);
    std::shared_ptr<GmailDataSource> gmail = manager_.gmailDataSource();
    gmail->setUserIdentifier(authorization.userID);
    gmail->setUsername(authorization.userEmail);
    gmail->setAuthToken(authorization.accessToken);
    gmail->setBtID(manager_.performFetchForDataSource(gmail, completionFor(Source::Google)));
}

PersonalizationManager::Completion PersonalizationTableViewController::completionFor(Source source) {
    auto self = std::static_pointer_cast<PersonalizationTableViewController>(shared_from_this());
    const std::uint64_t resets = resets_;
    return [self, source, resets](const std::optional<Dictionary>& words, const MaybeError& error) {
        // A fetch a reset discarded: the reset has put the row right already.
        if (error && isCancellation(*error)) return;
        if (!error && words) {
            // How many, never which: the words are the user's own.
            std::uint64_t total = 0;
            for (const auto& [word, count] : *words)
                total += static_cast<std::uint64_t>(std::max<std::int64_t>(0, count.integerValue()));
            log(LogLevel::Info, kLogCategory,
                "Words sorted by count: " + std::to_string(words->size()) + " distinct words, " +
                    std::to_string(total) + " in all");
        }
        const bool failed = error.has_value();
        RunLoop::main().post([self, source, resets, failed] {
            if (resets != self->resets_) return;
            Row& r = self->rowOf(source);
            if (failed) {
                r.statusLabel->setText(kFailedPersonalizationText);
                r.statusLabel->setTextColor(UIColor::redColor());
                r.statusLabel->setHidden(false);
                return;
            }
            const Date today = now();
            r.statusLabel->setText(kUpdatedOnFormat + formatLastUpdatedDate(today));
            r.statusLabel->setTextColor(statusGrey());
            r.statusLabel->setHidden(false);
            UserDefaults& defaults = UserDefaults::standard();
            if (MaybeError stored = defaults.setObject(lastUpdatedKey(source), Value(today)))
                log(LogLevel::Error, kLogCategory, "The date of the import was not kept: " + stored->description);
            defaults.synchronize();
            if (source == Source::Google) log(LogLevel::Info, kLogCategory, "googleFetchCompleted: success");
        });
        RunLoop::main().post([self, source, resets] {
            if (resets != self->resets_) return;
            self->rowOf(source).activityIndicator->stopAnimating();
            if (source == Source::Google)
                log(LogLevel::Info, kLogCategory, "googleFetchCompleted: stopAnimating ");
        });
    };
}

// --- Reset --------------------------------------------------------------------------------

void PersonalizationTableViewController::handleResetPersonalizationData() {
    log(LogLevel::Info, kLogCategory, "Reset user data");
    const bool pad = UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Pad;
    auto confirmation = std::make_shared<PersonalizationAlertController>(
        "Warning", "Are you sure you would like to reset all personalization user data?",
        pad ? PersonalizationAlertStyle::Alert : PersonalizationAlertStyle::ActionSheet);
    std::weak_ptr<UIViewController> weak = weak_from_this();
    confirmation->addAction({"Yes", PersonalizationAlertActionStyle::Destructive, [weak] {
                                 if (auto self = std::static_pointer_cast<PersonalizationTableViewController>(
                                         weak.lock()))
                                     self->resetPersonalizationData();
                             }});
    confirmation->addAction({"No", PersonalizationAlertActionStyle::Cancel, nullptr});
    presentViewController(confirmation, true);
}

void PersonalizationTableViewController::resetPersonalizationData() {
    // From here on, what any earlier fetch, renewal or sign-in reports is stale.
    ++resets_;
    facebookPending_ = googlePending_ = twitterPending_ = false;
    // No fetch under way may write words or a date once the lists are emptied.
    manager_.discardRunningFetches();
    if (VNDictionaryManager* words = manager_.dictionaryManager())
        words->removingWordDictionaryIfLoaded(true);
    else
        log(LogLevel::Error, kLogCategory, "There are no word lists to reset");
    clearLastUpdatedData();
    forgetMailSignIn();
    cancelPersonalizationOperations();
    // The discard above may already have stopped the mail session, so the
    // cancel finds nothing running: every spinner stops here, whatever ran.
    for (Source source : {Source::Facebook, Source::Twitter, Source::Google})
        rowOf(source).activityIndicator->stopAnimating();
    auto self = std::static_pointer_cast<PersonalizationTableViewController>(shared_from_this());
    RunLoop::main().post([self] { self->updateVisuals(); });
}

void PersonalizationTableViewController::forgetMailSignIn() {
    Error readError;
    std::optional<net::OAuth2Authorization> stored =
        OAuth2SignInViewController::authorizationFromKeychainForName(kVNMailSignInKeychainItem,
                                                                     &readError);
    // Gone from here at once, so that nothing uses it again; the service is
    // told in the background, and the app waits for that on its way out.
    if (MaybeError error =
            OAuth2SignInViewController::removeAuthorizationFromKeychainForName(kVNMailSignInKeychainItem))
        log(LogLevel::Error, kLogCategory, "The mail sign-in could not be removed: " + error->description);
    if (!stored || !stored->canAuthorize()) return;
    const UIBackgroundTaskIdentifier task =
        UIApplication::sharedApplication().beginBackgroundTaskWithExpirationHandler(nullptr);
    globalQueue().addOperation(
        [configuration = manager_.settings().gmailSignIn(), authorization = *stored, task] {
            if (MaybeError error = net::OAuth2Client(configuration).revoke(authorization))
                log(LogLevel::Error, kLogCategory, "The mail sign-in was not revoked: " + describeForLog(*error));
            else
                log(LogLevel::Info, kLogCategory, "The mail sign-in was revoked");
            BackgroundTasks::shared().end(task);
        });
}

void PersonalizationTableViewController::cancelPersonalizationOperations() {
    isGoogleResetting_ = true;
    std::shared_ptr<GmailDataSource> gmail = manager_.gmailDataSource();
    if (!gmail->isRunningPersonalization()) return;
    gmail->cancelRunningPersonnalization();
    auto self = std::static_pointer_cast<PersonalizationTableViewController>(shared_from_this());
    RunLoop::main().post([self] { self->google_.activityIndicator->stopAnimating(); });
    UIApplication::sharedApplication().endBackgroundTask(gmail->btID());
}

// --- The table ------------------------------------------------------------------------------

int PersonalizationTableViewController::numberOfSectionsInTableView(UITableView&) {
    return 2;
}

int PersonalizationTableViewController::numberOfRowsInSection(UITableView&, int section) {
    return section == 0 ? 3 : section == 1 ? 1 : 0;
}

std::shared_ptr<UITableViewCell>
PersonalizationTableViewController::cellForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
    if (indexPath.section() == 0) {
        switch (indexPath.row()) {
        case 0: return facebook_.cell;
        case 1: return google_.cell;
        case 2: return twitter_.cell;
        default: return nullptr;
        }
    }
    return indexPath.section() == 1 && indexPath.row() == 0 ? resetCell_ : nullptr;
}

std::optional<double> PersonalizationTableViewController::heightForRowAtIndexPath(UITableView&,
                                                                                  const NSIndexPath&) {
    return kRowHeight;
}

std::optional<double> PersonalizationTableViewController::heightForHeaderInSection(UITableView&,
                                                                                   int section) {
    return section == 1 ? kResetSectionHeaderHeight : 0;
}

std::optional<double> PersonalizationTableViewController::heightForFooterInSection(UITableView& table,
                                                                                   int section) {
    if (section != 0) return 0;
    const bool small = UIScreen::mainScreen().bounds().size.height < kSmallScreenHeight;
    const CGRect frame = table.frame();
    const double used = heightForHeaderInSection(table, 0).value_or(0) + 176 +
                        heightForHeaderInSection(table, 1).value_or(0) + (small ? 330 : 410);
    // What is left of the table once all that is in; never less than nothing.
    return std::max(0.0, frame.size.height - frame.origin.y - used);
}

void PersonalizationTableViewController::didSelectRowAtIndexPath(UITableView& table,
                                                                 const NSIndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section() != 0) handleResetPersonalizationData();
}

} // namespace vantle
