#pragma once
// The keyboard's background: a vertical gradient through the theme's
// background colours, under everything else, the size of the view. It
// follows theme changes, fading to the new colours.

#include "VantleTheme.h"

#include <CAGradientLayer.h>
#include <NotificationCenter.h>
#include <UIView.h>

#include <memory>
#include <vector>

namespace vantle {

class VantleBaseView : public UIView {
public:
    static constexpr double kThemeChangeSeconds = 0.5;

    VantleBaseView(CGRect frame, const std::vector<UIColor>& backgroundColours);
    ~VantleBaseView() override;

    CAGradientLayer& gradientLayer() const { return *gradient_; }
    // One colour fills; two run from top to bottom.
    void setBackgroundColours(const std::vector<UIColor>& colours);

    void setFrame(CGRect frame) override;
    void setBounds(CGRect bounds) override;
    void layoutSubviews() override;

private:
    void followBounds();
    void themeDidChange(const Notification& notification);

    std::shared_ptr<CAGradientLayer> gradient_;
};

} // namespace vantle
