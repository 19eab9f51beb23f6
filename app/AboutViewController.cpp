#include "AboutViewController.h"

#include <InformationLinks.h>
#include <PushedScreenTheme.h>
#include "VNDisclosureChevron.h"

#include <BundleInfo.h>
#include <EventManager.h>
#include <UIApplication.h>
#include <UIColorVantle.h>
#include <UINavigationController.h>
#include <UIScreen.h>

namespace vantle {

namespace {

struct Option {
    const char* text;
    const char* image;
};

const Option kOptions[AboutViewController::kActionRows] = {
    {"Rate on the App Store", "Heart"},
    {"Subscribe to Vantle News", "Envelope"},
    {"Privacy Policy", "Privacy Policy"},
};

constexpr int kRateRow = 0;
constexpr int kNewsRow = 1;
constexpr int kPrivacyRow = 2;

} // namespace

std::string AboutViewController::getVersion() {
    return "v" + bundle::infoString("CFBundleShortVersionString") + "-" + bundle::infoString("CFBundleVersion");
}

AboutViewController::~AboutViewController() {
    if (auto table = optionsTableView()) {
        if (table->dataSource() == this) table->setDataSource(nullptr);
        if (table->delegate() == this) table->setDelegate(nullptr);
    }
}

void AboutViewController::viewDidLoad() {
    VNViewController::viewDidLoad();
    ThemeManager::sharedManager().subscribe(this);
    view()->setBackgroundColor(UIColorVantle::vantleGray());
    for (const auto& label : {mainTextLabel(), tagLineLabel(), followLabel()})
        if (label) label->setTextColor(UIColorVantle::vantleDarkGray());
    if (auto table = optionsTableView()) {
        table->setBackgroundColor(UIColor::clearColor());
        table->registerClass(
            [](const std::string& identifier) {
                return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
            },
            kOptionCellIdentifier);
        table->setDataSource(this);
        table->setDelegate(this);
    }
    if (auto label = versionLabel()) label->setText(getVersion());
    const struct {
        const char* outlet;
        void (AboutViewController::*action)();
    } follow[] = {{"twitterButton", &AboutViewController::twitterTouched},
                  {"facebookButton", &AboutViewController::facebookTouched},
                  {"googlePlusButton", &AboutViewController::googlePlusTouched}};
    for (const auto& f : follow)
        if (auto button = outlet<UIButton>(f.outlet))
            button->addTarget(this, [this, action = f.action](UIControl&, const UIEvent*) { (this->*action)(); },
                              UIControlEventTouchUpInside);
}

void AboutViewController::viewWillAppear(bool animated) {
    VNViewController::viewWillAppear(animated);
    if (auto table = optionsTableView())
        if (auto selected = table->indexPathForSelectedRow()) table->deselectRowAtIndexPath(*selected, animated);
    setupViewControllerForCurrentTheme(*this);
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void AboutViewController::viewWillDisappear(bool animated) {
    VNViewController::viewWillDisappear(animated);
    // The privacy policy it leads to keeps the bar; going back hides it.
    if (!shouldKeepNavBar_)
        if (UINavigationController* navigation = navigationController())
            navigation->setNavigationBarHidden(true, animated);
    shouldKeepNavBar_ = false;
}

int AboutViewController::numberOfRowsInSection(UITableView&, int) {
    return UIScreen::mainScreen().bounds().size.height >= kTallScreen ? kActionRows + 2 : kActionRows;
}

std::shared_ptr<UITableViewCell> AboutViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kOptionCellIdentifier, indexPath);
    cell->setBackgroundColor(UIColor::clearColor());
    cell->textLabel().setTextColor(UIColorVantle::vantleDarkGray());
    if (indexPath.row() >= 0 && indexPath.row() < kActionRows) {
        const Option& option = kOptions[indexPath.row()];
        cell->textLabel().setText(option.text);
        cell->imageView().setImage(UIImage::imageNamed(option.image));
        cell->setAccessibilityLabel(option.text);
        cell->setIsAccessibilityElement(true);
        cell->setUserInteractionEnabled(true);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::Default);
        cell->setAccessoryView(VNDisclosureChevron::chevronWithColor(UIColorVantle::widgetTintColor(), 0.8));
    } else {
        cell->textLabel().setText("");
        cell->imageView().setImage(nullptr);
        cell->setAccessibilityLabel("");
        cell->setIsAccessibilityElement(false);
        cell->setUserInteractionEnabled(false);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        cell->setAccessoryView(nullptr);
    }
    return cell;
}

bool AboutViewController::shouldHighlightRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
    return indexPath.row() < kActionRows;
}

std::optional<NSIndexPath> AboutViewController::willSelectRowAtIndexPath(UITableView&,
                                                                         const NSIndexPath& indexPath) {
    if (indexPath.row() >= kActionRows) return std::nullopt;
    return indexPath;
}

void AboutViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
    UIApplication& application = UIApplication::sharedApplication();
    switch (indexPath.row()) {
    case kRateRow: application.openURL(informationLink(kVNDownloadLinkInfoKey)); break;
    case kNewsRow: application.openURL(informationLink(kVNNewsletterLinkInfoKey)); break;
    case kPrivacyRow:
        shouldKeepNavBar_ = true;
        performSegueWithIdentifier("ShowPrivacyPolicy", this);
        break;
    default: break;
    }
}

void AboutViewController::openFanPage(const std::string& appLink, const std::string& withFallbackUrl) {
    UIApplication& application = UIApplication::sharedApplication();
    const std::string& chosen = application.canOpenURL(appLink) ? appLink : withFallbackUrl;
    EventManager::trackEvent(VANTLE_EVENT_SHARED_VANTLE);
    application.openURL(chosen);
}

void AboutViewController::twitterTouched() {
    openFanPage(informationLink(kVNMicroBlogAppLinkInfoKey), informationLink(kVNMicroBlogWebLinkInfoKey));
}

void AboutViewController::facebookTouched() {
    openFanPage(informationLink(kVNSocialNetworkAppLinkInfoKey), informationLink(kVNSocialNetworkWebLinkInfoKey));
}

void AboutViewController::googlePlusTouched() {
    openFanPage(informationLink(kVNSocialPageAppLinkInfoKey), informationLink(kVNSocialPageWebLinkInfoKey));
}

void AboutViewController::didUpdateToTheme(ThemeManager&, const std::string&) {
    setupViewControllerForCurrentTheme(*this);
    if (auto table = optionsTableView()) table->reloadData();
}

} // namespace vantle
