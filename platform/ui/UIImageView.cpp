#include "UIImageView.h"

namespace vantle {

UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIView(image ? CGRect{{0, 0}, image->size()} : CGRect{}) {
    setUserInteractionEnabled(false);
    setImage(std::move(image));
}

UIImageView::UIImageView(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
}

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

void UIImageView::show() {
    layer().setContents(highlighted_ && highlightedImage_ ? highlightedImage_ : image_);
}

CGSize UIImageView::sizeThatFits(CGSize size) const {
    (void)size;
    return image_ ? image_->size() : CGSizeMake(0, 0);
}

} // namespace vantle
