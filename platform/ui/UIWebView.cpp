/*
 * Loads pages in two stages. Each way of starting a load goes through navigate, which asks the
 * delegate and posts finishLoad to the main run loop. That reads the page through readPage, puts
 * its text in the document view and only then updates the request and the history. One task handle
 * holds the waiting load, so a newly allowed one replaces it.
 */
#include "UIWebView.h"

#include "UIURLOpener.h"

#include <FileSystem.h>
#include <Paths.h>

#include <system_error>

namespace vantle {

UIWebView::UIWebView(CGRect frame) : UIView(frame) {
    document_ = std::make_shared<UITextView>(bounds());
    document_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    document_->setTextViewDelegate(this);
    // Pages keep a margin from the screen's edges.
    document_->setTextContainerInset(UIEdgeInsetsMake(12, 12, 12, 12));
    addSubview(document_);
}

UIWebView::~UIWebView() {
    pending_.cancel();
    // The text view is shared and can outlive this view, so its pointer back must be cleared here.
    document_->setTextViewDelegate(nullptr);
}

void UIWebView::setOpaque(bool opaque) {
    opaque_ = opaque;
    document_->setBackgroundColor(opaque ? std::optional<UIColor>(UIColor::whiteColor())
                                         : std::optional<UIColor>(UIColor::clearColor()));
}

// Colours only the view itself. The document view on top keeps its own fill, so this colour shows
// behind the page once setOpaque(false) has made that fill clear.
void UIWebView::setBackgroundColor(std::optional<UIColor> color) {
    UIView::setBackgroundColor(color);
}

void UIWebView::layoutSubviews() {
    UIView::layoutSubviews();
    document_->setFrame(bounds());
}

void UIWebView::loadRequest(const NSURLRequest& request) {
    navigate(request, UIWebViewNavigationType::Other, Step::Push);
}

void UIWebView::stopLoading() {
    pending_.cancel();
}

void UIWebView::reload() {
    if (request_) navigate(*request_, UIWebViewNavigationType::Reload, Step::Stay);
}

void UIWebView::goBack() {
    // The position stays put until the page has loaded; Step::Back tells finishLoad to move it.
    if (canGoBack()) navigate(history_[position_ - 1], UIWebViewNavigationType::BackForward, Step::Back);
}

void UIWebView::goForward() {
    if (canGoForward())
        navigate(history_[position_ + 1], UIWebViewNavigationType::BackForward, Step::Forward);
}

void UIWebView::followLink(const std::string& url) {
    navigate(NSURLRequest::requestWithURL(url), UIWebViewNavigationType::LinkClicked, Step::Push);
}

bool UIWebView::shouldInteractWithURL(UITextView&, const std::string& url) {
    // The page's links are the web view's to follow, never the system's.
    followLink(url);
    return false;
}

void UIWebView::navigate(const NSURLRequest& request, UIWebViewNavigationType type, Step step) {
    // Asked before the cancel below, so a refused request leaves an earlier waiting load in place.
    if (delegate_ && !delegate_->shouldStartLoadWithRequest(*this, request, type)) return;
    pending_.cancel();
    std::weak_ptr<UIView> weak = weak_from_this();
    // The request is captured by copy, since reload and the history pass references to members
    // that may change before the task runs. The weak pointer lets the view go away in the
    // meantime.
    pending_ = RunLoop::main().postAfter(RunLoop::Duration::zero(), [weak, request, step] {
        if (auto self = std::static_pointer_cast<UIWebView>(weak.lock())) self->finishLoad(request, step);
    });
}

void UIWebView::finishLoad(const NSURLRequest& request, Step step) {
    auto self = shared_from_this(); // a delegate may let go of the view
    if (delegate_) delegate_->webViewDidStartLoad(*this);
    Error error;
    std::optional<HTMLPage> page = readPage(request.URL, &error);
    if (!page) {
        // A failed load returns before anything is changed: the old page, request and history
        // position all stay.
        if (delegate_) delegate_->didFailLoadWithError(*this, error);
        return;
    }
    page_ = std::move(*page);
    document_->setAttributedText(page_.text);
    document_->setContentOffset({0, 0});
    request_ = request;
    switch (step) {
    case Step::Push:
        // Loading a new page drops the entries ahead of the current one: with A, B, C at position
        // 0, pushing D leaves A, D at position 1. The check for an empty history keeps resize from
        // adding a blank first entry.
        if (!history_.empty()) history_.resize(position_ + 1);
        history_.push_back(request);
        position_ = history_.size() - 1;
        break;
    case Step::Back: --position_; break;
    case Step::Forward: ++position_; break;
    case Step::Stay: break;
    }
    if (delegate_) delegate_->webViewDidFinishLoad(*this);
}

std::optional<HTMLPage> UIWebView::readPage(const std::string& url, Error* error) const {
    // Each refusal writes through error without a null check, so callers must pass a valid
    // pointer.
    auto fail = [&](int code, std::string description) {
        *error = Error{NSURLErrorDomain, code, std::move(description), url};
        return std::nullopt;
    };
    const std::string scheme = urlScheme(url);
    if (scheme == "http" || scheme == "https")
        return fail(NSURLErrorNotConnectedToInternet, "Pages from the network are not shown here.");
    const auto path = HTMLPageFlattener::pathOfFileURL(url);
    if (!path) return fail(NSURLErrorUnsupportedURL, "This address cannot be shown here.");
    const std::filesystem::path bundle = paths::bundleResourcesDirectory();
    // Tested before existence, so a path outside the bundle gets the permission error whether or
    // not a file is there.
    if (!paths::isInside(*path, bundle))
        return fail(NSURLErrorNoPermissionsToReadFile, "Only the app's own pages are shown here.");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec))
        return fail(NSURLErrorFileDoesNotExist, "The page was not found.");
    // The size is checked before the read, so that a huge file is not pulled into memory. A page
    // of exactly 4194304 bytes still passes.
    const auto size = std::filesystem::file_size(*path, ec);
    if (ec || size > kLargestPage) return fail(NSURLErrorDataLengthExceedsMaximum, "The page is too large to show.");
    Error readError;
    std::optional<std::string> html = fs::readFile(*path, &readError);
    if (!html) return fail(NSURLErrorFileDoesNotExist, "The page could not be read.");
    return HTMLPageFlattener::flatten(*html, url, bundle);
}

} // namespace vantle
