/*
 * Registers storyboard factories by class name and adds a link-tapping command and two state
 * fields to the app host. The command searches the window's view tree for a web view, finds the
 * link's place in the document and sends a press and a release there. The state fields look up the
 * root controller each time they are read, so they follow the screens as these change.
 */
#include "InformationScreens.h"

#include "AboutViewController.h"
#include "CheatSheetViewController.h"
#include "FeedbackViewController.h"
#include "MenuViewController.h"
#include "PrivacyPolicyViewController.h"
#include "TutorialViewController.h"
#include "VNWebViewController.h"
#include "VantleAppHost.h"

#include <RunLoop.h>
#include <UIApplication.h>
#include <UINavigationController.h>
#include <UISeconds.h>
#include <UIStoryboard.h>
#include <UITouchFeed.h>
#include <UIWebView.h>

namespace vantle {

namespace {

// Every ancestor counts, since a hidden parent hides its children. Alpha is tested view by view,
// not multiplied: 0.05 inside 0.1 still passes.
bool isShown(const UIView& view) {
    for (const UIView* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01) return false;
    return true;
}

// The front-most shown web view: later subviews first.
UIWebView* frontWebView(UIView& view) {
    // Goes depth first from the last subview, which is drawn on top, and tests the view itself
    // after its children.
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (UIWebView* found = frontWebView(**it)) return found;
    auto* web = dynamic_cast<UIWebView*>(&view);
    return web && isShown(*web) ? web : nullptr;
}

// Null while there is no delegate, window or root controller. The window keeps ownership, so the
// pointer is for use at once.
UIViewController* rootController() {
    UIApplicationDelegate* delegate = UIApplication::sharedApplication().delegate();
    if (!delegate || !delegate->window()) return nullptr;
    return delegate->window()->rootViewController().get();
}

MaybeError tapLink(VantleAppHost& host, const std::vector<std::string>& arguments) {
    auto window = host.appWindow();
    if (!window) return Error{"vantle.app", 2, "the app has no window", ""};
    // Pending layout is finished first, so that the search and the link's rectangle work with
    // current frames.
    window->layoutIfNeeded();
    UIWebView* web = frontWebView(*window);
    if (!web) return Error{"vantle.app", 3, "no web page is on screen", ""};
    for (const std::string& link : web->page().links) {
        // Any part of the address may match, and the first match in the page's order is the one
        // tapped.
        if (link.find(arguments[0]) == std::string::npos) continue;
        std::optional<CGRect> rect = web->documentView().rectOfLink(link);
        if (!rect) break;
        const CGPoint inDocument{rect->midX(), rect->midY()};
        web->documentView().scrollRectToVisible(*rect, false);
        // Converted after the scroll, because scrolling moves the link in the window: a middle at
        // y 900 shows at 300 below the top of the page area once the page has scrolled by 600.
        const CGPoint at = web->documentView().convertPoint(inDocument, nullptr);
        UITouchFeed feed(window);
        feed.deliver(UITouchPhase::Began, {{1, at}});
        // The run loop turns between press and release, so timers and gesture handling can act
        // while the finger is down.
        RunLoop::main().runFor(durationFromSeconds(VantleAppHost::kTapSeconds));
        feed.deliver(UITouchPhase::Ended, {{1, at}});
        return std::nullopt;
    }
    return Error{"vantle.app", 3, "no link on the page leads to \"" + arguments[0] + "\"", ""};
}

} // namespace

void registerInformationScreens() {
    UIStoryboard::registerClass("MenuViewController", [] { return std::make_shared<MenuViewController>(); });
    UIStoryboard::registerClass("AboutViewController", [] { return std::make_shared<AboutViewController>(); });
    UIStoryboard::registerClass("PrivacyPolicyViewController",
                                [] { return std::make_shared<PrivacyPolicyViewController>(); });
    UIStoryboard::registerClass("FeedbackViewController", [] { return std::make_shared<FeedbackViewController>(); });
    UIStoryboard::registerClass("CheatSheetViewController",
                                [] { return std::make_shared<CheatSheetViewController>(); });
    UIStoryboard::registerClass("TutorialViewController", [] { return std::make_shared<TutorialViewController>(); });
    UIStoryboard::registerClass("VNWebViewController", [] { return std::make_shared<VNWebViewController>(); });

    VantleAppHost::registerCommand("tap-link", 1, 1, true, tapLink);
    VantleAppHost::addStateField("pushed", [] {
        auto* navigation = dynamic_cast<UINavigationController*>(rootController());
        // One controller on the stack is the root alone, which gives an empty value; from two on,
        // the top one's identifier is reported.
        if (!navigation || navigation->viewControllers().size() < 2) return Value();
        return Value(navigation->topViewController()->storyboardIdentifier());
    });
    VantleAppHost::addStateField("tutorial", [] {
        UIViewController* root = rootController();
        auto* tutorial = root ? dynamic_cast<TutorialViewController*>(root->presentedViewController()) : nullptr;
        if (!tutorial) return Value();
        return Value(Dictionary{
            {"horizontal", static_cast<std::int64_t>(tutorial->horizontalAnimationState())},
            {"vertical", static_cast<std::int64_t>(tutorial->verticalAnimationState())},
            {"looped", tutorial->hasLooped()}});
    });
}

} // namespace vantle
