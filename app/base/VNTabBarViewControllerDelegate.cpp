/*
 * Links a page to its tab container through an associated object, with one key shared by setter
 * and getter.
 */
#include "VNTabBarViewControllerDelegate.h"

namespace vantle {

namespace {
// Only its address is the key; the value is not used.
const char kVNTabBarKey = 0;
} // namespace

std::shared_ptr<UIViewController> VNTabBarViewControllerAdditions::vantleTabBarViewController(
    const UIViewController& page) {
    return page.associatedObject<UIViewController>(&kVNTabBarKey);
}

void VNTabBarViewControllerAdditions::setVantleTabBarViewController(
    UIViewController& page, const std::shared_ptr<UIViewController>& container) {
    page.setAssociatedObject(&kVNTabBarKey, container, AssociationPolicy::Assign);
}

} // namespace vantle
