/*
 * Draws a navigation bar and runs a stack of child controllers beneath it. Each bar look is
 * resolved from the bar's own value, then the merged proxy copy in fromProxy_, then a default, and
 * refresh pushes the result into the label and button. Changes to the stack update stack_ first
 * and then usually go through show, which refreshes the bar, places the views, and pairs the
 * appearance calls around one animation. The bar's back button calls back into the controller
 * through backAction, which the controller sets when it makes the bar and clears when it is
 * destroyed.
 */
#include "UINavigationController.h"

#include "UIApplication.h"

#include <algorithm>
#include <map>

namespace vantle {

namespace {

// The process-wide settings bars are styled from. The transparent comparator lets contained be
// searched with a string_view without building a string.
struct Proxies {
    UINavigationBarAppearance general;
    std::map<std::string, UINavigationBarAppearance, std::less<>> contained;
};

Proxies& proxies() {
    static Proxies p;
    return p;
}

// Only a setting that is present overrides. For the image settings an optional holding a null
// pointer counts as present, so a container can take away an image that the general proxy sets.
template <typename T> void overlay(std::optional<T>& into, const std::optional<T>& from) {
    if (from) into = from;
}

// The system's bar colour when nothing else was chosen.
UIColor defaultBarColor() {
    return UIColor::colorWithWhite(0.97, 1);
}

} // namespace

// --- The bar ---------------------------------------------------------------------------

UINavigationBarAppearance& UINavigationBar::appearance() {
    // Bars copy these settings in applyAppearance, so a later change here does not reach a bar
    // until that runs again.
    return proxies().general;
}

UINavigationBarAppearance& UINavigationBar::appearanceWhenContainedIn(
    std::string_view containerClassName) {
    auto& contained = proxies().contained;
    auto it = contained.find(containerClassName);
    // A missing entry is made empty, which overrides nothing. Map entries stay in place when
    // others are added, so the returned reference survives later calls with other names.
    if (it == contained.end()) it = contained.emplace(std::string(containerClassName), UINavigationBarAppearance{}).first;
    return it->second;
}

void UINavigationBar::resetAppearance() {
    // This drops the contained entries, so references from appearanceWhenContainedIn end here,
    // while the one from appearance() stays valid. Bars keep the copy they already merged.
    proxies() = Proxies{};
}

UINavigationBar::UINavigationBar(CGRect frame)
    : UIView(frame), titleLabel_(std::make_shared<UILabel>()),
      backButton_(UIButton::buttonWithType(UIButtonType::System)) {
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(NSTextAlignment::Center);
    addSubview(titleLabel_);
    backButton_->setAccessibilityLabel("Back");
    backButton_->setIsAccessibilityElement(true);
    backButton_->addTarget(this, [this](UIControl&, const UIEvent*) {
        // backAction is read at the tap, not when the target is added, so the owner may set or
        // clear it at any time.
        if (backAction) backAction();
    }, UIControlEventTouchUpInside);
    backButton_->setHidden(true);
    addSubview(backButton_);
    refresh();
}

void UINavigationBar::applyAppearance() {
    // Merging works on a copy, so the shared general settings stay as they are. If the general
    // proxy sets translucent and a red bar tint, and the contained one only sets translucent to
    // false, the bar gets false and red.
    UINavigationBarAppearance merged = proxies().general;
    auto it = proxies().contained.find(containerClassName_);
    if (it != proxies().contained.end()) {
        const UINavigationBarAppearance& inside = it->second;
        overlay(merged.translucent, inside.translucent);
        overlay(merged.barTintColor, inside.barTintColor);
        overlay(merged.tintColor, inside.tintColor);
        overlay(merged.titleTextColor, inside.titleTextColor);
        overlay(merged.backIndicatorImage, inside.backIndicatorImage);
        overlay(merged.backIndicatorTransitionMaskImage, inside.backIndicatorTransitionMaskImage);
    }
    fromProxy_ = merged;
    // The base class setter is called directly because this class's own would raise tintSet_, and
    // the proxy's colour would then count as one chosen on the bar and block later proxies.
    if (!tintSet_ && fromProxy_.tintColor) UIView::setTintColor(fromProxy_.tintColor);
    refresh();
}

void UINavigationBar::didMoveToWindow() {
    // The call also comes when the bar leaves a window, and then there is nothing to style.
    if (window()) applyAppearance();
}

bool UINavigationBar::isTranslucent() const {
    if (translucent_) return *translucent_;
    return fromProxy_.translucent.value_or(true);
}

void UINavigationBar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    refresh();
}

std::optional<UIColor> UINavigationBar::barTintColor() const {
    // A separate flag records the choice, so setting no colour on the bar still hides the proxy's
    // colour and leads to the default in refresh.
    return barTintSet_ ? barTint_ : fromProxy_.barTintColor;
}

void UINavigationBar::setBarTintColor(std::optional<UIColor> color) {
    barTintSet_ = true;
    barTint_ = color;
    refresh();
}

void UINavigationBar::setTintColor(std::optional<UIColor> color) {
    tintSet_ = true;
    UIView::setTintColor(color);
    refresh();
}

std::optional<UIColor> UINavigationBar::titleTextColor() const {
    // There is no flag here: setting the title colour to none hands the choice back to the proxy.
    return titleColor_ ? titleColor_ : fromProxy_.titleTextColor;
}

void UINavigationBar::setTitleTextColor(std::optional<UIColor> color) {
    titleColor_ = color;
    refresh();
}

std::shared_ptr<UIImage> UINavigationBar::backIndicatorImage() const {
    // An image set to null on the bar wins over the proxy too, and refresh then shows the chevron.
    if (backImageSet_) return backImage_;
    return fromProxy_.backIndicatorImage.value_or(nullptr);
}

void UINavigationBar::setBackIndicatorImage(std::shared_ptr<UIImage> image) {
    backImageSet_ = true;
    backImage_ = std::move(image);
    refresh();
}

std::shared_ptr<UIImage> UINavigationBar::backIndicatorTransitionMaskImage() const {
    if (maskImageSet_) return maskImage_;
    return fromProxy_.backIndicatorTransitionMaskImage.value_or(nullptr);
}

void UINavigationBar::setBackIndicatorTransitionMaskImage(std::shared_ptr<UIImage> image) {
    maskImageSet_ = true;
    maskImage_ = std::move(image);
    refresh();
}

void UINavigationBar::setTitle(std::string title) {
    titleLabel_->setText(std::move(title));
}

void UINavigationBar::setShowsBackButton(bool shows) {
    backButton_->setHidden(!shows);
}

// Pushes the resolved look into the subviews. Setters that change an input of the look call it, as
// does applyAppearance.
void UINavigationBar::refresh() {
    UIColor bar = barTintColor().value_or(defaultBarColor());
    // Translucency scales the colour's own alpha: 1 becomes 0.92 and 0.5 becomes 0.46.
    setBackgroundColor(isTranslucent() ? bar.colorWithAlphaComponent(bar.alpha() * 0.92) : bar);
    titleLabel_->setTextColor(titleTextColor().value_or(UIColor::blackColor()));
    std::shared_ptr<UIImage> back = backIndicatorImage();
    // Template rendering uses only the image's shape and colours it with the tint.
    backButton_->setImage(back ? back->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate)
                               : nullptr,
                          UIControlStateNormal);
    // Without an image of its own the button shows the platform's chevron.
    backButton_->setTitle(back ? std::optional<std::string>() : std::optional<std::string>("\u2039"),
                          UIControlStateNormal);
    setNeedsLayout();
}

void UINavigationBar::layoutSubviews() {
    const CGRect b = bounds();
    backButton_->setFrame(CGRectMake(4, 0, 44, b.size.height));
    // Equal margins of 56 on both sides clear the button, which ends at 48, and keep the title
    // centred. A bar 320 wide leaves the title 208, and one narrower than 112 gives it zero rather
    // than a negative width.
    titleLabel_->setFrame(CGRectMake(56, 0, std::max(b.size.width - 112, 0.0), b.size.height));
}

// --- The controller ------------------------------------------------------------------------

UINavigationController::UINavigationController()
    : popGesture_(std::make_shared<UIGestureRecognizer>()) {
    // It never recognizes, so holding back the ends of touches for it would
    // keep every control of a pushed screen from ever seeing its touch end.
    popGesture_->setDelaysTouchesEnded(false);
}

UINavigationController::UINavigationController(std::shared_ptr<UIViewController> rootViewController)
    : UINavigationController() {
    // No shared_ptr owns this object yet, so weak_from_this yields nothing during this call.
    if (rootViewController) setViewControllers({std::move(rootViewController)});
}

UINavigationController::~UINavigationController() {
    // The bar may outlive its controller in someone's hands.
    if (bar_) bar_->backAction = nullptr;
}

// Makes the bar on first use, so it can be styled before the controller's view exists. The back
// action holds a plain pointer to this controller, which is why the destructor has to clear it.
UINavigationBar& UINavigationController::navigationBar() {
    if (!bar_) {
        bar_ = std::make_shared<UINavigationBar>();
        bar_->setContainerClassName(containerClassName());
        bar_->backAction = [this] { popViewControllerAnimated(true); };
    }
    return *bar_;
}

UIViewController* UINavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

UIViewController* UINavigationController::visibleViewController() const {
    if (UIViewController* presented = presentedViewController()) return presented;
    return topViewController();
}

void UINavigationController::loadView() {
    // A subclass's kind is known only once it is made, never in a constructor.
    navigationBar().setContainerClassName(containerClassName());
    auto view = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
    view->setBackgroundColor(UIColor::whiteColor());
    // The view is set before the rest because layoutContent returns early until one is loaded.
    setView(view);
    view->addSubview(navigationBar().shared_from_this());
    // Index 0 puts the content under the bar, which was added just before.
    if (!stack_.empty()) view->insertSubview(stack_.back()->view(), 0);
    view->addGestureRecognizer(popGesture_);
    refreshBar();
    layoutContent();
}

// True from viewWillAppear until viewDidDisappear, provided the view is also in a window. It
// decides whether show animates and sends appearance calls.
bool UINavigationController::isShown() const {
    return appeared_ && isViewLoaded() && const_cast<UINavigationController*>(this)->view()->window();
}

// Reads the bar's current frame, so layoutContent places the bar first. In a 320 by 568 view with
// an opaque bar ending at 64, the content starts at 64 and is 504 high; with a translucent or
// hidden bar it gets all 568.
CGRect UINavigationController::contentFrame() const {
    const CGRect b = const_cast<UINavigationController*>(this)->view()->bounds();
    if (barHidden_ || !bar_ || bar_->isTranslucent()) return b;
    const double top = bar_->frame().maxY();
    return CGRectMake(0, top, b.size.width, std::max(b.size.height - top, 0.0));
}

void UINavigationController::layoutContent() {
    if (!isViewLoaded()) return;
    const CGRect b = view()->bounds();
    const double statusBar = UIApplication::sharedApplication().statusBarFrame().size.height;
    navigationBar().setFrame(CGRectMake(0, statusBar, b.size.width, UINavigationBar::kHeight));
    navigationBar().setHidden(barHidden_);
    // A top controller whose view is not loaded is left alone, so that layout does not force it to
    // load.
    if (UIViewController* top = topViewController(); top && top->isViewLoaded())
        top->view()->setFrame(contentFrame());
}

void UINavigationController::viewDidLayoutSubviews() {
    layoutContent();
}

void UINavigationController::refreshBar() {
    UIViewController* top = topViewController();
    navigationBar().setTitle(top ? top->title() : std::string());
    navigationBar().setShowsBackButton(stack_.size() > 1);
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    (void)animated;
    // The change takes effect at once, whatever animated says.
    barHidden_ = hidden;
    layoutContent();
}

// Swaps the outgoing controller's view for the incoming one; either may be null. Callers update
// stack_ first, because refreshBar reads the new top from it. The direction sets the offsets: with
// a width of 320, a push brings the new view in from 320 and moves the old one to -96, and a pop
// runs the same path backwards.
void UINavigationController::show(const std::shared_ptr<UIViewController>& incoming,
                                  const std::shared_ptr<UIViewController>& outgoing,
                                  bool animated, bool forward, std::function<void()> done) {
    refreshBar();
    if (!isViewLoaded()) {
        // Without a view there is no transition to wait for, so the caller's last step runs now.
        if (done) done();
        return;
    }
    // Read once and kept for the completion, so that each begin of an appearance transition gets
    // its matching end even if the controller leaves the window meanwhile.
    const bool shown = isShown();
    const CGRect frame = contentFrame();
    const double width = frame.size.width;
    animated = animated && shown;
    if (incoming) {
        const auto& view = incoming->view();
        // The start frame must apply at once; inside a caller's animation block it would otherwise
        // be animated itself.
        UIView::performWithoutAnimation([&] {
            CGRect start = frame;
            if (animated) start.origin.x += forward ? width : -width * 0.3;
            view->setFrame(start);
        });
        UIView& container = *this->view();
        if (view->superview() != &container) {
            // Below the bar: a pushed view over the one it covers, a view
            // coming back under the one that leaves.
            const auto& subviews = container.subviews();
            auto indexOf = [&](const UIView* v) {
                auto it = std::find_if(subviews.begin(), subviews.end(),
                                       [v](const auto& s) { return s.get() == v; });
                return static_cast<std::size_t>(it - subviews.begin());
            };
            // Inserting at the bar's own index puts the view directly beneath it.
            std::size_t index = indexOf(bar_.get());
            if (!forward && outgoing && outgoing->isViewLoaded() &&
                outgoing->view()->superview() == &container)
                index = indexOf(outgoing->view().get());
            container.insertSubview(view, index);
        }
        if (shown) incoming->beginAppearanceTransition(true, animated);
    }
    if (outgoing && shown) outgoing->beginAppearanceTransition(false, animated);
    std::weak_ptr<UIViewController> weakIncoming = incoming, weakOutgoing = outgoing;
    // A transition without animation takes the same path with a duration of zero, so the clean-up
    // stays in one place. The animation block captures locals by reference and so depends on
    // running before show returns.
    UIView::animateWithDuration(
        animated ? kTransitionDuration : 0, 0, UIViewAnimationOptionCurveEaseInOut,
        [&] {
            if (incoming) incoming->view()->setFrame(frame);
            if (outgoing && outgoing->isViewLoaded()) {
                CGRect end = frame;
                end.origin.x += forward ? -width * 0.3 : width;
                outgoing->view()->setFrame(end);
            }
        },
        [weakIncoming, weakOutgoing, shown, done = std::move(done)](bool) {
            auto in = weakIncoming.lock();
            auto out = weakOutgoing.lock();
            // The covered or popped view leaves the hierarchy only now, since it has to stay
            // visible while it slides.
            if (out && out->isViewLoaded()) out->view()->removeFromSuperview();
            if (shown) {
                if (in) in->endAppearanceTransition();
                if (out) out->endAppearanceTransition();
            }
            // This runs after the appearance calls have ended, so a popped controller is detached
            // from its parent only once it has disappeared.
            if (done) done();
        });
}

void UINavigationController::setViewControllers(
    std::vector<std::shared_ptr<UIViewController>> controllers, bool animated) {
    // Holds this controller through the callbacks below, which could release its last owner.
    auto self = weak_from_this().lock();
    std::shared_ptr<UIViewController> oldTop = stack_.empty() ? nullptr : stack_.back();
    for (const auto& old : stack_) {
        // Controllers present in both stacks keep their parent and are told nothing about leaving.
        if (std::find(controllers.begin(), controllers.end(), old) != controllers.end()) continue;
        old->willMoveToParentViewController(nullptr);
        // The old top's view stays in place, because show moves it out and removes it.
        if (old != oldTop && old->isViewLoaded()) old->view()->removeFromSuperview();
        old->removeFromParentViewController();
    }
    stack_.clear();
    for (const auto& controller : controllers) {
        // Null entries are dropped, so stack_ never holds one from here.
        if (!controller) continue;
        addChildViewController(controller);
        stack_.push_back(controller);
    }
    std::shared_ptr<UIViewController> newTop = stack_.empty() ? nullptr : stack_.back();
    // With the same top nothing slides, but the bar is still refreshed because the stack's depth,
    // and with it the back button, may differ.
    if (newTop == oldTop) {
        refreshBar();
        return;
    }
    // A new top comes in as a push, even when it was lower in the old stack.
    show(newTop, oldTop, animated, true, [] {});
    for (const auto& controller : stack_) controller->didMoveToParentViewController(this);
}

void UINavigationController::pushViewController(std::shared_ptr<UIViewController> controller,
                                                bool animated) {
    // A controller may be on the stack only once; pushing null or one already there does nothing.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    std::shared_ptr<UIViewController> outgoing = stack_.empty() ? nullptr : stack_.back();
    addChildViewController(controller);
    stack_.push_back(controller);
    std::weak_ptr<UIViewController> weak = controller, weakSelf = weak_from_this();
    show(controller, outgoing, animated, true, [weak, weakSelf] {
        auto pushed = weak.lock();
        auto self = weakSelf.lock();
        // The controller may have been popped or moved to another parent before the animation
        // ended, and then it must not be told that it arrived here.
        if (pushed && self && pushed->parentViewController() == self.get())
            pushed->didMoveToParentViewController(self.get());
    });
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    // The root cannot be popped; an empty stack ends here too.
    if (stack_.size() <= 1) return nullptr;
    auto self = weak_from_this().lock();
    std::shared_ptr<UIViewController> popped = stack_.back();
    // The stack shrinks before show, so that the bar's title and back button already describe the
    // controller coming back.
    stack_.pop_back();
    popped->willMoveToParentViewController(nullptr);
    show(stack_.back(), popped, animated, false,
         [popped] { popped->removeFromParentViewController(); });
    return popped;
}

void UINavigationController::popToRootViewControllerAnimated(bool animated) {
    // Takes out the controllers between root and top so that a single slide remains. From A, B, C,
    // D it removes C, then B, and the final pop slides D away to reveal A.
    while (stack_.size() > 2) {
        std::shared_ptr<UIViewController> middle = stack_[stack_.size() - 2];
        stack_.erase(stack_.end() - 2);
        middle->willMoveToParentViewController(nullptr);
        middle->removeFromParentViewController();
    }
    popViewControllerAnimated(animated);
}

void UINavigationController::viewWillAppear(bool animated) {
    appeared_ = true;
    // Automatic forwarding is switched off, so the four appearance methods pass each phase on to
    // the top controller by hand.
    if (UIViewController* top = topViewController()) top->beginAppearanceTransition(true, animated);
}

void UINavigationController::viewDidAppear(bool animated) {
    (void)animated;
    if (UIViewController* top = topViewController()) top->endAppearanceTransition();
}

void UINavigationController::viewWillDisappear(bool animated) {
    if (UIViewController* top = topViewController()) top->beginAppearanceTransition(false, animated);
}

void UINavigationController::viewDidDisappear(bool animated) {
    (void)animated;
    // Cleared only when the disappearance is complete, so changes made while the view is leaving
    // can still count as shown.
    appeared_ = false;
    if (UIViewController* top = topViewController()) top->endAppearanceTransition();
}

} // namespace vantle
