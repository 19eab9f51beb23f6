/*
 * Loads a bundled page into the web view and lays the field that raises the keyboard over that
 * view's own scroll view. The outlet is configured once, in viewDidLoad, while the theme colours
 * and the navigation bar are set again at each appearance. Leaving hides the bar and records the
 * tutorial event.
 */
#include "CheatSheetViewController.h"

#include "BundlePage.h"
#include <PushedScreenTheme.h>

#include <EventManager.h>
#include <UIColorVantle.h>
#include <UINavigationController.h>

namespace vantle {

CheatSheetViewController::~CheatSheetViewController() {
    // The web view may have other owners and outlive this controller, so it must not keep a
    // pointer to it. A delegate set by someone else is left alone.
    if (auto web = webView(); web && web->delegate() == this) web->setDelegate(nullptr);
}

void CheatSheetViewController::viewDidLoad() {
    VNViewController::viewDidLoad();
    ThemeManager::sharedManager().subscribe(this);
    auto web = webView();
    if (!web) return;
    web->setOpaque(false);
    web->setBackgroundColor(UIColorVantle::vantleGray());
    web->setDelegate(this);
    addTextfieldWithPlaceholder("Check it out!", web->sharedScrollView(), UIScrollViewKeyboardDismissMode::None,
                                true);
    web->loadRequest(NSURLRequest::requestWithURL(bundlePageURL("cheat-sheet-index", "html")));
}

void CheatSheetViewController::viewWillAppear(bool animated) {
    VNViewController::viewWillAppear(animated);
    setupViewControllerForCurrentTheme(*this);
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void CheatSheetViewController::viewWillDisappear(bool animated) {
    VNViewController::viewWillDisappear(animated);
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    EventManager::trackEvent(VANTLE_EVENT_COMPLETED_TUTORIAL);
}

void CheatSheetViewController::didUpdateToTheme(ThemeManager&, const std::string&) {
    setupViewControllerForCurrentTheme(*this);
}

} // namespace vantle
