/*
 * Assembles a share sheet from the optional message and image, styles it, hands it the completion
 * handler and presents it. The sheet is fully set up before it is presented, and the caller gets
 * the same object back.
 */
#include "Sharing.h"

#include "UIColorVantle.h"

#include <UIDevice.h>

namespace vantle {

const std::vector<std::string>& UIViewControllerSharing::excludedActivityTypes() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const std::vector<std::string> excluded = {
        UIActivityTypePrint,         UIActivityTypeAssignToContact,  UIActivityTypeSaveToCameraRoll,
        UIActivityTypeAddToReadingList, UIActivityTypePostToFlickr,  UIActivityTypePostToVimeo,
        UIActivityTypePostToTencentWeibo, UIActivityTypeAirDrop,
    };
    return excluded;
}

std::shared_ptr<UIActivityViewController> UIViewControllerSharing::showShareDialogWithMessage(
    UIViewController& controller, std::optional<std::string> message,
    std::shared_ptr<UIImage> withImage, CGRect fromRect,
    UIActivityViewController::Completion completion) {
    std::vector<UIActivityItem> items;
    // Text and image go in as two separate items, text first; with neither, the sheet is still
    // shown with an empty list.
    if (message) items.push_back({std::move(message), nullptr});
    if (withImage) items.push_back({std::nullopt, std::move(withImage)});
    auto sheet = std::make_shared<UIActivityViewController>(std::move(items));
    sheet->setExcludedActivityTypes(excludedActivityTypes());
    sheet->view()->setTintColor(UIColorVantle::vantleDarkGray());
    sheet->completionWithItemsHandler = std::move(completion);
    // No popovers here: a pad shows the same sheet, remembering where it
    // would have pointed from.
    if (UIDevice::currentDevice().userInterfaceIdiom() != UIUserInterfaceIdiom::Phone)
        sheet->popoverSourceRect = fromRect;
    controller.presentViewController(sheet, true);
    return sheet;
}

} // namespace vantle
