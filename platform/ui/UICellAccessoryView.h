#pragma once
// A table cell's accessory drawn in one colour, as the app's list rows show
// it at their right edge. Kinds keep the numbers the accessory component
// gives them; only those the app's screens use are drawn. It takes no
// touches: a tap on it is a tap on its row.

#include "UIColor.h"
#include "UIView.h"

namespace vantle {

enum class UICellAccessoryKind : int {
    // A thin chevron pointing right: the row leads somewhere.
    FlatDisclosureIndicator = 7,
};

class UICellAccessoryView : public UIView {
public:
    static constexpr CGSize kSize{11, 15};

    static std::shared_ptr<UICellAccessoryView> accessoryWithType(UICellAccessoryKind kind,
                                                                  UIColor color);
    UICellAccessoryView(UICellAccessoryKind kind, UIColor color);

    UICellAccessoryKind kind() const { return kind_; }
    const UIColor& accessoryColor() const { return color_; }
    void setAccessoryColor(UIColor color);

    void drawRect(CGRect rect) override;

private:
    UICellAccessoryKind kind_;
    UIColor color_;
};

} // namespace vantle
