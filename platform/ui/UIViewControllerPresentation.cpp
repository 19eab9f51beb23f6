// The app side of a controller: presentation, segues, outlets, size
// transitions, its tab item and associated objects.

#include "UIApplication.h"
#include "UINavigationController.h"
#include "UIStoryboard.h"
#include "UIViewController.h"
#include "UIWindow.h"

#include <Error.h>
#include <Log.h>

#include <cstdio>

namespace vantle {

namespace {

std::string describeController(const UIViewController* controller) {
    if (!controller) return "<none>";
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(controller));
    std::string name = controller->storyboardIdentifier();
    return "<" + (name.empty() ? std::string("UIViewController") : name) + ": " + address + ">";
}

} // namespace

// --- Transition coordinator ----------------------------------------------------

bool UIViewControllerTransitionCoordinator::animateAlongsideTransition(Animation animation,
                                                                       Animation completion) {
    // Empty functions are left out here because runAnimations and runCompletions call what they
    // find without a test, and calling an empty std::function throws.
    if (animation) animations_.push_back(std::move(animation));
    if (completion) completions_.push_back(std::move(completion));
    return true;
}

// The list is moved to a local before the loop, so a callback that registers another one doesn't
// disturb the iteration; the new one waits for the next run. A second run without new
// registrations calls nothing.
void UIViewControllerTransitionCoordinator::runAnimations() {
    const auto animations = std::move(animations_);
    animations_.clear();
    for (const auto& animation : animations) animation(context_);
}

void UIViewControllerTransitionCoordinator::runCompletions() {
    const auto completions = std::move(completions_);
    completions_.clear();
    for (const auto& completion : completions) completion(context_);
}

void UIViewController::viewWillTransitionToSize(CGSize size,
                                                UIViewControllerTransitionCoordinator& coordinator) {
    // Overrides further down can drop this controller, and presented_ is still read after the
    // loop, so the object has to outlive the calls. The copied child list lets a child leave
    // during the loop, and the parent_ test then skips it.
    auto self = weak_from_this().lock(); // may be the last owner; null on the stack
    const auto children = children_;
    for (const auto& child : children)
        if (child->parent_ == this) child->viewWillTransitionToSize(size, coordinator);
    if (presented_) presented_->viewWillTransitionToSize(size, coordinator);
}

// --- Title, tab item, navigation ---------------------------------------------------

const std::shared_ptr<UITabBarItem>& UIViewController::tabBarItem() {
    // The title is read only at this moment: a later setTitle changes title_ and leaves an
    // existing item as it is. After setTabBarItem(nullptr) the next call makes a fresh item.
    if (!tabBarItem_) tabBarItem_ = std::make_shared<UITabBarItem>(title_, nullptr, nullptr);
    return tabBarItem_;
}

UINavigationController* UIViewController::navigationController() const {
    // The walk starts at the controller itself, so a navigation controller answers with itself. It
    // follows parent_ and not presenting_, so a modally presented controller does not find the
    // navigation controller of its presenter.
    for (const UIViewController* c = this; c; c = c->parent_) {
        if (auto* navigation =
                dynamic_cast<UINavigationController*>(const_cast<UIViewController*>(c)))
            return navigation;
    }
    return nullptr;
}

// --- Presentation ----------------------------------------------------------------------

UIViewController* UIViewController::presentationRoot() {
    // Climbs through containers first and then over the presentation link, until neither exists.
    // For a child C of a controller P presented by R, the path is C, P, R. Since each request ends
    // at the root, one presented_ slot there is enough to keep the window to a single modal
    // controller.
    UIViewController* root = this;
    while (true) {
        if (root->parent_)
            root = root->parent_;
        else if (root->presenting_)
            root = root->presenting_;
        else
            return root;
    }
}

void UIViewController::presentViewController(std::shared_ptr<UIViewController> controller,
                                             bool animated, std::function<void()> completion) {
    if (!controller) return;
    UIViewController* presenter = presentationRoot();
    // The refusals from here to the window check come before any state changes, so a refused call
    // leaves both controllers as they were. Its completion is not run.
    if (presenter->presented_) {
        log(LogLevel::Warning, "ui",
            "Attempt to present " + describeController(controller.get()) + " on " +
                describeController(presenter) + " which is already presenting " +
                describeController(presenter->presented_.get()));
        return;
    }
    if (controller->presenting_ || controller->parent_) {
        log(LogLevel::Warning, "ui",
            "Attempt to present " + describeController(controller.get()) +
                ", which is already shown elsewhere");
        return;
    }
    // Asking isViewLoaded first avoids loading the presenter's view just to look for a window. The
    // key window serves when that view is not loaded or stands in no window.
    UIWindow* window = presenter->isViewLoaded() ? presenter->view_->window() : nullptr;
    if (!window) window = UIApplication::sharedApplication().keyWindow();
    if (!window) {
        log(LogLevel::Warning, "ui",
            "Attempt to present " + describeController(controller.get()) + " on " +
                describeController(presenter) + " whose view is not in the window hierarchy");
        return;
    }
    // Both links are set before the view is loaded, so viewDidLoad and viewWillAppear can already
    // read presentingViewController, and a presentation they try is refused. presented_ owns the
    // controller, while presenting_ is a plain pointer back that the presenter's destructor
    // clears.
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    controller->beingPresented_ = true;

    const CGRect bounds = window->bounds();
    const auto& view = controller->view();
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // These two calls open transitions that finishPresentation closes, for the presented
    // controller first and the presenter second.
    controller->beginAppearanceTransition(true, animated);
    presenter->beginAppearanceTransition(false, animated);
    // The starting frame must not be animated itself. In a window of 320 by 480 an animated
    // presentation starts at y 480, just below the lower edge, and slides to 0; otherwise the view
    // starts at its final place.
    UIView::performWithoutAnimation([&] {
        view->setFrame(animated ? CGRectMake(0, bounds.size.height, bounds.size.width,
                                             bounds.size.height)
                                : bounds);
    });
    window->addSubview(view);
    // The completion runs later and must not keep the controller alive, so it holds a weak
    // pointer. An unanimated presentation takes the same route with a duration of 0, which leaves
    // finishPresentation as the one place that ends the transition.
    std::weak_ptr<UIViewController> weak = controller;
    UIView::animateWithDuration(
        animated ? kPresentationDuration : 0, 0, UIViewAnimationOptionCurveEaseOut,
        [&] { view->setFrame(bounds); },
        [weak, completion = std::move(completion)](bool) mutable {
            if (auto shown = weak.lock()) shown->finishPresentation(std::move(completion));
        });
}

void UIViewController::finishPresentation(std::function<void()> completion) {
    auto self = shared_from_this();
    beingPresented_ = false;
    endAppearanceTransition();
    // Read again here because the presenter may have been destroyed meanwhile, which sets
    // presenting_ to null.
    if (presenting_) presenting_->endAppearanceTransition();
    if (completion) completion();
}

void UIViewController::dismissViewControllerAnimated(bool animated,
                                                     std::function<void()> completion) {
    // If R presents A, both R and A arrive at R as the presenter, and A is the one dismissed.
    UIViewController* presenter = presented_ ? this : presenting_;
    if (!presenter || !presenter->presented_) {
        // Nothing is presented: the completion still runs, as the platform's does.
        if (completion) RunLoop::main().post(std::move(completion));
        return;
    }
    // A strong copy keeps the controller alive while the appearance methods below run code of the
    // app.
    std::shared_ptr<UIViewController> presented = presenter->presented_;
    // A second request during a dismissal changes nothing, and its completion is dropped.
    if (presented->beingDismissed_) return;
    presented->beingDismissed_ = true;
    presented->beginAppearanceTransition(false, animated);
    presenter->beginAppearanceTransition(true, animated);
    const auto& view = presented->view();
    // Copied before the animation changes it. The view moves down by its own height: from y 0 with
    // height 480 it ends at y 480.
    const CGRect frame = view->frame();
    std::weak_ptr<UIViewController> weak = presented;
    UIView::animateWithDuration(
        animated ? kPresentationDuration : 0, 0, UIViewAnimationOptionCurveEaseIn,
        [&] {
            view->setFrame(CGRectMake(frame.origin.x, frame.origin.y + frame.size.height,
                                      frame.size.width, frame.size.height));
        },
        [weak, completion = std::move(completion)](bool) mutable {
            if (auto gone = weak.lock()) gone->finishDismissal(std::move(completion));
        });
}

void UIViewController::finishDismissal(std::function<void()> completion) {
    // presented_ may be the last owner, and it is reset below while this method is still running.
    auto self = shared_from_this();
    beingDismissed_ = false;
    // The test keeps view() from loading a view merely to remove it.
    if (isViewLoaded()) view_->removeFromSuperview();
    endAppearanceTransition();
    // Read after viewDidDisappear, which can thus still ask for presentingViewController. The
    // pointer is kept in a local because the member is cleared before the presenter is told.
    UIViewController* presenter = presenting_;
    presenting_ = nullptr;
    if (presenter) {
        // The presenter is free again before it hears that it appeared: what
        // it presents from there is shown, not refused.
        presenter->presented_.reset();
        presenter->endAppearanceTransition();
    }
    if (completion) completion();
}

// --- Storyboard --------------------------------------------------------------------------

void UIViewController::setStoryboard(std::shared_ptr<UIStoryboard> storyboard,
                                     std::string identifier,
                                     std::vector<UIStoryboardSegueTemplate> segues) {
    // This has to come before the first call of view(): loadView asks storyboard_ for the scene's
    // view and otherwise makes a plain one.
    storyboard_ = std::move(storyboard);
    storyboardIdentifier_ = std::move(identifier);
    segues_ = std::move(segues);
}

void UIViewController::performSegueWithIdentifier(std::string_view identifier, const void* sender) {
    const UIStoryboardSegueTemplate* found = nullptr;
    // The loop does not stop at a match, so among segues with the same identifier the last one is
    // taken.
    for (const auto& segue : segues_)
        if (segue.identifier == identifier) found = &segue;
    if (!found)
        throw NamedException("NSInvalidArgumentException",
                             "Receiver (" + describeController(this) +
                                 ") has no segue with identifier '" + std::string(identifier) + "'");
    // A copy, because found points into segues_, which a call of setStoryboard from app code would
    // replace.
    const UIStoryboardSegueTemplate segueTemplate = *found;
    if (!storyboard_ || !storyboard_->containsScene(segueTemplate.destination)) {
        log(LogLevel::Warning, "ui",
            "segue '" + segueTemplate.identifier + "' leads to the scene '" +
                segueTemplate.destination + "', which the storyboard does not hold");
        return;
    }
    // Unlike the weak lock used elsewhere, this throws std::bad_weak_ptr when no shared_ptr owns
    // the controller.
    auto self = shared_from_this();
    std::shared_ptr<UIViewController> destination =
        storyboard_->instantiateViewControllerWithIdentifier(segueTemplate.destination);
    UIStoryboardSegue segue(segueTemplate, this, destination);
    // Runs before perform so that an override can hand data to the destination before it is shown.
    prepareForSegue(segue, sender);
    segue.perform();
}

void UIViewController::connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view) {
    // The map stores a weak pointer, so an outlet doesn't prolong the view's life. A second view
    // under the same name replaces the first.
    outlets_.insert_or_assign(std::string(name), view);
}

std::shared_ptr<UIView> UIViewController::outlet(std::string_view name) const {
    // The map's transparent comparison takes the string_view without building a string. An unknown
    // name and a view that is gone both give null.
    auto it = outlets_.find(name);
    return it == outlets_.end() ? nullptr : it->second.lock();
}

// --- Associated objects ------------------------------------------------------------------

void UIViewController::setAssociatedObject(const void* key, std::shared_ptr<void> value,
                                           AssociationPolicy policy) {
    // The policy plays no part when the slot is emptied.
    if (!value) {
        associated_.erase(key);
        return;
    }
    // The variant records the policy by the type it holds, so storing again under a key replaces
    // both the value and the way it is held. A retained object stays until it is replaced, removed
    // or the controller is destroyed.
    if (policy == AssociationPolicy::Assign)
        associated_.insert_or_assign(key, std::weak_ptr<void>(value));
    else
        associated_.insert_or_assign(key, std::move(value));
}

std::shared_ptr<void> UIViewController::associatedObject(const void* key) const {
    auto it = associated_.find(key);
    if (it == associated_.end()) return nullptr;
    // A weak entry whose object is gone stays in the map and reads as null.
    if (const auto* weak = std::get_if<std::weak_ptr<void>>(&it->second)) return weak->lock();
    return std::get<std::shared_ptr<void>>(it->second);
}

} // namespace vantle
