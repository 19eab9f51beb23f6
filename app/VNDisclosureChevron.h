#pragma once
// The flat chevron at the right of the menu's and the about screen's rows:
// a thin ">" stroked in its colour (the tint it inherits when it has none).

#include <UIView.h>

#include <memory>
#include <optional>

namespace vantle {

class VNDisclosureChevron : public UIView {
public:
    static constexpr double kWidth = 9;
    static constexpr double kHeight = 15;

    // The colour at that alpha (the app gives its rows 0.8).
    static std::shared_ptr<VNDisclosureChevron> chevronWithColor(std::optional<UIColor> color,
                                                                 double alpha);

    VNDisclosureChevron();
    const std::optional<UIColor>& color() const { return color_; }
    void setColor(std::optional<UIColor> color);

    void drawRect(CGRect rect) override;

private:
    std::optional<UIColor> color_;
};

} // namespace vantle
