#pragma once
// The privacy policy, a page of the bundle. A link the user taps on it is
// handed to the system (the browser, a mail draft) and the page stays.

#include <ThemeManager.h>
#include <VNViewController.h>

#include <UIWebView.h>

#include <memory>
#include <optional>
#include <string>

namespace vantle {

class PrivacyPolicyViewController : public VNViewController,
                                    public ThemeManagerUpdateDelegate,
                                    public UIWebViewDelegate {
public:
    std::optional<std::string> analyticsName() const override { return "Privacy Policy"; }
    std::shared_ptr<UIWebView> webView() const { return outlet<UIWebView>("webView"); }

    ~PrivacyPolicyViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void didUpdateToTheme(ThemeManager& manager, const std::string& theme) override;
};

} // namespace vantle
