#pragma once
// The spinner a row shows while its import runs: spokes around a centre,
// shown only while animating (it hides when stopped). Nothing moves here:
// a picture of the screen shows the spinner at rest, which is all a
// headless run needs to see.

#include <UIView.h>

namespace vantle {

class PersonalizationActivityIndicatorView : public UIView {
public:
    explicit PersonalizationActivityIndicatorView(CGRect frame = {});

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    const UIColor& color() const { return color_; }
    void setColor(UIColor color);

    void drawRect(CGRect rect) override;

private:
    bool animating_ = false;
    UIColor color_ = UIColor::grayColor();
};

} // namespace vantle
