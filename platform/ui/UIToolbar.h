#pragma once
// A bar's background: filled with its bar tint (a light grey without
// one), slightly see-through while translucent.

#include "UIView.h"

#include <optional>

namespace vantle {

enum class UIBarStyle { Default, Black };

class UIToolbar : public UIView {
public:
    explicit UIToolbar(CGRect frame = {});

    std::optional<UIColor> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<UIColor> color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    UIBarStyle barStyle() const { return barStyle_; }
    void setBarStyle(UIBarStyle style);

private:
    void refresh();

    std::optional<UIColor> barTint_;
    bool translucent_ = true;
    UIBarStyle barStyle_ = UIBarStyle::Default;
};

} // namespace vantle
