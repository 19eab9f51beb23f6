#include "OAuth2SignInViewController.h"

#include "PersonalizationActivityIndicatorView.h"

#include <FileSystem.h>
#include <Json.h>
#include <Log.h>
#include <Paths.h>
#include <UIButton.h>
#include <UILabel.h>
#include <UINavigationController.h>
#include <UIStoryboard.h>

namespace vantle {

namespace {

constexpr const char* kLogCategory = "personalization.signin";

std::shared_ptr<UIView> viewFromNib(const std::string& nibName, UIStoryboard::Outlets& outlets) {
    if (nibName.empty()) return nullptr;
    const std::string file = nibName + ".nib.json";
    Error error;
    std::optional<std::string> text =
        fs::readFile(paths::bundleResourcesDirectory() / file, &error);
    std::optional<Value> description = text ? json::parse(*text, &error) : std::nullopt;
    if (!description || !UIStoryboard::checkView(*description, file, &error)) {
        log(LogLevel::Warning, kLogCategory, "No view from " + file + ": " + error.description);
        return nullptr;
    }
    return UIStoryboard::makeView(*description, &outlets, nibName);
}

} // namespace

OAuth2SignInViewController::OAuth2SignInViewController(net::OAuth2Configuration configuration,
                                                       std::string keychainItemName,
                                                       Completion completion, std::string nibName,
                                                       net::Keychain& keychain)
    : configuration_(std::move(configuration)), keychainItemName_(std::move(keychainItemName)),
      completion_(std::move(completion)), nibName_(std::move(nibName)), keychain_(&keychain) {}

OAuth2SignInViewController::~OAuth2SignInViewController() = default;

std::optional<net::OAuth2Authorization>
OAuth2SignInViewController::authorizationFromKeychainForName(const std::string& itemName,
                                                             Error* error,
                                                             net::Keychain& keychain) {
    return net::OAuth2TokenStore(keychain, itemName).load(error);
}

MaybeError OAuth2SignInViewController::removeAuthorizationFromKeychainForName(
    const std::string& itemName, net::Keychain& keychain) {
    return net::OAuth2TokenStore(keychain, itemName).remove();
}

void OAuth2SignInViewController::loadView() {
    UIStoryboard::Outlets outlets;
    std::shared_ptr<UIView> view = viewFromNib(nibName_, outlets);
    if (!view) {
        view = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
        view->setBackgroundColor(UIColor::whiteColor());
    }
    setView(view);
    for (const auto& [name, outlet] : outlets) {
        connectOutlet(name, outlet);
        if (auto cancel = std::dynamic_pointer_cast<UIButton>(outlet); cancel && name == "cancelButton")
            cancel->addTarget(this, [this](UIControl&, const UIEvent*) { cancelSignIn(); },
                              UIControlEventTouchUpInside);
    }
    if (auto spinner = outlet<PersonalizationActivityIndicatorView>("activityIndicator"))
        spinner->startAnimating();
}

void OAuth2SignInViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (signIn_ || finished_) return;
    signIn_ = std::make_shared<net::OAuth2SignIn>(configuration_,
                                                  net::OAuth2TokenStore(*keychain_, keychainItemName_));
    // The screen stays until the sign-in has ended, even once it has left
    // the navigation stack: whoever pushed it hears how it ended.
    auto self = std::static_pointer_cast<OAuth2SignInViewController>(shared_from_this());
    signIn_->start([self](const std::optional<net::OAuth2Authorization>& authorization,
                          const MaybeError& error) { self->finish(authorization, error); });
}

void OAuth2SignInViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (!finished_) cancelSignIn();
}

void OAuth2SignInViewController::cancelSignIn() {
    if (finished_) return;
    if (signIn_) {
        signIn_->cancel(); // it ends, with a cancellation, through finish
        return;
    }
    finish(std::nullopt, net::signInError(net::SignInErrorCode::Cancelled, "The sign-in was cancelled"));
}

void OAuth2SignInViewController::finish(const std::optional<net::OAuth2Authorization>& authorization,
                                        const MaybeError& error) {
    if (finished_) return;
    finished_ = true;
    if (error) log(LogLevel::Info, kLogCategory, "The sign-in ended: " + error->domain + " " +
                                                     std::to_string(error->code));
    auto self = std::static_pointer_cast<OAuth2SignInViewController>(shared_from_this());
    if (UINavigationController* navigation = navigationController();
        navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(*self, authorization, error);
}

} // namespace vantle
