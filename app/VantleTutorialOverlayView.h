#pragma once
// The full-access overlay laid over the badges and settings pages while the
// keyboard lacks full access: a light-blue gradient that fades in from the
// top, a title, a subtitle, the two steps and a footer, placed by fractions
// of the overlay's size (and placed again at each layout pass). It starts
// hidden, takes no touches and follows its superview's size.

#include <CAGradientLayer.h>
#include <UILabel.h>
#include <UIView.h>

#include <memory>
#include <string>

namespace vantle {

class VantleTutorialOverlayView : public UIView {
public:
    enum Tag { kTitleTag = 1, kSubtitleTag = 2, kFirstStepTag = 3, kSecondStepTag = 4, kFooterTag = 5 };
    static constexpr const char* kSettingsIcon = "Settings-Icon.png";
    static constexpr double kStepFontSize = 15;

    explicit VantleTutorialOverlayView(CGRect frame);

    CAGradientLayer* gradientLayer() const { return gradientLayer_.lock().get(); }
    UILabel* footerView() const { return footerView_.lock().get(); }
    UILabel* labelWithTag(int tag);

    // A centred label of any number of lines.
    static std::shared_ptr<UILabel> makeTutorialLabel(std::string text, CGRect frame, bool isBold,
                                                      double fontSize);

    void layoutSubviews() override;

private:
    // The labels by tag for a size; the footer's width as a share of it.
    void placeLabels(double w, double h, double footerWidthShare);

    std::weak_ptr<CAGradientLayer> gradientLayer_;
    std::weak_ptr<UILabel> footerView_;
};

} // namespace vantle
