#pragma once
// A view of web pages, as far as this system shows them: only pages inside
// the bundle folder load, with the network off, flattened into the text
// view it scrolls (HTMLPage.h). Loading happens on the run loop after the
// request, as on the platform: the delegate is asked first, then hears that
// the load started and that it finished or failed. A tap on a link asks
// the delegate too; allowed, a page of the bundle loads in place, and any
// other address (the web, mail, a file elsewhere) fails to the delegate.
// The pages it showed are its history, for going back and forward.

#include "HTMLPage.h"
#include "UITextView.h"
#include "UIView.h"

#include <Error.h>
#include <RunLoop.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class UIWebView;

struct NSURLRequest {
    std::string URL;
    static NSURLRequest requestWithURL(std::string url) { return {std::move(url)}; }
    friend bool operator==(const NSURLRequest&, const NSURLRequest&) = default;
};

enum class UIWebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// The errors of a load, in the platform's URL error domain.
inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
inline constexpr int NSURLErrorUnsupportedURL = -1002;
inline constexpr int NSURLErrorNotConnectedToInternet = -1009;
inline constexpr int NSURLErrorFileDoesNotExist = -1100;
inline constexpr int NSURLErrorNoPermissionsToReadFile = -1102;
inline constexpr int NSURLErrorDataLengthExceedsMaximum = -1103;

class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    // NO: the load does not happen.
    virtual bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                            UIWebViewNavigationType navigationType) {
        (void)webView;
        (void)request;
        (void)navigationType;
        return true;
    }
    virtual void webViewDidStartLoad(UIWebView& webView) { (void)webView; }
    virtual void webViewDidFinishLoad(UIWebView& webView) { (void)webView; }
    virtual void didFailLoadWithError(UIWebView& webView, const Error& error) {
        (void)webView;
        (void)error;
    }
};

class UIWebView : public UIView, private UITextViewDelegate {
public:
    // The largest page it reads.
    static constexpr std::size_t kLargestPage = 4 * 1024 * 1024;

    explicit UIWebView(CGRect frame = {});
    ~UIWebView() override;

    // Not owned.
    UIWebViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UIWebViewDelegate* delegate) { delegate_ = delegate; }

    // What scrolls the page (the document view itself).
    UIScrollView& scrollView() const { return *document_; }
    std::shared_ptr<UIScrollView> sharedScrollView() const { return document_; }
    UITextView& documentView() const { return *document_; }

    // A web view that is not opaque lets its background show behind the page.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque);
    void setBackgroundColor(std::optional<UIColor> color) override;

    void loadRequest(const NSURLRequest& request);
    // The page shown, once one loaded.
    const std::optional<NSURLRequest>& request() const { return request_; }
    const HTMLPage& page() const { return page_; }
    bool isLoading() const { return pending_.isActive(); }
    void stopLoading();
    void reload();
    bool canGoBack() const { return position_ > 0; }
    bool canGoForward() const { return position_ + 1 < history_.size(); }
    void goBack();
    void goForward();

    // A tap on a link, as the user makes it.
    void followLink(const std::string& url);

    void layoutSubviews() override;

private:
    enum class Step { Push, Back, Forward, Stay };
    void navigate(const NSURLRequest& request, UIWebViewNavigationType type, Step step);
    void finishLoad(const NSURLRequest& request, Step step);
    std::optional<HTMLPage> readPage(const std::string& url, Error* error) const;
    bool shouldInteractWithURL(UITextView& textView, const std::string& url) override;

    UIWebViewDelegate* delegate_ = nullptr;
    std::shared_ptr<UITextView> document_;
    bool opaque_ = true;
    std::optional<NSURLRequest> request_;
    HTMLPage page_;
    std::vector<NSURLRequest> history_;
    std::size_t position_ = 0;
    RunLoop::TaskHandle pending_;
};

} // namespace vantle
