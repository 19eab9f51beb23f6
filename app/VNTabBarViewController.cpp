/*
 * Shows the app's pages side by side in a paging container and keeps the container's offset, the
 * bar's selection and the pages' focus in line with one number, selectedIndex_. viewDidLoad builds
 * the pages, and setViewControllers gives each a slot in the container and an item at the same
 * position in the bar. After that a drag reaches setSelectedPage through the scroll callbacks,
 * while a tap reaches didSelectItem, which also scrolls the container. Outlets are held weakly and
 * tested before use, and work queued for later holds the controller weakly too.
 */
#include "VNTabBarViewController.h"

#include <UIColorVantle.h>
#include <VantleExtensionSetupStatus.h>

#include <Log.h>
#include <RunLoop.h>
#include <UIApplication.h>
#include <UILabel.h>
#include <UINavigationController.h>
#include <UIStoryboard.h>

#include <algorithm>
#include <cmath>

namespace vantle {

namespace {

// One factory shared by all controllers, returned by reference so that setOverlayViewFactory can
// replace it. As a function-local static it exists from its first use, whatever order other
// statics start in.
std::function<std::shared_ptr<UIView>(CGRect)>& overlayFactory() {
    static std::function<std::shared_ptr<UIView>(CGRect)> factory;
    return factory;
}

// Null for a null page or one that doesn't implement the delegate, so callers test the result and
// skip such pages.
VNTabBarViewControllerDelegate* pageDelegate(UIViewController* page) {
    return dynamic_cast<VNTabBarViewControllerDelegate*>(page);
}

} // namespace

// Other code relies on this order: viewDidLoad picks the pages out by position, and
// _changeToAppearanceTab goes to index 1.
const std::vector<std::string>& VNTabBarViewController::pageIdentifiers() {
    static const std::vector<std::string> identifiers = {
        "MenuViewController", "AppearanceViewController", "BadgesViewController",
        "SettingsViewController"};
    return identifiers;
}

// The pages, the container and the bar can outlive this object while holding raw pointers to it,
// so those links are cut here.
VNTabBarViewController::~VNTabBarViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    for (const auto& page : pages_) {
        // Asking an unloaded page for view() would load it just to tear it down.
        if (page->isViewLoaded())
            if (auto* scroll = dynamic_cast<UIScrollView*>(page->view().get()))
                scroll->removeContentOffsetObserver(this);
        page->removeFromParentViewController();
    }
    // Cleared only while it is still this object, so that a delegate set by someone else stays.
    if (auto container = containerView(); container && container->delegate() == this)
        container->setDelegate(nullptr);
    if (auto bar = tabBar(); bar && bar->delegate() == this) bar->setDelegate(nullptr);
}

// Where an outlet needs a certain class, a view of another class casts to null and leaves the
// outlet empty.
void VNTabBarViewController::connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) {
    UIViewController::connectOutlet(name, view);
    if (name == "tabBar") {
        auto bar = std::dynamic_pointer_cast<VNTabBar>(view);
        tabBar_ = bar;
        if (bar) bar->setDelegate(this);
    } else if (name == "containerView") {
        auto container = std::dynamic_pointer_cast<UIScrollView>(view);
        containerView_ = container;
        if (container) {
            container->setDelegate(this);
            // As an accessibility element of its own, the container would hide the pages' contents
            // from VoiceOver.
            container->setIsAccessibilityElement(false);
        }
    } else if (name == "enableFullAccessOverlayView") {
        enableFullAccessOverlayView_ = view;
    } else if (name == "enableFullAccessOverlayButtonView") {
        enableFullAccessOverlayButtonView_ = view;
    } else if (name == "enableFullAccessOverlayBackground") {
        enableFullAccessOverlayBackground_ = view;
    } else if (name == "notificationView") {
        notificationView_ = view;
    } else if (name == "notificationLabel") {
        notificationLabel_ = std::dynamic_pointer_cast<UILabel>(view);
    }
}

UIViewController* VNTabBarViewController::selectedViewController() const {
    // Null when the list is empty or the index is past its end, so callers test before use.
    return selectedIndex_ < pages_.size() ? pages_[selectedIndex_].get() : nullptr;
}

// Moves only the index: nothing scrolls, the bar isn't told and no page hears of focus. The
// container catches up at the next layoutViewControllers.
void VNTabBarViewController::setSelectedViewController(const UIViewController* page) {
    auto it = std::find_if(pages_.begin(), pages_.end(),
                           [page](const auto& p) { return p.get() == page; });
    if (it != pages_.end()) selectedIndex_ = static_cast<std::size_t>(it - pages_.begin());
}

void VNTabBarViewController::applyStatusBarStyle() {
    UIApplication::sharedApplication().setStatusBarStyle(
        ThemeManager::sharedManager().darkTint() ? UIStatusBarStyle::Default
                                                 : UIStatusBarStyle::LightContent,
        true);
}

// --- Load -----------------------------------------------------------------------------

void VNTabBarViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    applyStatusBarStyle();

    view()->setBackgroundColor(UIColorVantle::navigationBarColor());
    if (auto banner = notificationView()) banner->setBackgroundColor(UIColorVantle::navigationBarColor());
    if (auto bar = tabBar()) bar->setBackgroundColor(UIColor::clearColor());

    ThemeManager& themes = ThemeManager::sharedManager();
    themes.subscribe(this);
    themes.setCurrentTheme(themes.currentTheme(), {}, false);

    std::shared_ptr<UIStoryboard> pagesStoryboard =
        storyboard() ? storyboard() : UIStoryboard::storyboardWithName("Main");
    std::vector<std::shared_ptr<UIViewController>> pages;
    for (const std::string& identifier : pageIdentifiers())
        pages.push_back(pagesStoryboard->instantiateViewControllerWithIdentifier(identifier));
    // These links are weak. The local list keeps the pages alive until setViewControllers has
    // stored them in pages_.
    menu_ = pages[0];
    appearance_ = pages[1];
    badges_ = pages[2];
    settings_ = pages[3];
    setViewControllers(pages);

    // Needs a shared_ptr that already owns the controller, so the view must not be loaded before
    // there is one.
    auto self = shared_from_this();
    for (const auto& page : pages_) {
        VNTabBarViewControllerAdditions::setVantleTabBarViewController(*page, self);
        // Each page that takes one gets an overlay of its own.
        if (VNTabBarViewControllerDelegate* delegate = pageDelegate(page.get());
            delegate && delegate->wantsOverlayView())
            delegate->setOverlayView(makeEnableFullAccessTutorialOverlayView());
    }
    currentPage_ = 0;
    dragEnded_ = false;
    hasForceShownAppearanceView_ = false;

    std::weak_ptr<UIViewController> weak = self;
    // The callback holds a weak pointer because a strong one, kept with the registration, would
    // keep the controller alive, and the destructor that removes the observer would never run.
    NotificationCenter::defaultCenter().addObserver(
        this, UIApplicationDidBecomeActiveNotification, [weak](const Notification&) {
            if (auto me = std::static_pointer_cast<VNTabBarViewController>(weak.lock()))
                me->displayTutorialViewsIfNeeded();
        });
}

std::shared_ptr<UIView> VNTabBarViewController::makeEnableFullAccessTutorialOverlayView() {
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    const CGRect frame = CGRectMake(0, 0, screen.width, screen.height);
    // A factory that returns null falls through to the plain view, just as having no factory does.
    if (const auto& factory = overlayFactory())
        if (auto overlay = factory(frame)) return overlay;
    // Until the overlay's own screen exists: a plain full-screen view that
    // starts hidden, lets touches through and follows its superview's size.
    auto overlay = std::make_shared<UIView>(frame);
    overlay->setHidden(true);
    overlay->setUserInteractionEnabled(false);
    overlay->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    return overlay;
}

void VNTabBarViewController::setOverlayViewFactory(
    std::function<std::shared_ptr<UIView>(CGRect frame)> factory) {
    overlayFactory() = std::move(factory);
}

// Does nothing for a page whose root view isn't a scroll view. The callback keeps a raw this, so
// the observer must be removed before the controller goes away; the destructor does that, and
// setViewControllers does it for pages it replaces.
void VNTabBarViewController::observeOffset(UIViewController& page) {
    auto* scroll = dynamic_cast<UIScrollView*>(page.view().get());
    if (!scroll) return;
    // Kept only to compare addresses, never dereferenced.
    const UIView* observed = scroll;
    scroll->addContentOffsetObserver(this, [this, observed](UIScrollView&, CGPoint) {
        UIViewController* selected = selectedViewController();
        if (!selected || !selected->isViewLoaded()) return;
        if (selected->view().get() == observed ||
            dynamic_cast<UIScrollView*>(selected->view().get()))
            layoutTabBar();
    });
}

void VNTabBarViewController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers) {
    // Compares pointers, so the same pages in the same order return here and keep their views and
    // observers.
    if (controllers == pages_) return;
    view(); // the outlets come with the view
    auto container = containerView();
    for (const auto& old : pages_) {
        if (old->isViewLoaded()) {
            old->view()->removeFromSuperview();
            if (auto* scroll = dynamic_cast<UIScrollView*>(old->view().get()))
                scroll->removeContentOffsetObserver(this);
        }
        // UIKit's containment rules want the null announcement before a page is removed and, for a
        // new page, the didMove call after it is added.
        old->willMoveToParentViewController(nullptr);
        old->removeFromParentViewController();
    }
    pages_ = std::move(controllers);
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (const auto& page : pages_) {
        if (container) container->addSubview(page->view());
        observeOffset(*page);
        addChildViewController(page);
        page->didMoveToParentViewController(this);
        // One entry per page, even if null, so that an index means the same page in pages_ and in
        // the bar's items.
        items.push_back(page->tabBarItem());
    }
    if (auto bar = tabBar()) bar->setItems(std::move(items));
    layoutViewControllers();
}

// --- Layout -------------------------------------------------------------------------------

void VNTabBarViewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    layoutTabBar();
    layoutViewControllers();
}

// Puts page i at i widths from the left. In a container of 320 by 568 with a top inset of 64, page
// 2 gets x 640 and height 504, and four pages make the content 1280 wide.
void VNTabBarViewController::layoutViewControllers() {
    // Brings the container's bounds up to date before they are measured.
    view()->layoutIfNeeded();
    auto container = containerView();
    if (!container) return;
    const CGSize size = container->bounds().size;
    const double top = container->contentInset().top;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->view()->setFrame(
            CGRectMake(static_cast<double>(i) * size.width, 0, size.width, size.height - top));
    container->setContentSize(CGSizeMake(size.width * static_cast<double>(pages_.size()), 0));
    // The width may have changed, so the offset is worked out afresh from the index; the old one
    // could lie between two pages.
    container->setContentOffset(
        CGPointMake(static_cast<double>(selectedIndex_) * size.width, container->contentOffset().y));
}

// Leaves the bar's frame alone. It sets the selected page's scroll indicator insets, the top from
// the container and the bottom from the page itself.
void VNTabBarViewController::layoutTabBar() {
    UIViewController* selected = selectedViewController();
    auto container = containerView();
    if (!selected || !container || !selected->isViewLoaded()) return;
    if (auto* scroll = dynamic_cast<UIScrollView*>(selected->view().get()))
        scroll->setScrollIndicatorInsets(
            UIEdgeInsetsMake(container->contentInset().top, 0, scroll->contentInset().bottom, 0));
}

// Sends the other loaded scroll pages back to offset zero, so that a page coming into view starts
// from its top. Call it while the index still names the page being left, or that page would jump
// in plain sight.
void VNTabBarViewController::layoutSubViewControllerToSelectedViewController() {
    UIViewController* selected = selectedViewController();
    for (const auto& page : pages_) {
        if (page.get() == selected || !page->isViewLoaded()) continue;
        if (auto* scroll = dynamic_cast<UIScrollView*>(page->view().get()))
            scroll->setContentOffset(CGPointMake(0, 0));
    }
}

// --- Paging ---------------------------------------------------------------------------------

std::optional<int> VNTabBarViewController::pageAt(double x, double width, double contentWidth) const {
    // An empty scroll view or one with no content has no page to go to.
    if (width <= 0 || contentWidth <= 0 || pages_.empty()) return std::nullopt;
    // Rounds to the nearest page, with halfway going up. At width 320, x 159 gives -1 + 1 = 0, x
    // 160 gives 0 + 1 = 1 and x 500 gives 1 + 1 = 2.
    const double page = std::floor((x - width * 0.5) / width) + 1;
    // A target past either end of the content is its first or last page.
    const double last = static_cast<double>(pages_.size() - 1);
    // With four pages of 320, x 1500 works out as 5 and is held at 3, and x -200 works out as -1
    // and is held at 0.
    return static_cast<int>(std::clamp(page, 0.0, last));
}

void VNTabBarViewController::scrollViewWillBeginDragging(UIScrollView&) {
    layoutSubViewControllerToSelectedViewController();
}

void VNTabBarViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    // Offsets set by code while no finger is dragging are ignored. So is the glide after a drag,
    // because scrollViewWillEndDragging has already put the indicator at its destination.
    if (!scrollView.isDragging() || dragEnded_) return;
    const double contentWidth = scrollView.contentSize().width;
    if (contentWidth <= 0) return;
    // In content 1280 wide, an offset of 320 gives 0.25.
    if (auto bar = tabBar()) bar->updateScrollPosition(scrollView.contentOffset().x / contentWidth);
}

// Chooses the page from where the scroll will come to rest, not from where the finger left it, so
// the tab and the focus change before the glide ends.
void VNTabBarViewController::scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                                       CGPoint* targetContentOffset) {
    (void)velocity;
    if (!targetContentOffset) return;
    const double width = scrollView.bounds().size.width;
    const double contentWidth = scrollView.contentSize().width;
    std::optional<int> page = pageAt(targetContentOffset->x, width, contentWidth);
    if (!page) return;
    // From here scrollViewDidScroll leaves the indicator alone until scrollViewDidEndDecelerating
    // clears the flag.
    dragEnded_ = true;
    if (auto bar = tabBar()) bar->updateScrollPosition(targetContentOffset->x / contentWidth);
    setSelectedPage(*page);
}

// Repeats the choice from the resting offset. When that agrees with the predicted target,
// setSelectedPage sees no change and the pages aren't told twice.
void VNTabBarViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    const double width = scrollView.bounds().size.width;
    const double contentWidth = scrollView.contentSize().width;
    std::optional<int> page = pageAt(scrollView.contentOffset().x, width, contentWidth);
    if (!page) return;
    dragEnded_ = false;
    if (auto bar = tabBar()) bar->updateScrollPosition(scrollView.contentOffset().x / contentWidth);
    setSelectedPage(*page);
}

// Doesn't scroll, since after a drag the container is already on its way. A negative index is
// ignored, and repeating the current one tells nobody.
void VNTabBarViewController::setSelectedPage(int index) {
    if (index < 0) return;
    const auto chosen = static_cast<std::size_t>(index);
    const bool changed = chosen != selectedIndex_;
    // Stored before the pages are told, because notifySubControllersOfFocus reads it.
    selectedIndex_ = chosen;
    if (!changed) return;
    if (auto bar = tabBar(); bar && chosen < bar->items().size()) bar->setSelectedItem(bar->items()[chosen]);
    notifySubControllersOfFocus();
}

// --- Tab taps -----------------------------------------------------------------------------------

bool VNTabBarViewController::shouldSelectItem(VNTabBar&, UITabBarItem&) {
    // The index still names the old page here, so a newly tapped page is rewound before it scrolls
    // into view.
    layoutSubViewControllerToSelectedViewController();
    return true;
}

// Finds the item by address, so one that the bar doesn't list changes nothing. Unlike
// setSelectedPage, it scrolls and notifies even when the index stays the same.
void VNTabBarViewController::didSelectItem(VNTabBar& tabBar, UITabBarItem& item) {
    const auto& items = tabBar.items();
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.get() == &item; });
    if (it == items.end()) return;
    selectedIndex_ = static_cast<std::size_t>(it - items.begin());
    if (auto container = containerView()) {
        const double width = container->bounds().size.width;
        container->setContentOffset(
            CGPointMake(static_cast<double>(selectedIndex_) * width, container->contentOffset().y), true);
    }
    notifySubControllersOfFocus();
}

// Passes true to the selected page and false to the others, so a page can be told the same state
// more than once.
void VNTabBarViewController::notifySubControllersOfFocus() {
    // didGainFocus may replace the pages or drop the last outside reference to this controller, so
    // self keeps the object alive and the loop walks a copy of the list.
    auto self = shared_from_this();
    const auto pages = pages_;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (VNTabBarViewControllerDelegate* delegate = pageDelegate(pages[i].get()))
            delegate->didGainFocus(*pages[i], i == selectedIndex_);
}

// --- Activation ----------------------------------------------------------------------------------

void VNTabBarViewController::changeToAppearanceTab() {
    // Never inside the activation or appearance call that asked for it.
    std::weak_ptr<UIViewController> weak = shared_from_this();
    // If the controller is gone by the time the queued call runs, nothing happens.
    RunLoop::main().postAfter(RunLoop::Duration::zero(), [weak] {
        if (auto me = std::static_pointer_cast<VNTabBarViewController>(weak.lock()))
            me->_changeToAppearanceTab();
    });
}

// setSelectedPage updates the index and the bar but leaves the container where it is, so
// didSelectItem follows to scroll it to page 1.
void VNTabBarViewController::_changeToAppearanceTab() {
    setSelectedPage(1);
    auto bar = tabBar();
    if (bar && bar->items().size() > 1 && bar->items()[1]) didSelectItem(*bar, *bar->items()[1]);
}

void VNTabBarViewController::didFinishTutorialViewController(UIViewController&) {
    changeToAppearanceTab();
}

// Runs after the view appears and at each activation. Being added to settings is tested first, so
// at most one tutorial is started per call.
void VNTabBarViewController::displayTutorialViewsIfNeeded() {
    const bool active = VantleExtensionSetupStatus::isExtensionActive();
    log(LogLevel::Info, "tabs", ">> displayTutorialViewsIfNeeded " + std::to_string(active ? 1 : 0));
    if (!VantleExtensionSetupStatus::isAddedToSettings()) {
        performSegueWithIdentifier("ShowSettingsTutorial");
        return;
    }
    if (!active) {
        performSegueWithIdentifier("ShowEnableVantle");
        return;
    }
    // Both tutorial branches return before this point, so the jump stays due until set-up is
    // complete. Once the flag is set, later activations leave the user on their chosen tab.
    if (!hasForceShownAppearanceView_) {
        changeToAppearanceTab();
        hasForceShownAppearanceView_ = true;
    }
}

// --- Appearance and theme -------------------------------------------------------------------------

void VNTabBarViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    log(LogLevel::Info, "tabs",
        std::string("viewWillAppear / [VNStatus isExtensionActive] ") +
            (VantleExtensionSetupStatus::isExtensionActive() ? "Yes" : "No"));
    log(LogLevel::Info, "tabs",
        std::string("viewWillAppear / [VNStatus isAddedToSettings] ") +
            (VantleExtensionSetupStatus::isAddedToSettings() ? "Yes" : "No"));
    // Only the selected page is told here; the others keep the state they last heard.
    if (UIViewController* selected = selectedViewController())
        if (VNTabBarViewControllerDelegate* delegate = pageDelegate(selected))
            delegate->didGainFocus(*selected, true);
    applyStatusBarStyle();
}

void VNTabBarViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    displayTutorialViewsIfNeeded();
}

void VNTabBarViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    applyStatusBarStyle();
}

void VNTabBarViewController::didUpdateToTheme(ThemeManager&, const std::string&) {
    // view() would load the screen just to recolour it, and viewDidLoad picks up the current
    // colours anyway.
    if (!isViewLoaded()) return;
    UIView::animateWithDuration(kThemeAnimationDuration, 0, UIViewAnimationOptionAllowUserInteraction,
                                [this] {
                                    view()->setBackgroundColor(UIColorVantle::navigationBarColor());
                                    if (auto bar = tabBar()) bar->changeTheme();
                                    if (auto banner = notificationView())
                                        banner->setBackgroundColor(UIColorVantle::navigationBarColor());
                                });
    applyStatusBarStyle();
}

// Keeps the selected page in place while the width changes. For page 2 going from 320 to 568 wide,
// the offset is set to 640 at once and to 1136 alongside the transition.
void VNTabBarViewController::viewWillTransitionToSize(CGSize size,
                                                      UIViewControllerTransitionCoordinator& coordinator) {
    UIViewController::viewWillTransitionToSize(size, coordinator);
    std::weak_ptr<UIViewController> weak = shared_from_this();
    coordinator.animateAlongsideTransition(
        [weak, size](const UIViewControllerTransitionCoordinator::Context&) {
            auto me = std::static_pointer_cast<VNTabBarViewController>(weak.lock());
            auto container = me ? me->containerView() : nullptr;
            // Uses the coming width from size, because the container's bounds may still be the old
            // ones.
            if (container)
                container->setContentOffset(CGPointMake(static_cast<double>(me->selectedIndex_) * size.width,
                                                        container->contentOffset().y));
        },
        [weak](const UIViewControllerTransitionCoordinator::Context&) {
            // Tells the pages again once the transition is over, in addition to the call made at
            // its start.
            if (auto me = std::static_pointer_cast<VNTabBarViewController>(weak.lock()))
                me->notifySubControllersOfFocus();
        });
    if (auto container = containerView())
        container->setContentOffset(CGPointMake(
            static_cast<double>(selectedIndex_) * container->bounds().size.width,
            container->contentOffset().y));
    notifySubControllersOfFocus();
}

} // namespace vantle
