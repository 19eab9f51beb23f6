#include "MailSignInViewController.h"

#include <UINavigationController.h>

namespace vantle {

MailSignInViewController::MailSignInViewController(net::OAuth2Configuration configuration,
                                                   std::string keychainItemName,
                                                   Completion completion, net::Keychain& keychain)
    : OAuth2SignInViewController(std::move(configuration), std::move(keychainItemName),
                                 std::move(completion), kNibName, keychain) {
    setTitle("Gmail");
}

void MailSignInViewController::viewWillAppear(bool animated) {
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    OAuth2SignInViewController::viewWillAppear(animated);
}

void MailSignInViewController::viewWillDisappear(bool animated) {
    // The screen coming into view has been told first and set the bar as it
    // wants it; only the stack's root, which leaves the bar alone, gets it
    // hidden again.
    if (UINavigationController* navigation = navigationController();
        navigation && !navigation->viewControllers().empty() &&
        navigation->topViewController() == navigation->viewControllers().front().get())
        navigation->setNavigationBarHidden(true, false);
    OAuth2SignInViewController::viewWillDisappear(animated);
}

} // namespace vantle
