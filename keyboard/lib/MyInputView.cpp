#include "MyInputView.h"

namespace vantle {

MyInputView::MyInputView(CGRect frame, UIInputViewStyle style) : UIInputView(frame, style) {
    setBackgroundColor(UIColor::purpleColor());
    setAutoresizesSubviews(true);
    // A view of its own from the start, so that the view is never empty
    // while the keyboard's views are being made.
    auto placeholder = std::make_shared<UIButton>(CGRectMake(0, 0, 0, 0));
    placeholder->setAlpha(0);
    placeholder->setUserInteractionEnabled(false);
    placeholder->setAutoresizingMask(UIViewAutoresizingNone);
    addSubview(placeholder);
    hasAppeared_ = false;
    desiredHeight_ = frame.size.height;
    heightConstraint_ = NSLayoutConstraint::constraintWithItem(
        this, NSLayoutAttribute::Height, NSLayoutRelation::Equal, nullptr,
        NSLayoutAttribute::NotAnAttribute, 1, desiredHeight_);
    heightConstraint_->setPriority(UILayoutPriorityRequired);
}

void MyInputView::setHasAppeared(bool appeared) {
    if (appeared) updateConstraint();
    hasAppeared_ = appeared;
}

void MyInputView::updateConstraint() {
    heightConstraint_->setActive(true);
    const double height = frame().size.height;
    if (height != desiredHeight_) heightConstraint_->setConstant(desiredHeight_ - 1);
    if (height == desiredHeight_ - 1) heightConstraint_->setConstant(desiredHeight_);
    // A copy: deactivating removes from the list.
    const auto installed = constraints();
    for (const auto& constraint : installed)
        if (constraint != heightConstraint_) constraint->setActive(false);
}

void MyInputView::updateConstraints() {
    if (hasAppeared_) updateConstraint();
    UIInputView::updateConstraints();
}

} // namespace vantle
