/*
 * Builds the browser's view tree and keeps its toolbar in step with the web view. loadView creates
 * the web view, toolbar and buttons, so the accessors call view() before using them. Taps act on
 * the web view and its delegate calls come back here; both paths end in updateToolbarItems, which
 * reads the web view's state afresh.
 */
#include "WebBrowserViewController.h"

#include <Log.h>

namespace vantle {

WebBrowserViewController::WebBrowserViewController(std::string url) : url_(std::move(url)) {}

WebBrowserViewController::~WebBrowserViewController() {
    // The delegate is a bare pointer to this controller, and the shared web view may outlive it.
    // There is no web view when the view never loaded.
    if (webView_) webView_->setDelegate(nullptr);
}

void WebBrowserViewController::setURL(std::string url) {
    url_ = std::move(url);
    // Before the view loads, the URL is only stored and viewDidLoad requests it. An empty URL
    // starts no load, so the current page stays.
    if (isViewLoaded() && !url_.empty()) webView_->loadRequest(NSURLRequest::requestWithURL(url_));
}

UIWebView& WebBrowserViewController::webView() {
    view();
    return *webView_;
}

UIToolbar& WebBrowserViewController::toolbar() {
    view();
    return *toolbar_;
}

UIButton& WebBrowserViewController::button(int index) {
    view();
    return *buttons_[index];
}

void WebBrowserViewController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
    root->setBackgroundColor(UIColor::whiteColor());
    webView_ = std::make_shared<UIWebView>();
    webView_->setDelegate(this);
    toolbar_ = std::make_shared<UIToolbar>();
    static const struct {
        const char* title;
        const char* label;
    } items[] = {{"\xE2\x80\xB9", "Back"}, {"\xE2\x80\xBA", "Forward"}, {"\xE2\x86\xBB", "Refresh"},
                 {"\xE2\x9C\x95", "Stop"}, {"\xE2\x86\x91", "Action"}};
    for (int i = 0; i < 5; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::System);
        button->setTitle(items[i].title, UIControlStateNormal);
        button->titleLabel().setFont(UIFont::systemFontOfSize(22));
        button->setAccessibilityLabel(items[i].label);
        button->setIsAccessibilityElement(true);
        toolbar_->addSubview(button);
        buttons_[i] = std::move(button);
    }
    auto tapped = [this](int i) {
        // Each handler holds its own copy of i, which follows the order of items: 0 is Back, and
        // 4, Action, takes the default case.
        return [this, i](UIControl&, const UIEvent*) {
            switch (i) {
            case 0: webView_->goBack(); break;
            case 1: webView_->goForward(); break;
            case 2: webView_->reload(); break;
            case 3: webView_->stopLoading(); break;
            default: actionButtonTapped(); break;
            }
            updateToolbarItems();
        };
    };
    for (int i = 0; i < 5; ++i) buttons_[i]->addTarget(this, tapped(i), UIControlEventTouchUpInside);
    root->addSubview(webView_);
    root->addSubview(toolbar_);
    setView(root);
}

void WebBrowserViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    updateToolbarItems();
    if (!url_.empty()) webView_->loadRequest(NSURLRequest::requestWithURL(url_));
}

void WebBrowserViewController::viewWillLayoutSubviews() {
    UIViewController::viewWillLayoutSubviews();
    const CGRect b = view()->bounds();
    // In a view of 375 by 667 the web view is 623 high, the toolbar starts at y 623 and each
    // button is 75 wide.
    webView_->setFrame(CGRectMake(0, 0, b.size.width, b.size.height - kToolbarHeight));
    toolbar_->setFrame(CGRectMake(0, b.size.height - kToolbarHeight, b.size.width, kToolbarHeight));
    const double width = b.size.width / 5;
    for (int i = 0; i < 5; ++i) buttons_[i]->setFrame(CGRectMake(i * width, 0, width, kToolbarHeight));
}

void WebBrowserViewController::updateToolbarItems() {
    view();
    const bool loading = webView_->isLoading();
    buttons_[0]->setEnabled(webView_->canGoBack());
    buttons_[1]->setEnabled(webView_->canGoForward());
    // Exactly one of Refresh and Stop is enabled. Action also needs a request, so it stays off
    // until there is one.
    buttons_[2]->setEnabled(!loading);
    buttons_[3]->setEnabled(loading);
    buttons_[4]->setEnabled(!loading && webView_->request().has_value());
}

void WebBrowserViewController::webViewDidStartLoad(UIWebView&) {
    updateToolbarItems();
}

void WebBrowserViewController::webViewDidFinishLoad(UIWebView& webView) {
    // A page without a title leaves the previous title standing.
    if (!webView.page().title.empty()) setTitle(webView.page().title);
    updateToolbarItems();
}

void WebBrowserViewController::didFailLoadWithError(UIWebView&, const Error& error) {
    log(LogLevel::Info, "ui", "the browser did not load a page: " + error.description);
    updateToolbarItems();
}

} // namespace vantle
