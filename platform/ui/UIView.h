#pragma once
// A rectangle of the screen in a tree of views. Views live in shared_ptrs:
// a view keeps its subviews and its gesture recognizers alive, and knows its
// superview without owning it.
//
// Geometry follows the platform: a view has a centre (in its superview's
// coordinates) and bounds (its own coordinates, whose origin is what the
// view shows at its top-left corner, a scroll offset); the frame is derived
// from the two and the transform. Changing the size of the bounds asks for
// layout.
//
// Every view has a layer, which holds its geometry and appearance; the
// view is the layer's delegate and draws its own content (a label's text)
// in drawRect when the layer tree is rendered. The view tree's order is
// its layers' order; a view's layer may hold further layers of its own.

#include "CALayer.h"
#include "CGAffineTransform.h"
#include "UIColor.h"
#include "UIResponder.h"

#include <VNGeometry.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class CGContext;
class NSLayoutConstraint;
class UIEvent;
class UIGestureRecognizer;
class UIViewController;
class UIWindow;

// Which of a view's margins and sizes follow its superview's size.
using UIViewAutoresizing = unsigned;
inline constexpr UIViewAutoresizing UIViewAutoresizingNone = 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleLeftMargin = 1u << 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleWidth = 1u << 1;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleRightMargin = 1u << 2;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleTopMargin = 1u << 3;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleHeight = 1u << 4;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleBottomMargin = 1u << 5;

using UIViewAnimationOptions = unsigned;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAllowUserInteraction = 1u << 1;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionBeginFromCurrentState = 1u << 2;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseInOut = 0u << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseIn = 1u << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseOut = 2u << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveLinear = 3u << 16;

using UIAccessibilityTraits = std::uint64_t;
inline constexpr UIAccessibilityTraits UIAccessibilityTraitNone = 0;
inline constexpr UIAccessibilityTraits UIAccessibilityTraitButton = 1u << 0;
inline constexpr UIAccessibilityTraits UIAccessibilityTraitStaticText = 1u << 6;
inline constexpr UIAccessibilityTraits UIAccessibilityTraitKeyboardKey = 1u << 10;
inline constexpr UIAccessibilityTraits UIAccessibilityTraitAllowsDirectInteraction = 1u << 13;

class UIView : public UIResponder,
               public CALayerDelegate,
               public std::enable_shared_from_this<UIView> {
public:
    explicit UIView(CGRect frame = {});
    ~UIView() override;

    // Geometry.
    CGRect frame() const;
    virtual void setFrame(CGRect frame);
    CGRect bounds() const { return layer_->bounds(); }
    virtual void setBounds(CGRect bounds);
    CGPoint center() const { return layer_->position(); }
    virtual void setCenter(CGPoint center);
    // Turns the view about its centre; the frame is the box around it.
    CGAffineTransform transform() const { return layer_->affineTransform(); }
    void setTransform(CGAffineTransform transform) { layer_->setAffineTransform(transform); }

    // Hierarchy. Adding a view that has a superview moves it.
    UIView* superview() const { return superview_; }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    void addSubview(std::shared_ptr<UIView> view);
    void insertSubview(std::shared_ptr<UIView> view, std::size_t atIndex);
    void removeFromSuperview();
    void bringSubviewToFront(UIView* view);
    void sendSubviewToBack(UIView* view);
    // True for the view itself too.
    bool isDescendantOfView(const UIView* view) const;
    // The view itself or the first of its descendants (depth first) with the tag.
    UIView* viewWithTag(int tag);
    // The window at the root of the tree, null when the tree has none.
    virtual UIWindow* window() const;

    // Notices of changes to the tree, for subclasses.
    virtual void didAddSubview(UIView* subview) { (void)subview; }
    virtual void willRemoveSubview(UIView* subview) { (void)subview; }
    virtual void willMoveToSuperview(UIView* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(UIWindow* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}

    // Appearance; the layer holds it.
    bool isHidden() const { return layer_->isHidden(); }
    virtual void setHidden(bool hidden);
    double alpha() const { return layer_->opacity(); }
    virtual void setAlpha(double alpha); // clamped to 0…1
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    virtual void setClipsToBounds(bool clips);
    // None by default: the view shows what is behind it.
    std::optional<UIColor> backgroundColor() const { return layer_->backgroundColor(); }
    virtual void setBackgroundColor(std::optional<UIColor> color);
    // The colour controls draw their accents in: the view's own, else its
    // superview's, else the system's blue.
    UIColor tintColor() const;
    virtual void setTintColor(std::optional<UIColor> color);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Interaction. A view that does not take part in interaction is skipped
    // by hit testing, with its subviews.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // When off (the default), the view's own handlers see only the first of
    // several touches that are on it at once; its recognizers still see all.
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }

    // Layout: layoutIfNeeded runs layoutSubviews on this view and every
    // view below it that asked for layout, parents before children; a
    // controller's view tells its controller before and after.
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // The size the view would like within the given one: its own, unless
    // a subclass knows better. sizeToFit takes it.
    virtual CGSize sizeThatFits(CGSize size) const;
    void sizeToFit();

    // Autoresizing: when a view's bounds change size, each subview whose
    // mask says so takes its share of the change, in proportion to the
    // flexible parts' sizes (when autoresizesSubviews is on, the default).
    UIViewAutoresizing autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(UIViewAutoresizing mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

    // Constraints, as far as they are used: a view keeps the constraints
    // added to it; updateConstraintsIfNeeded runs updateConstraints on the
    // views below that asked for it (deepest first), then on this one.
    // Only the system's input-view layout reads them (UIInputView.h).
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const {
        return constraints_;
    }
    void addConstraint(std::shared_ptr<NSLayoutConstraint> constraint);
    void removeConstraint(const NSLayoutConstraint* constraint);
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool on) { translatesMask_ = on; }
    void setNeedsUpdateConstraints() { needsUpdateConstraints_ = true; }
    bool needsUpdateConstraints() const { return needsUpdateConstraints_; }
    void updateConstraintsIfNeeded();
    virtual void updateConstraints() {}

    // Drawing: the layer draws the background, corners and sublayers; the
    // view draws its own content here, in its bounds' coordinates, into
    // UIGraphicsGetCurrentContext(). Content is drawn at every render;
    // setNeedsDisplay tells a window that it changed.
    CALayer& layer() const { return *layer_; }
    virtual void drawRect(CGRect rect) { (void)rect; }
    void setNeedsDisplay() { layer_->setNeedsDisplay(); }
    void drawLayer(CALayer& layer, CGContext& context) override;

    // Accessibility, as a screen reader would see the view.
    bool isAccessibilityElement() const { return isAccessibilityElement_; }
    void setIsAccessibilityElement(bool on) { isAccessibilityElement_ = on; }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    UIAccessibilityTraits accessibilityTraits() const { return accessibilityTraits_; }
    void setAccessibilityTraits(UIAccessibilityTraits traits) { accessibilityTraits_ = traits; }

    // After a storyboard (or another description) made the view and its
    // subviews and set their properties.
    virtual void awakeFromNib() {}

    // The controller whose view this is; null for other views.
    UIViewController* viewController() const { return viewController_; }

    // Animations: the changes the block makes to views (and layers) are
    // recorded as animations of this duration, delay and curve, and take
    // effect at once; the completion runs on the run loop once they all
    // stopped, told whether they ran to their end (CATransaction.h).
    static void animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                    const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = {});
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& actions);

    // Hit testing: the deepest visible, interactive view under the point
    // (in this view's coordinates), the frontmost subview first; null when
    // the point is outside this view or the view takes no touches (hidden,
    // alpha below 0.01, interaction off).
    virtual UIView* hitTest(CGPoint point, const UIEvent* event);
    virtual bool pointInside(CGPoint point, const UIEvent* event) const;

    // Point and rectangle conversion between views of one tree; a null view
    // stands for the window's coordinates (the root's when there is no window).
    CGPoint convertPoint(CGPoint point, const UIView* toView) const;
    CGPoint convertPointFromView(CGPoint point, const UIView* fromView) const;
    CGRect convertRect(CGRect rect, const UIView* toView) const;
    CGRect convertRectFromView(CGRect rect, const UIView* fromView) const;

    // Gesture recognizers, in the order they were added. Removing one
    // resets it.
    void addGestureRecognizer(std::shared_ptr<UIGestureRecognizer> recognizer);
    void removeGestureRecognizer(UIGestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const {
        return gestureRecognizers_;
    }

    UIResponder* nextResponder() const override { return superview_; }

protected:
    // For a subclass drawn by another kind of layer (a gradient).
    UIView(CGRect frame, std::shared_ptr<CALayer> layer);

private:
    friend class NSLayoutConstraint;
    friend class UIViewController;

    void runLayout();
    // Puts a subview's layer where the subview stands among its siblings.
    void stackLayer(UIView& subview);
    // Applies the subviews' autoresizing masks to a change of size.
    void resizeSubviews(CGSize oldSize);
    void detachFromSuperview();
    void notifyWillMoveToWindow(UIWindow* newWindow);
    void notifyDidMoveToWindow();
    const UIView* root() const;
    // Between this view's coordinates and those of the root's surroundings.
    CGPoint toRootSpace(CGPoint point) const;
    CGPoint fromRootSpace(CGPoint point) const;

    std::shared_ptr<CALayer> layer_;
    UIView* superview_ = nullptr;
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool needsLayout_ = true;
    std::optional<UIColor> tintColor_;
    UIViewAutoresizing autoresizingMask_ = UIViewAutoresizingNone;
    bool autoresizesSubviews_ = true;
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
    bool translatesMask_ = true;
    bool needsUpdateConstraints_ = true;
    bool isAccessibilityElement_ = false;
    std::string accessibilityLabel_;
    UIAccessibilityTraits accessibilityTraits_ = UIAccessibilityTraitNone;
    UIViewController* viewController_ = nullptr;
    // Expires with the view, for those that point at it without owning it.
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('v');
};

} // namespace vantle
