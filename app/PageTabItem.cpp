/*
 * Builds a tab item from two images looked up by name, giving the same label to both images and to
 * the item itself.
 */
#include "PageTabItem.h"

namespace vantle {

namespace {
std::shared_ptr<UIImage> templateImage(const std::string& name, const std::string& label) {
    std::shared_ptr<UIImage> image = UIImage::imageNamed(name);
    // A missing image yields null, which goes into the tab item as it is, so the item is still
    // made.
    if (!image) return nullptr;
    image = image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate);
    image->setAccessibilityLabel(label);
    return image;
}
} // namespace

std::shared_ptr<UITabBarItem> makePageTabItem(const std::string& image, const std::string& selectedImage,
                                              const std::string& accessibilityLabel, int tag) {
    auto item = std::make_shared<UITabBarItem>(std::string(), templateImage(image, accessibilityLabel),
                                               templateImage(selectedImage, accessibilityLabel), tag);
    item->setAccessibilityLabel(accessibilityLabel);
    return item;
}

} // namespace vantle
