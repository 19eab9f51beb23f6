/*
 * Builds and presents a small form that hands the user's text to FeedbackRequests. Presenting
 * checks that the service is initialized, then wraps a new form in a navigation controller; the
 * form makes its controls on first use of its view. Sending and cancelling both end in close(),
 * but a refused message leaves the form open. Colours come from one shared style sheet, read when
 * the bar loads and each time the form is about to appear, so it should be filled before
 * presenting.
 */
#include "FeedbackInterface.h"

#include <FeedbackRequests.h>
#include <FeedbackService.h>
#include <Log.h>

namespace vantle {

// One mutable instance for the whole process, made on first call. The references handed out stay
// valid, and a change shows only in screens that read the sheet afterwards.
FeedbackStyleSheet& FeedbackStyleSheet::shared() {
    static FeedbackStyleSheet sheet;
    return sheet;
}

std::string FeedbackNavigationController::containerClassName() const {
    return kFeedbackNavigationControllerClass;
}

void FeedbackNavigationController::viewDidLoad() {
    UINavigationController::viewDidLoad();
    const FeedbackStyleSheet& sheet = FeedbackStyleSheet::shared();
    // An unset colour is skipped, not replaced by a default, so the bar keeps whatever appearance
    // it already had.
    if (sheet.navigationBarTextColor) navigationBar().setTitleTextColor(sheet.navigationBarTextColor);
    if (sheet.navigationBarTintColor) navigationBar().setTintColor(sheet.navigationBarTintColor);
}

// Asking for view() first makes loadView run if it hasn't yet; until then field_ is null. The
// other accessors rely on the same step.
UITextField& FeedbackFormViewController::messageField() {
    view();
    return *field_;
}

UIButton& FeedbackFormViewController::sendButton() {
    view();
    return *send_;
}

UIButton& FeedbackFormViewController::cancelButton() {
    view();
    return *cancel_;
}

UILabel& FeedbackFormViewController::errorLabel() {
    view();
    return *error_;
}

void FeedbackFormViewController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen().bounds());
    root->setBackgroundColor(UIColor::whiteColor());
    field_ = std::make_shared<UITextField>();
    field_->setPlaceholder("How can we help?");
    field_->setBorderStyle(UITextBorderStyle::RoundedRect);
    field_->setAccessibilityLabel("Message");
    field_->setIsAccessibilityElement(true);
    error_ = std::make_shared<UILabel>();
    error_->setNumberOfLines(0);
    error_->setFont(UIFont::systemFontOfSize(13));
    error_->setTextColor(UIColor::redColor());
    auto makeButton = [this](const char* title, std::function<void()> action) {
        auto button = UIButton::buttonWithType(UIButtonType::System);
        button->setTitle(std::string(title), UIControlStateNormal);
        button->setAccessibilityLabel(title);
        button->setIsAccessibilityElement(true);
        // The handler holds a bare this, so a button kept alive after its form is gone must not be
        // fired.
        button->addTarget(this, [action = std::move(action)](UIControl&, const UIEvent*) { action(); },
                          UIControlEventTouchUpInside);
        return button;
    };
    send_ = makeButton("Send", [this] { send(); });
    cancel_ = makeButton("Cancel", [this] { cancel(); });
    // The casts give the list one element type; the four pointers differ otherwise and the loop
    // would not compile.
    for (const auto& view : {std::static_pointer_cast<UIView>(field_), std::static_pointer_cast<UIView>(error_),
                             std::static_pointer_cast<UIView>(send_), std::static_pointer_cast<UIView>(cancel_)})
        root->addSubview(view);
    setView(root);
    setTitle(kTitle);
}

void FeedbackFormViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    const FeedbackStyleSheet& sheet = FeedbackStyleSheet::shared();
    if (!sheet.tintColor) return;
    view()->setTintColor(sheet.tintColor);
    // A button takes its colour when its title is set, long before this.
    send_->setTitleColor(sheet.tintColor, UIControlStateNormal);
    cancel_->setTitleColor(sheet.tintColor, UIControlStateNormal);
}

// Places everything from the current width, so a resize needs no other code. At width 320 the
// field is 288 wide, each button is (320 - 48) / 2 = 136, and Cancel starts at 168 and ends at
// 304, leaving the same 16 margin as on the left.
void FeedbackFormViewController::viewWillLayoutSubviews() {
    UIViewController::viewWillLayoutSubviews();
    const CGRect b = view()->bounds();
    const double top = 16;
    field_->setFrame(CGRectMake(16, top, b.size.width - 32, 44));
    error_->setFrame(CGRectMake(16, top + 52, b.size.width - 32, 36));
    send_->setFrame(CGRectMake(16, top + 96, (b.size.width - 48) / 2, 44));
    cancel_->setFrame(CGRectMake(32 + (b.size.width - 48) / 2, top + 96, (b.size.width - 48) / 2, 44));
}

void FeedbackFormViewController::send() {
    // messageField() also guarantees that error_ exists before the refusal is written to it.
    if (MaybeError error = FeedbackRequests::submit(messageField().text())) {
        error_->setText(error->description);
        return;
    }
    error_->setText("");
    field_->resignFirstResponder();
    close();
}

void FeedbackFormViewController::cancel() {
    messageField().resignFirstResponder();
    close();
}

// A form shown without a navigation controller dismisses itself.
void FeedbackFormViewController::close() {
    // What was presented is the service's navigation controller around the form.
    UIViewController* presented = navigationController();
    (presented ? presented : static_cast<UIViewController*>(this))->dismissViewControllerAnimated(true);
}

std::shared_ptr<FeedbackNavigationController> FeedbackInterface::presentFrom(UIViewController& controller) {
    if (!FeedbackService::shared().isInitialized()) {
        log(LogLevel::Warning, "feedback", "the feedback service was not configured");
        return nullptr;
    }
    auto navigation = std::make_shared<FeedbackNavigationController>(
        std::make_shared<FeedbackFormViewController>());
    controller.presentViewController(navigation, true);
    return navigation;
}

} // namespace vantle
