/*
 * Shows a bundled HTML page in a web view and acts as that view's delegate to decide which
 * navigations stay inside it. Theme colours are applied at each appearance and again whenever the
 * theme changes.
 */
#include "PrivacyPolicyViewController.h"

#include "BundlePage.h"
#include <PushedScreenTheme.h>

#include <UIApplication.h>
#include <UIColorVantle.h>

namespace vantle {

PrivacyPolicyViewController::~PrivacyPolicyViewController() {
    // The web view may outlive this controller, so the delegate is cleared, but only if it is
    // still this object.
    if (auto web = webView(); web && web->delegate() == this) web->setDelegate(nullptr);
}

void PrivacyPolicyViewController::viewDidLoad() {
    VNViewController::viewDidLoad();
    ThemeManager::sharedManager().subscribe(this);
    view()->setBackgroundColor(UIColorVantle::vantleGray());
    if (auto web = webView()) {
        web->setBackgroundColor(UIColorVantle::vantleGray());
        // Set before the load starts. The page's own load is not a link click, so it is let
        // through.
        web->setDelegate(this);
        web->loadRequest(NSURLRequest::requestWithURL(bundlePageURL("privacy-policy", "html")));
    }
}

void PrivacyPolicyViewController::viewWillAppear(bool animated) {
    VNViewController::viewWillAppear(animated);
    setupViewControllerForCurrentTheme(*this);
}

bool PrivacyPolicyViewController::shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request,
                                                             UIWebViewNavigationType navigationType) {
    if (navigationType != UIWebViewNavigationType::LinkClicked) return true;
    UIApplication::sharedApplication().openURL(request.URL);
    return false;
}

void PrivacyPolicyViewController::didUpdateToTheme(ThemeManager&, const std::string&) {
    setupViewControllerForCurrentTheme(*this);
}

} // namespace vantle
