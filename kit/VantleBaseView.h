#pragma once
// The keyboard's background: a vertical gradient through the theme's
// background colours, under everything else, the size of the view.

#include "VantleTheme.h"

#include <CAGradientLayer.h>
#include <UIView.h>

#include <memory>
#include <vector>

namespace vantle {

class VantleBaseView : public UIView {
public:
    VantleBaseView(CGRect frame, const std::vector<UIColor>& backgroundColours);

    CAGradientLayer& gradientLayer() const { return *gradient_; }
    // One colour fills; two run from top to bottom.
    void setBackgroundColours(const std::vector<UIColor>& colours);

    void setFrame(CGRect frame) override;
    void setBounds(CGRect bounds) override;
    void layoutSubviews() override;

private:
    void followBounds();

    std::shared_ptr<CAGradientLayer> gradient_;
};

} // namespace vantle
