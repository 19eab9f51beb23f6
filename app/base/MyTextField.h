#pragma once
// The screens' text field: its text and editing areas keep 10 points from
// the left and right edges.

#include <UITextField.h>

namespace vantle {

class MyTextField : public UITextField {
public:
    static constexpr double kHorizontalInset = 10;
    using UITextField::UITextField;

    CGRect textRectForBounds(CGRect bounds) const override;
    CGRect editingRectForBounds(CGRect bounds) const override;
};

} // namespace vantle
