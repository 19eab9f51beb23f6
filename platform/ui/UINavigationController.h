#pragma once
// A stack of controllers under a navigation bar: the top one's view fills
// the space below the bar (all of it while the bar is hidden or
// translucent); pushing slides a controller in from the right, popping
// slides it back out. Only the top controller hears of appearance.
//
// Navigation bars take their look from the appearance proxy when they
// enter a window: the general one, then the one for bars inside a given
// kind of navigation controller (its containerClassName). What code sets
// on a bar itself wins over both.

#include "UIButton.h"
#include "UIGestureRecognizer.h"
#include "UILabel.h"
#include "UIView.h"
#include "UIViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

// Settings of the proxy; an absent one leaves the bar's own. A back
// indicator set to none resets the image to the platform's chevron.
struct UINavigationBarAppearance {
    std::optional<bool> translucent;
    std::optional<UIColor> barTintColor;
    std::optional<UIColor> tintColor;
    std::optional<UIColor> titleTextColor;
    std::optional<std::shared_ptr<UIImage>> backIndicatorImage;
    std::optional<std::shared_ptr<UIImage>> backIndicatorTransitionMaskImage;
};

class UINavigationBar : public UIView {
public:
    static constexpr double kHeight = 44;

    static UINavigationBarAppearance& appearance();
    static UINavigationBarAppearance& appearanceWhenContainedIn(std::string_view containerClassName);
    // Back to a proxy with nothing set (tests).
    static void resetAppearance();

    explicit UINavigationBar(CGRect frame = {});

    const std::string& containerClassName() const { return containerClassName_; }
    void setContainerClassName(std::string name) { containerClassName_ = std::move(name); }
    // Takes what the proxies say for every property not set on the bar itself.
    void applyAppearance();

    bool isTranslucent() const;
    void setTranslucent(bool translucent);
    std::optional<UIColor> barTintColor() const;
    void setBarTintColor(std::optional<UIColor> color);
    void setTintColor(std::optional<UIColor> color) override;
    std::optional<UIColor> titleTextColor() const;
    void setTitleTextColor(std::optional<UIColor> color);
    std::shared_ptr<UIImage> backIndicatorImage() const;
    void setBackIndicatorImage(std::shared_ptr<UIImage> image);
    std::shared_ptr<UIImage> backIndicatorTransitionMaskImage() const;
    void setBackIndicatorTransitionMaskImage(std::shared_ptr<UIImage> image);

    // What it shows: the top controller's title and, when there is one to
    // go back to, a back button.
    void setTitle(std::string title);
    void setShowsBackButton(bool shows);
    UILabel& titleLabel() const { return *titleLabel_; }
    UIButton& backButton() const { return *backButton_; }
    std::function<void()> backAction;

    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    void refresh();

    std::string containerClassName_ = "UINavigationController";
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> backButton_;
    // Set on the bar itself.
    std::optional<bool> translucent_;
    bool barTintSet_ = false;
    std::optional<UIColor> barTint_;
    bool tintSet_ = false;
    std::optional<UIColor> titleColor_;
    bool backImageSet_ = false;
    std::shared_ptr<UIImage> backImage_;
    bool maskImageSet_ = false;
    std::shared_ptr<UIImage> maskImage_;
    // From the proxies.
    UINavigationBarAppearance fromProxy_;
};

class UINavigationController : public UIViewController {
public:
    static constexpr double kTransitionDuration = 0.35;

    UINavigationController();
    explicit UINavigationController(std::shared_ptr<UIViewController> rootViewController);
    ~UINavigationController() override;

    // The kind of container, as appearance proxies name it.
    virtual std::string containerClassName() const { return "UINavigationController"; }

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                            bool animated = false);
    void pushViewController(std::shared_ptr<UIViewController> controller, bool animated);
    // None when only the root is left.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    void popToRootViewControllerAnimated(bool animated);
    UIViewController* topViewController() const;
    // The top controller, or what it presents.
    UIViewController* visibleViewController() const;

    UINavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    // The edge swipe that pops; screens may switch it off.
    UIGestureRecognizer* interactivePopGestureRecognizer() const { return popGesture_.get(); }

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }

private:
    CGRect contentFrame() const;
    void layoutContent();
    void refreshBar();
    bool isShown() const;
    void show(const std::shared_ptr<UIViewController>& incoming,
              const std::shared_ptr<UIViewController>& outgoing, bool animated, bool forward,
              std::function<void()> done);

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> bar_;
    bool barHidden_ = false;
    std::shared_ptr<UIGestureRecognizer> popGesture_;
    bool appeared_ = false;
};

} // namespace vantle
