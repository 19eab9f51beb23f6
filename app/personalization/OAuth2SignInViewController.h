#pragma once
// A screen that signs the user in to an OAuth 2 service in the system
// browser: once it is on screen it opens the service's page, waits for the
// answer on a loopback redirect (a thread of the sign-in does the waiting),
// keeps the authorization in its keychain item and ends once — with the
// authorization or with an error. Then it leaves the navigation stack and
// tells its completion, on the main thread.
//
// Leaving the screen before the end (its cancel button, going back)
// cancels the sign-in, which then ends with a cancellation error.
//
// Its view comes from a bundle resource "<nib name>.nib.json" holding one
// view description as the storyboard writes it (UIStoryboard.h), with
// the optional outlets "messageLabel", "cancelButton" and
// "activityIndicator"; a plain view stands in without one.

#include <Keychain.h>
#include <OAuth2.h>

#include <UIViewController.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantle {

class OAuth2SignInViewController : public UIViewController {
public:
    using Completion =
        std::function<void(OAuth2SignInViewController& controller,
                           const std::optional<net::OAuth2Authorization>& authorization,
                           const MaybeError& error)>;

    OAuth2SignInViewController(net::OAuth2Configuration configuration, std::string keychainItemName,
                               Completion completion, std::string nibName = {},
                               net::Keychain& keychain = net::Keychain::shared());
    ~OAuth2SignInViewController() override;

    const net::OAuth2Configuration& configuration() const { return configuration_; }
    const std::string& keychainItemName() const { return keychainItemName_; }
    bool isFinished() const { return finished_; }

    // The sign-in kept in a keychain item; none when there is none (or it
    // cannot be read: the error says so).
    static std::optional<net::OAuth2Authorization>
    authorizationFromKeychainForName(const std::string& itemName, Error* error = nullptr,
                                     net::Keychain& keychain = net::Keychain::shared());
    static MaybeError removeAuthorizationFromKeychainForName(
        const std::string& itemName, net::Keychain& keychain = net::Keychain::shared());

    void cancelSignIn();

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void finish(const std::optional<net::OAuth2Authorization>& authorization,
                const MaybeError& error);

    net::OAuth2Configuration configuration_;
    std::string keychainItemName_;
    Completion completion_;
    std::string nibName_;
    net::Keychain* keychain_;
    std::shared_ptr<net::OAuth2SignIn> signIn_;
    bool finished_ = false;
};

} // namespace vantle
