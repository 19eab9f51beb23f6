#pragma once
// What a tab bar shows for one page: a title, an image for the normal and
// one for the selected state, a tag, and an accessibility label for when
// the images say nothing a screen reader can tell.

#include "UIImage.h"

#include <memory>
#include <string>

namespace vantle {

class UITabBarItem {
public:
    UITabBarItem() = default;
    UITabBarItem(std::string title, std::shared_ptr<UIImage> image,
                 std::shared_ptr<UIImage> selectedImage, int tag = 0)
        : title_(std::move(title)), image_(std::move(image)),
          selectedImage_(std::move(selectedImage)), tag_(tag) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    const std::shared_ptr<UIImage>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<UIImage> image) { selectedImage_ = std::move(image); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }

private:
    std::string title_;
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> selectedImage_;
    int tag_ = 0;
    std::string accessibilityLabel_;
};

} // namespace vantle
