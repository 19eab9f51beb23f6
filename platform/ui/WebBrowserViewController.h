#pragma once
// An in-app web browser: a web view over a toolbar of back, forward,
// refresh, stop and action buttons, kept in step with the web view's
// history and loading. The address it opens is its URL; what the action
// button does is a subclass's.

#include "UIButton.h"
#include "UIToolbar.h"
#include "UIViewController.h"
#include "UIWebView.h"

#include <memory>
#include <string>

namespace vantle {

class WebBrowserViewController : public UIViewController, public UIWebViewDelegate {
public:
    static constexpr double kToolbarHeight = 44;

    explicit WebBrowserViewController(std::string url = {});
    ~WebBrowserViewController() override;

    const std::string& URL() const { return url_; }
    // Loads it at once when the view is there, else when it loads.
    void setURL(std::string url);

    UIWebView& webView();
    UIToolbar& toolbar();
    UIButton& backButton() { return button(0); }
    UIButton& forwardButton() { return button(1); }
    UIButton& refreshButton() { return button(2); }
    UIButton& stopButton() { return button(3); }
    UIButton& actionButton() { return button(4); }

    // Enables the buttons as the web view allows; run after every change
    // of its loading. Subclasses may change the buttons after it.
    virtual void updateToolbarItems();
    virtual void actionButtonTapped() {}

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const Error& error) override;

private:
    UIButton& button(int index);

    std::string url_;
    std::shared_ptr<UIWebView> webView_;
    std::shared_ptr<UIToolbar> toolbar_;
    std::shared_ptr<UIButton> buttons_[5];
};

} // namespace vantle
