/*
 * Tracks screens and manages the field that raises the keyboard. viewDidLoad registers for
 * keyboard frame changes, and addTextfieldWithPlaceholder builds the strip with its field and
 * requests a layout. From then on two methods share the strip's position: viewWillLayoutSubviews
 * while the field is down, keyboardWillChangeFrame when the keyboard moves.
 */
#include "VNViewController.h"

#include "UIColorVantle.h"

#include <CrashReporter.h>
#include <UIGeometryValue.h>
#include <UIKeyboard.h>
#include <VNAnalyticsManager.h>

#include <cmath>

namespace vantle {

void VNTrackScreen(const std::optional<std::string>& analyticsName) {
    // Without a name the crash reporter's key keeps its previous value.
    if (!analyticsName) return;
    VNAnalyticsManager::trackScreen(*analyticsName);
    CrashReporter::shared()->setCustomKey("ViewController", *analyticsName);
}

VNViewController::~VNViewController() {
    // The observer's callback captures this, so it must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The field is shared and may outlive the screen. The delegate is cleared only if it is still
    // this screen, which leaves another object's delegate in place.
    if (realTextfield_ && realTextfield_->delegate() == this) realTextfield_->setDelegate(nullptr);
}

double VNViewController::stripHeight(double viewHeight) {
    // Rounded down to whole points: a height of 667 gives 53.36, hence 53.
    return std::floor(viewHeight * 0.08);
}

void VNViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    NotificationCenter::defaultCenter().addObserver(
        this, UIKeyboardWillChangeFrameNotification,
        [this](const Notification& notification) { keyboardWillChangeFrame(notification); });
}

void VNViewController::addTextfieldWithPlaceholder(std::string placeholder,
                                                   std::shared_ptr<UIScrollView> forScrollView,
                                                   UIScrollViewKeyboardDismissMode keyboardDismissMode,
                                                   bool returnKeyDismisses) {
    visualEffectView_ = std::make_shared<UIVisualEffectView>(
        UIBlurEffect::effectWithStyle(UIBlurEffectStyle::ExtraLight));
    auto field = std::make_shared<MyTextField>(CGRect{});
    // The field starts with an empty frame; the flexible mask lets it grow with the strip once a
    // layout gives the strip its size.
    field->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    field->setBackgroundColor(UIColor::clearColor());
    field->setPlaceholder(std::move(placeholder));
    field->setBorderStyle(UITextBorderStyle::None);
    // Only with this delegate does Return reach textFieldShouldReturn, which resigns the field.
    if (returnKeyDismisses) field->setDelegate(this);
    field->setTintColor(UIColorVantle::widgetTintColor());
    realTextfield_ = field;
    visualEffectView_->contentView().addSubview(field);
    view()->addSubview(visualEffectView_);
    myScrollView_ = std::move(forScrollView);
    if (myScrollView_) myScrollView_->setKeyboardDismissMode(keyboardDismissMode);
    view()->setNeedsLayout();
}

void VNViewController::showKeyboard() {
    if (realTextfield_) realTextfield_->becomeFirstResponder();
}

void VNViewController::hideKeyboard() {
    if (realTextfield_) realTextfield_->resignFirstResponder();
}

bool VNViewController::textFieldShouldReturn(UITextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void VNViewController::keyboardWillChangeFrame(const Notification& notification) {
    const Value* endValue = notification.userInfo.find(UIKeyboardFrameEndUserInfoKey);
    std::optional<CGRect> end = endValue ? CGRectFromValue(*endValue) : std::nullopt;
    // Without a readable end frame nothing moves. The loaded check comes before view() is used,
    // since asking for the view would load it.
    if (!end || !isViewLoaded()) return;
    // A null source view stands for window coordinates; the frames below need the view's own.
    const CGRect keyboard = view()->convertRectFromView(*end, nullptr);
    const Value* durationValue = notification.userInfo.find(UIKeyboardAnimationDurationUserInfoKey);
    const double duration = durationValue ? durationValue->doubleValue() : 0;
    const double height = realTextfield_ ? realTextfield_->frame().size.height : 0;
    if (visualEffectView_) {
        auto strip = visualEffectView_;
        UIView::animateWithDuration(duration, 0, 0, [&] {
            // The strip's bottom edge meets the keyboard's top: in a view 667 high, a keyboard of
            // 216 starts at 451, so a strip of 53 goes to y 398.
            strip->setFrame(CGRectMake(0, keyboard.origin.y - height, keyboard.size.width, height));
        });
    }
    if (myScrollView_) {
        // Leaves room for keyboard and strip together, 216 + 53 = 269 with those numbers, so the
        // last content can scroll clear of both.
        const UIEdgeInsets insets = UIEdgeInsetsMake(0, 0, keyboard.size.height + height, 0);
        myScrollView_->setContentInset(insets);
        myScrollView_->setScrollIndicatorInsets(insets);
    }
}

void VNViewController::viewWillLayoutSubviews() {
    UIViewController::viewWillLayoutSubviews();
    // During editing the strip's place is keyboardWillChangeFrame's business; a layout pass that
    // went on here would drop it back to the bottom of the view.
    if (!visualEffectView_ || (realTextfield_ && realTextfield_->isFirstResponder())) return;
    const CGSize size = view()->bounds().size;
    const double strip = stripHeight(size.height);
    visualEffectView_->setFrame(CGRectMake(0, size.height - strip, size.width, strip));
}

void VNViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    VNTrackScreen(analyticsName());
}

} // namespace vantle
