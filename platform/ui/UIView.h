#pragma once
// A rectangle of the screen in a tree of views. Views live in shared_ptrs:
// a view keeps its subviews and its gesture recognizers alive, and knows its
// superview without owning it.
//
// Geometry follows the platform: a view has a centre (in its superview's
// coordinates) and bounds (its own coordinates, whose origin is what the
// view shows at its top-left corner, a scroll offset); the frame is derived
// from the two. Changing the size of the bounds asks for layout.

#include "UIResponder.h"

#include <VNGeometry.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace vantle {

class UIEvent;
class UIGestureRecognizer;
class UIWindow;

class UIView : public UIResponder, public std::enable_shared_from_this<UIView> {
public:
    explicit UIView(CGRect frame = {});
    ~UIView() override;

    // Geometry.
    CGRect frame() const;
    virtual void setFrame(CGRect frame);
    CGRect bounds() const { return bounds_; }
    virtual void setBounds(CGRect bounds);
    CGPoint center() const { return center_; }
    virtual void setCenter(CGPoint center);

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

    // Appearance as far as touches and the tree need it.
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    virtual void setAlpha(double alpha); // clamped to 0…1
    bool clipsToBounds() const { return clipsToBounds_; }
    virtual void setClipsToBounds(bool clips);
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
    // view below it that asked for layout, parents before children.
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSubviews() {}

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

private:
    void detachFromSuperview();
    void notifyWillMoveToWindow(UIWindow* newWindow);
    void notifyDidMoveToWindow();
    const UIView* root() const;
    // Between this view's coordinates and those of the root's surroundings.
    CGPoint toRootSpace(CGPoint point) const;
    CGPoint fromRootSpace(CGPoint point) const;

    CGPoint center_;
    CGRect bounds_;
    UIView* superview_ = nullptr;
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;
    bool hidden_ = false;
    double alpha_ = 1.0;
    bool clipsToBounds_ = false;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool needsLayout_ = true;
};

} // namespace vantle
