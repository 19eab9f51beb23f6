#pragma once
// A page's tab item as the pages build it themselves: two template images
// (off and on) and no title; the images carry the label a screen reader
// reads.

#include <UITabBarItem.h>

#include <memory>
#include <string>

namespace vantle {

std::shared_ptr<UITabBarItem> makePageTabItem(const std::string& image, const std::string& selectedImage,
                                              const std::string& accessibilityLabel, int tag = 0);

} // namespace vantle
