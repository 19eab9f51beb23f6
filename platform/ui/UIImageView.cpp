/*
 * Shows an image by one of two routes. An ordinary image becomes the layer's contents, and the
 * layer's gravity scales it; a template is kept off the layer and painted by drawRect, which works
 * out the same content modes itself. The setters for the images and the highlight store their
 * value and call show(), which picks the route again.
 */
#include "UIImageView.h"

#include "CGContext.h"

#include <algorithm>

namespace vantle {

// The base class reads the image's size before the body moves the pointer into setImage.
UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIView(image ? CGRect{{0, 0}, image->size()} : CGRect{}) {
    setUserInteractionEnabled(false);
    setImage(std::move(image));
}

UIImageView::UIImageView(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
}

// Leaves the frame alone: only the constructor that takes an image sizes the view to it.
void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    show();
}

void UIImageView::setHighlightedImage(std::shared_ptr<UIImage> image) {
    highlightedImage_ = std::move(image);
    show();
}

void UIImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    show();
}

void UIImageView::setContentMode(UIViewContentMode mode) {
    contentMode_ = mode;
    switch (mode) {
    case UIViewContentMode::ScaleToFill: layer().setContentsGravity(CALayerContentsGravity::Resize); break;
    case UIViewContentMode::ScaleAspectFit:
        layer().setContentsGravity(CALayerContentsGravity::ResizeAspect);
        break;
    case UIViewContentMode::ScaleAspectFill:
        layer().setContentsGravity(CALayerContentsGravity::ResizeAspectFill);
        break;
    case UIViewContentMode::Center: layer().setContentsGravity(CALayerContentsGravity::Center); break;
    }
}

// While highlighted without a highlighted image, the view keeps showing the normal one. drawRect
// makes the same choice and must stay in step with this, or the layer and the drawing would
// disagree.
void UIImageView::show() {
    const auto& shown = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
    // A template takes the tint colour at drawing time, so it is drawn, not
    // handed to the layer.
    layer().setContents(shown && shown->isTemplate() ? nullptr : shown);
    setNeedsDisplay();
}

void UIImageView::drawRect(CGRect rect) {
    (void)rect;
    const auto& shown = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
    CGContext* context = UIGraphicsGetCurrentContext();
    // Anything but a template is already on the layer, so drawing it here would paint it twice.
    if (!context || !shown || !shown->isTemplate()) return;
    const CGRect b = bounds();
    const CGSize size = shown->size();
    // The sizes are divisors below, and an empty image or view has nothing to draw.
    if (size.width <= 0 || size.height <= 0 || b.size.width <= 0 || b.size.height <= 0) return;
    CGRect target = b;
    const double sx = b.size.width / size.width, sy = b.size.height / size.height;
    switch (contentMode_) {
    case UIViewContentMode::ScaleToFill: break;
    case UIViewContentMode::ScaleAspectFit:
    case UIViewContentMode::ScaleAspectFill: {
        // For a 20x10 image in 100x100 bounds, sx is 5 and sy is 10. Fit takes 5 and gives 100x50
        // at y 25; fill takes 10 and gives 200x100 at x -50, with the overhang clipped.
        const double scale = contentMode_ == UIViewContentMode::ScaleAspectFit ? std::min(sx, sy)
                                                                               : std::max(sx, sy);
        target.size = CGSizeMake(size.width * scale, size.height * scale);
        target.origin = CGPointMake(b.midX() - target.size.width / 2, b.midY() - target.size.height / 2);
        break;
    }
    case UIViewContentMode::Center:
        target = CGRectMake(b.midX() - size.width / 2, b.midY() - size.height / 2, size.width,
                            size.height);
        break;
    }
    cairo_t* cr = context->cairo();
    cairo_save(cr);
    cairo_rectangle(cr, b.origin.x, b.origin.y, b.size.width, b.size.height);
    cairo_clip(cr);
    // Translating before scaling keeps the target's origin in view units; the other way round the
    // offset would be scaled too.
    cairo_translate(cr, target.origin.x, target.origin.y);
    cairo_scale(cr, target.size.width / size.width, target.size.height / size.height);
    CGContext::setSourceColor(cr, tintColor());
    // The mask uses just the surface's alpha, so the image's own colours are ignored and the tint
    // fills its shape.
    cairo_mask_surface(cr, shown->surface(), 0, 0);
    cairo_restore(cr);
}

CGSize UIImageView::sizeThatFits(CGSize size) const {
    (void)size;
    return image_ ? image_->size() : CGSizeMake(0, 0);
}

} // namespace vantle
