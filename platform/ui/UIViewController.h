#pragma once
// A controller of one view tree: it makes its view when first asked
// (loadView, then viewDidLoad), hears when the view appears and
// disappears and when it lays out, and holds child controllers.
//
// Appearance, traits and memory warnings come from the system (here, the
// host that presents the controller): beginAppearanceTransition and
// endAppearanceTransition call the view's will/did methods on the
// controller and then on its children.
//
// The app side: a controller made from a storyboard scene knows its
// storyboard, its scene's segues and outlets; it presents other
// controllers modally (one at a time in the whole window); it hears of a
// coming change of size; and other code may keep objects on it.

#include "UIScreen.h"
#include "UITabBarItem.h"
#include "UIView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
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

class UINavigationController;
class UIStoryboard;
class UIStoryboardSegue;

// What a controller learns of a change of size it is about to go through.
class UIViewControllerTransitionCoordinator {
public:
    struct Context {
        CGSize targetSize;
        double transitionDuration = 0;
        bool isAnimated = false;
    };
    using Animation = std::function<void(const Context& context)>;

    explicit UIViewControllerTransitionCoordinator(Context context) : context_(context) {}

    // The animation runs inside the transition's animation block, the
    // completion once the transition is over.
    bool animateAlongsideTransition(Animation animation, Animation completion);
    const Context& context() const { return context_; }
    double transitionDuration() const { return context_.transitionDuration; }

    // For the transition's driver.
    void runAnimations();
    void runCompletions();

private:
    Context context_;
    std::vector<Animation> animations_;
    std::vector<Animation> completions_;
};

// How an associated object is held: weakly (it may go away, and then reads
// as none) or owned by the controller.
enum class AssociationPolicy { Assign, Retain };

// A storyboard segue as its scene names it: the destination scene and how
// the destination is shown.
struct UIStoryboardSegueTemplate {
    enum class Kind { Present, Show };
    std::string identifier;
    std::string destination;
    Kind kind = Kind::Present;
    bool animated = true;
};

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
    // A container that forwards appearance itself (to some children only)
    // answers false.
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }
    // The view is about to take this size. The default tells the children
    // and the presented controller.
    virtual void viewWillTransitionToSize(CGSize size,
                                          UIViewControllerTransitionCoordinator& coordinator);

    // --- Title, tab item, navigation ---------------------------------------
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // Made on first use, with the controller's title.
    const std::shared_ptr<UITabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<UITabBarItem> item) { tabBarItem_ = std::move(item); }
    // The nearest navigation controller among the controller and its parents.
    UINavigationController* navigationController() const;

    // --- Modal presentation ---------------------------------------------------
    // Full screen over the window's root controller, which becomes the
    // presenting one. While a controller is presented (or a presentation or
    // dismissal is under way) another presentation is refused with a
    // warning in the log. The completion runs once the view is in place.
    void presentViewController(std::shared_ptr<UIViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses the controller this one presents, or else the one that
    // presents this one.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    UIViewController* presentedViewController() const { return presented_.get(); }
    UIViewController* presentingViewController() const { return presenting_; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    // How long an animated presentation or dismissal takes.
    static constexpr double kPresentationDuration = 0.35;

    // --- Storyboard -------------------------------------------------------------
    // Set by the storyboard that made the controller.
    const std::shared_ptr<UIStoryboard>& storyboard() const { return storyboard_; }
    const std::string& storyboardIdentifier() const { return storyboardIdentifier_; }
    void setStoryboard(std::shared_ptr<UIStoryboard> storyboard, std::string identifier,
                       std::vector<UIStoryboardSegueTemplate> segues);
    const std::vector<UIStoryboardSegueTemplate>& segueTemplates() const { return segues_; }
    // Raises NamedException "NSInvalidArgumentException" when the scene has
    // no segue of that identifier. A segue whose destination scene the
    // storyboard does not hold is logged and does nothing.
    void performSegueWithIdentifier(std::string_view identifier, const void* sender = nullptr);
    virtual void prepareForSegue(UIStoryboardSegue& segue, const void* sender) {
        (void)segue;
        (void)sender;
    }
    // Outlets: the storyboard hands over each view its scene names, after
    // the view is loaded. The default keeps them, not owned, for outlet().
    virtual void connectOutlet(std::string_view name, const std::shared_ptr<UIView>& view);
    std::shared_ptr<UIView> outlet(std::string_view name) const;
    template <typename T> std::shared_ptr<T> outlet(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(outlet(name));
    }
    // After the storyboard made the controller and set its scene.
    virtual void awakeFromNib() {}

    // --- Associated objects ----------------------------------------------------
    // Under a key of the caller's own (the address of a static); storing
    // none empties the slot.
    void setAssociatedObject(const void* key, std::shared_ptr<void> value,
                             AssociationPolicy policy);
    std::shared_ptr<void> associatedObject(const void* key) const;
    template <typename T> std::shared_ptr<T> associatedObject(const void* key) const {
        return std::static_pointer_cast<T>(associatedObject(key));
    }

private:
    enum class Appearance { None, Appearing, Disappearing };

    std::shared_ptr<UIView> view_;
    std::vector<std::shared_ptr<UIViewController>> children_;
    UIViewController* parent_ = nullptr;
    UITraitCollection traits_;
    Appearance transition_ = Appearance::None;
    bool transitionAnimated_ = false;

    // The root of the presentation chain this controller belongs to.
    UIViewController* presentationRoot();
    void finishPresentation(std::function<void()> completion);
    void finishDismissal(std::function<void()> completion);

    std::string title_;
    std::shared_ptr<UITabBarItem> tabBarItem_;
    std::shared_ptr<UIViewController> presented_;
    UIViewController* presenting_ = nullptr;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    std::shared_ptr<UIStoryboard> storyboard_;
    std::string storyboardIdentifier_;
    std::vector<UIStoryboardSegueTemplate> segues_;
    std::map<std::string, std::weak_ptr<UIView>, std::less<>> outlets_;
    std::map<const void*, std::variant<std::weak_ptr<void>, std::shared_ptr<void>>> associated_;
};

} // namespace vantle
