#pragma once
// A layer: a rectangle in its superlayer's coordinates with a background,
// corners, border, shadow, opacity, an image as contents, a transform, a
// mask and sublayers. Its delegate (a view, for a view's layer) draws any
// other content through drawLayer. platform/render draws a layer tree.
//
// Geometry: position is where the anchor point (in unit coordinates of the
// bounds, the centre by default) sits in the superlayer; bounds gives the
// size and the origin of the layer's own coordinates; frame is derived
// from both and the transform.
//
// Changes inside an open CATransaction (or a view animation block) are
// recorded as animations; see CATransaction.h. Every change of any layer
// bumps one process-wide counter, which is how a window knows to redraw.

#include "CAAnimation.h"
#include "CGAffineTransform.h"
#include "UIColor.h"
#include "UIImage.h"

#include <RunLoop.h>
#include <VNGeometry.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantle {

class CALayer;
class CGContext;

namespace ca {
class CompletionGroup;
}

class CALayerDelegate {
public:
    virtual ~CALayerDelegate() = default;
    // Draws the layer's own content over its background, in its own
    // coordinates. Called at every render: nothing drawn is cached.
    virtual void drawLayer(CALayer& layer, CGContext& context) {
        (void)layer;
        (void)context;
    }
};

enum class CALayerContentsGravity { Resize, ResizeAspect, ResizeAspectFill, Center };

class CALayer : public std::enable_shared_from_this<CALayer> {
public:
    static std::shared_ptr<CALayer> layer();

    CALayer() = default;
    virtual ~CALayer();
    CALayer(const CALayer&) = delete;
    CALayer& operator=(const CALayer&) = delete;

    // --- Geometry ---------------------------------------------------------
    CGRect frame() const;
    void setFrame(CGRect frame);
    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect bounds);
    CGPoint position() const { return position_; }
    void setPosition(CGPoint position);
    CGPoint anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(CGPoint anchorPoint);
    CGAffineTransform affineTransform() const { return transform_; }
    void setAffineTransform(CGAffineTransform transform);
    // Maps a point of this layer's coordinates to its superlayer's.
    CGPoint convertPointToSuperlayer(CGPoint point) const;

    // --- Appearance -------------------------------------------------------
    std::optional<UIColor> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<UIColor> color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    UIColor borderColor() const { return borderColor_; }
    void setBorderColor(UIColor color);
    UIColor shadowColor() const { return shadowColor_; }
    void setShadowColor(UIColor color);
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize offset);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    const std::shared_ptr<UIImage>& contents() const { return contents_; }
    void setContents(std::shared_ptr<UIImage> image);
    CALayerContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(CALayerContentsGravity gravity);
    // The mask's alpha, in this layer's coordinates, decides what of the
    // layer (sublayers included) shows. A mask has no superlayer.
    const std::shared_ptr<CALayer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<CALayer> mask);
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // --- Tree ---------------------------------------------------------------
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
    CALayer* superlayer() const { return superlayer_; }
    // Moves the layer here from wherever it was.
    void addSublayer(std::shared_ptr<CALayer> layer);
    // An index past the end appends.
    void insertSublayer(std::shared_ptr<CALayer> layer, std::size_t index);
    void insertSublayerBelow(std::shared_ptr<CALayer> layer, const CALayer* sibling);
    void insertSublayerAbove(std::shared_ptr<CALayer> layer, const CALayer* sibling);
    void removeFromSuperlayer();

    // --- Content ------------------------------------------------------------
    // Not owned; the delegate clears itself before it goes away.
    CALayerDelegate* delegate() const { return delegate_; }
    void setDelegate(CALayerDelegate* delegate) { delegate_ = delegate; }
    // Content is drawn anew at every render; this only tells a window that
    // what it shows is out of date.
    void setNeedsDisplay();
    // Draws the layer's own content (the delegate's, by default).
    virtual void drawInContext(CGContext& context);

    // --- Animations -----------------------------------------------------------
    // Adds a copy under the key, replacing (and stopping) one there.
    void addAnimation(const std::shared_ptr<CAAnimation>& animation, std::string key);
    std::shared_ptr<const CAAnimation> animationForKey(std::string_view key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(std::string_view key);
    void removeAllAnimations();

    // Bumped by every change of any layer.
    static std::uint64_t changeCount();

protected:
    // For a subclass's animatable property: records the animation when a
    // group is open, and marks the tree changed. Call before storing.
    void willChangeProperty(const char* keyPath, CAAnimationValue from, CAAnimationValue to);
    static void markChanged();

    template <class T>
    void changeProperty(T& field, T value, const char* keyPath) {
        if (field == value) return;
        willChangeProperty(keyPath, CAAnimationValueOf(field), CAAnimationValueOf(value));
        field = std::move(value);
    }

private:
    struct Running {
        std::string key;
        std::shared_ptr<CAAnimation> animation;
        vantle::RunLoop::TaskHandle end;
        std::vector<std::shared_ptr<vantle::ca::CompletionGroup>> groups;
    };
    void detach(CALayer& child);
    void animationEnded(const std::shared_ptr<CAAnimation>& animation);
    static void stop(Running running, bool finished);

    CGRect bounds_{};
    CGPoint position_{};
    CGPoint anchorPoint_{0.5, 0.5};
    CGAffineTransform transform_{};
    std::optional<UIColor> backgroundColor_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    UIColor borderColor_ = UIColor::blackColor();
    UIColor shadowColor_ = UIColor::blackColor();
    double shadowOpacity_ = 0;
    CGSize shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    double opacity_ = 1;
    bool hidden_ = false;
    bool masksToBounds_ = false;
    std::shared_ptr<UIImage> contents_;
    CALayerContentsGravity contentsGravity_ = CALayerContentsGravity::Resize;
    std::shared_ptr<CALayer> mask_;
    std::string name_;
    std::vector<std::shared_ptr<CALayer>> sublayers_;
    CALayer* superlayer_ = nullptr;
    CALayerDelegate* delegate_ = nullptr;
    std::vector<Running> animations_;
};

} // namespace vantle
