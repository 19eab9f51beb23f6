#pragma once
// An on/off control. A tap flips it and sends ValueChanged; setting it from
// code moves it without telling anyone, so a screen that mirrors a stored
// value never hears its own write back. Like the platform's, it keeps its
// own size whatever frame it is given (only the origin is taken).

#include "UIControl.h"

#include <memory>
#include <optional>

namespace vantle {

class UISwitch : public UIControl {
public:
    static constexpr double kWidth = 51;
    static constexpr double kHeight = 31;
    static constexpr double kAnimationDuration = 0.25;

    explicit UISwitch(CGRect frame = {});

    bool isOn() const { return on_; }
    // No ValueChanged: only the user's toggle sends it.
    void setOn(bool on, bool animated = false);

    // The track's colour while on; none is the platform's green.
    const std::optional<UIColor>& onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::optional<UIColor> color);

    void setFrame(CGRect frame) override;
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;
    void drawRect(CGRect rect) override;

private:
    void userToggle(const UIEvent* event);
    CGRect knobFrame() const;

    bool on_ = false;
    std::optional<UIColor> onTintColor_;
    std::shared_ptr<UIView> knob_;
};

} // namespace vantle
