#pragma once
// The feedback service's own screens: a form, in a navigation controller of
// the service's (its bars take the appearance the app set for bars inside
// kFeedbackNavigationControllerClass), where the user writes a message and
// sends it (FeedbackRequests.h) or cancels. Its colours come from the
// service's style sheet.

#include "UIButton.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UITextField.h"
#include "UIViewController.h"

#include <memory>
#include <optional>

namespace vantle {

struct FeedbackStyleSheet {
    // The form's buttons and the field's cursor.
    std::optional<UIColor> tintColor;
    // The bar's title and its buttons.
    std::optional<UIColor> navigationBarTextColor;
    std::optional<UIColor> navigationBarTintColor;

    static FeedbackStyleSheet& shared();
};

class FeedbackNavigationController : public UINavigationController {
public:
    using UINavigationController::UINavigationController;
    std::string containerClassName() const override;
    void viewDidLoad() override;
};

class FeedbackFormViewController : public UIViewController {
public:
    static constexpr const char* kTitle = "Contact Us";

    UITextField& messageField();
    UIButton& sendButton();
    UIButton& cancelButton();
    // What went wrong with the last send, shown under the field.
    UILabel& errorLabel();

    // Keeps the message and closes the form; a message that is refused
    // stays in the field with the reason under it.
    void send();
    void cancel();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void close();

    std::shared_ptr<UITextField> field_;
    std::shared_ptr<UIButton> send_;
    std::shared_ptr<UIButton> cancel_;
    std::shared_ptr<UILabel> error_;
};

class FeedbackInterface {
public:
    FeedbackInterface() = delete;
    // Presents the form over the controller (modally, animated); the
    // navigation controller that holds it, or none when the service was
    // never configured (logged).
    static std::shared_ptr<FeedbackNavigationController> presentFrom(UIViewController& controller);
};

} // namespace vantle
