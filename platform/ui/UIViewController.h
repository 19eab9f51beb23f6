#pragma once
// A controller of one view tree: it makes its view when first asked
// (loadView, then viewDidLoad), hears when the view appears and
// disappears and when it lays out, and holds child controllers.
//
// Appearance, traits and memory warnings come from the system (here, the
// host that presents the controller): beginAppearanceTransition and
// endAppearanceTransition call the view's will/did methods on the
// controller and then on its children.

#include "UIScreen.h"
#include "UIView.h"

#include <memory>
#include <vector>

namespace vantle {

using UIInterfaceOrientationMask = unsigned;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskPortrait = 1u << 1;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskPortraitUpsideDown = 1u << 2;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskLandscapeRight = 1u << 3;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskLandscapeLeft = 1u << 4;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskLandscape =
    UIInterfaceOrientationMaskLandscapeLeft | UIInterfaceOrientationMaskLandscapeRight;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskAll =
    UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskPortraitUpsideDown |
    UIInterfaceOrientationMaskLandscape;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskAllButUpsideDown =
    UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskLandscape;

class UIViewController : public std::enable_shared_from_this<UIViewController> {
public:
    UIViewController();
    virtual ~UIViewController();
    UIViewController(const UIViewController&) = delete;
    UIViewController& operator=(const UIViewController&) = delete;

    // --- The view -------------------------------------------------------------
    // Loads it first when there is none yet.
    const std::shared_ptr<UIView>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // A controller owns its view; the view knows its controller.
    void setView(std::shared_ptr<UIView> view);
    // Makes the view: a plain one of the screen's size unless overridden
    // (an override sets the view with setView).
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}
    virtual UIInterfaceOrientationMask supportedInterfaceOrientations() const {
        return UIInterfaceOrientationMaskAllButUpsideDown;
    }

    // --- Traits ---------------------------------------------------------------
    const UITraitCollection& traitCollection() const { return traits_; }
    virtual void traitCollectionDidChange(const UITraitCollection* previous) { (void)previous; }

    // --- Children -------------------------------------------------------------
    // Adding a child that is already this controller's changes nothing;
    // one of another parent leaves it first. willMoveToParentViewController
    // runs before; the caller sends didMove once the child's view is placed.
    void addChildViewController(std::shared_ptr<UIViewController> child);
    // Sends didMoveToParentViewController(null); the caller sent willMove.
    void removeFromParentViewController();
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const {
        return children_;
    }
    UIViewController* parentViewController() const { return parent_; }
    virtual void willMoveToParentViewController(UIViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(UIViewController* parent) { (void)parent; }

    // --- What the system sends ---------------------------------------------
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    // New traits (the screen turned, the host changed size); the
    // controller and its children hear of an actual change.
    void setTraitCollection(const UITraitCollection& traits);

private:
    enum class Appearance { None, Appearing, Disappearing };

    std::shared_ptr<UIView> view_;
    std::vector<std::shared_ptr<UIViewController>> children_;
    UIViewController* parent_ = nullptr;
    UITraitCollection traits_;
    Appearance transition_ = Appearance::None;
    bool transitionAnimated_ = false;
};

} // namespace vantle
