#pragma once
// The mail account's sign-in screen: the browser sign-in with the mail
// service's settings, its layout from the nib "MailSignInView", the
// navigation bar shown while it is on screen.

#include "OAuth2SignInViewController.h"

namespace vantle {

class MailSignInViewController : public OAuth2SignInViewController {
public:
    static constexpr const char* kNibName = "MailSignInView";

    MailSignInViewController(net::OAuth2Configuration configuration, std::string keychainItemName,
                             Completion completion,
                             net::Keychain& keychain = net::Keychain::shared());

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

} // namespace vantle
