#pragma once
// The keyboard extension's input view. It sizes itself with one height
// constraint: the system lays an input view out from its constraints, and
// this view steps the constraint one point short of the height it wants
// and then to it, so that every change of the wanted height is laid out.

#include <NSLayoutConstraint.h>
#include <UIButton.h>
#include <UIInputView.h>

#include <memory>

namespace vantle {

class MyInputView : public UIInputView {
public:
    MyInputView(CGRect frame, UIInputViewStyle style);

    bool requiresConstraintBasedLayout() const override { return true; }

    const std::shared_ptr<NSLayoutConstraint>& heightConstraint() const { return heightConstraint_; }
    bool hasAppeared() const { return hasAppeared_; }
    // Turning it on lays the height out at once.
    void setHasAppeared(bool appeared);
    double desiredHeight() const { return desiredHeight_; }
    void setDesiredHeight(double height) { desiredHeight_ = height; }

    // Activates the height constraint, steps its constant towards the
    // wanted height and deactivates every other constraint of the view.
    void updateConstraint();
    void updateConstraints() override;

private:
    std::shared_ptr<NSLayoutConstraint> heightConstraint_;
    bool hasAppeared_ = false;
    double desiredHeight_ = 0;
};

} // namespace vantle
