#pragma once
// The base of the app's screens. A screen names itself for usage analytics
// (the name is sent, and set as the crash reporter's "ViewController" key,
// whenever the screen appears), and may add the field through which it
// raises the custom keyboard: a text field in a frosted strip along the
// bottom of the screen (8 % of its height) that rides on top of the
// keyboard while the keyboard is up.

#include "MyTextField.h"

#include <NotificationCenter.h>
#include <UIScrollView.h>
#include <UIViewController.h>
#include <UIVisualEffectView.h>

#include <memory>
#include <optional>
#include <string>

namespace vantle {

// Records a screen's appearance under its analytics name; nothing without one.
void VNTrackScreen(const std::optional<std::string>& analyticsName);

class VNViewController : public UIViewController, public UITextFieldDelegate {
public:
    VNViewController() = default;
    ~VNViewController() override;

    // None in the base: such a screen tracks nothing.
    virtual std::optional<std::string> analyticsName() const { return std::nullopt; }

    const std::shared_ptr<UITextField>& realTextfield() const { return realTextfield_; }
    const std::shared_ptr<UIScrollView>& myScrollView() const { return myScrollView_; }
    const std::shared_ptr<UIVisualEffectView>& visualEffectView() const { return visualEffectView_; }

    void addTextfieldWithPlaceholder(std::string placeholder,
                                     std::shared_ptr<UIScrollView> forScrollView,
                                     UIScrollViewKeyboardDismissMode keyboardDismissMode,
                                     bool returnKeyDismisses);
    void showKeyboard();
    void hideKeyboard();
    bool textFieldShouldReturn(UITextField& textField) override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    // UIKeyboardWillChangeFrameNotification.
    virtual void keyboardWillChangeFrame(const Notification& notification);

    // The strip's height at a view height while the field is down.
    static double stripHeight(double viewHeight);

private:
    std::shared_ptr<UITextField> realTextfield_;
    std::shared_ptr<UIScrollView> myScrollView_;
    std::shared_ptr<UIVisualEffectView> visualEffectView_;
};

} // namespace vantle
