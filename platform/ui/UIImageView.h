#pragma once
// A view that shows an image, scaled as its content mode says. It takes no
// touches by default. A template image is drawn in the view's tint colour.

#include "UIImage.h"
#include "UIView.h"

#include <memory>

namespace vantle {

enum class UIViewContentMode : int {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Center = 4,
};

class UIImageView : public UIView {
public:
    // Sized to the image.
    explicit UIImageView(std::shared_ptr<UIImage> image = nullptr);
    explicit UIImageView(CGRect frame);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    // Shown instead while highlighted, when there is one.
    const std::shared_ptr<UIImage>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<UIImage> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode mode);

    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(CGRect rect) override;

private:
    void show();

    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> highlightedImage_;
    bool highlighted_ = false;
    UIViewContentMode contentMode_ = UIViewContentMode::ScaleToFill;
};

} // namespace vantle
