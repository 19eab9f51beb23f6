#pragma once
// The share sheet as the app's screens show it: the message and the image,
// each only when there is one, with the activities the app has no use for
// left out.

#include <UIActivityViewController.h>
#include <UIImage.h>
#include <UIViewController.h>

#include <memory>
#include <optional>
#include <string>

namespace vantle {

class UIViewControllerSharing {
public:
    UIViewControllerSharing() = delete;

    // Presents the sheet from the controller (modally; on a pad it keeps the
    // rectangle it would point from) and returns it.
    static std::shared_ptr<UIActivityViewController> showShareDialogWithMessage(
        UIViewController& controller, std::optional<std::string> message,
        std::shared_ptr<UIImage> withImage, CGRect fromRect,
        UIActivityViewController::Completion completion);

    static const std::vector<std::string>& excludedActivityTypes();
};

} // namespace vantle
