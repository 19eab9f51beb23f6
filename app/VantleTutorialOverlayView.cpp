#include "VantleTutorialOverlayView.h"

#include "VNAttributedLabel.h"

#include <UIColorVantle.h>

namespace vantle {

namespace {
constexpr double kLabelHeight = 100;
constexpr double kFirstFooterWidthShare = 0.81;
constexpr double kFooterWidthShare = 0.9;

UIFont stepFont(bool bold) {
    return bold ? UIFont::boldSystemFontOfSize(VantleTutorialOverlayView::kStepFontSize)
                : UIFont::systemFontOfSize(VantleTutorialOverlayView::kStepFontSize);
}
} // namespace

std::shared_ptr<UILabel> VantleTutorialOverlayView::makeTutorialLabel(std::string text, CGRect frame,
                                                                      bool isBold, double fontSize) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(std::move(text));
    label->setFont(isBold ? UIFont::boldSystemFontOfSize(fontSize) : UIFont::systemFontOfSize(fontSize));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(0);
    return label;
}

VantleTutorialOverlayView::VantleTutorialOverlayView(CGRect frame) : UIView(frame) {
    // The overlay is measured at single precision, as it was first laid out.
    const double w = static_cast<float>(frame.size.width);
    const double h = static_cast<float>(frame.size.height);

    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(bounds());
    gradient->setColors({UIColorVantle::colourWithAlphaHexString("#0081d4fa"),
                         UIColorVantle::colourWithAlphaHexString("#FF81d4fa"),
                         UIColorVantle::colourWithAlphaHexString("#FF81d4fa"),
                         UIColorVantle::colourWithAlphaHexString("#FF81d4fa")});
    layer().insertSublayer(gradient, 0);
    gradientLayer_ = gradient;

    auto title = makeTutorialLabel("Allow Customization?", {}, true, 17);
    title->setTag(kTitleTag);
    addSubview(title);
    auto subtitle = makeTutorialLabel("Get more languages and personalize Vantle!", {}, false, 14);
    subtitle->setTag(kSubtitleTag);
    addSubview(subtitle);

    auto first = std::make_shared<VNAttributedLabel>();
    first->setNumberOfLines(0);
    first->setRuns({{"1. Go to  ", stepFont(false), nullptr},
                    {"", stepFont(false), UIImage::imageNamed(kSettingsIcon)},
                    {"  Settings > General > Keyboard > Keyboards ", stepFont(true), nullptr},
                    {"and Tap Vantle", stepFont(false), nullptr}});
    // Without its picture the step still reads.
    if (!first->runs()[1].image) {
        std::vector<VNTextRun> runs = first->runs();
        runs.erase(runs.begin() + 1);
        first->setRuns(std::move(runs));
    }
    first->setTag(kFirstStepTag);
    addSubview(first);

    auto second = std::make_shared<VNAttributedLabel>();
    second->setNumberOfLines(0);
    second->setRuns({{"2. Enable", stepFont(false), nullptr},
                     {" Allow Full Access ", stepFont(true), nullptr},
                     {"and select ", stepFont(false), nullptr},
                     {" Allow ", stepFont(true), nullptr},
                     {"in the popup", stepFont(false), nullptr}});
    second->setTag(kSecondStepTag);
    addSubview(second);

    auto footer = makeTutorialLabel("Keyboard apps require full access to sync your preferences", {}, false, 14);
    footer->setTag(kFooterTag);
    addSubview(footer);
    footerView_ = footer;

    placeLabels(w, h, kFirstFooterWidthShare);
    setHidden(true);
    setUserInteractionEnabled(false);
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

UILabel* VantleTutorialOverlayView::labelWithTag(int tag) {
    for (const auto& view : subviews())
        if (view->tag() == tag)
            if (auto* label = dynamic_cast<UILabel*>(view.get())) return label;
    return nullptr;
}

void VantleTutorialOverlayView::placeLabels(double w, double h, double footerWidthShare) {
    if (UILabel* title = labelWithTag(kTitleTag)) title->setFrame(CGRectMake(0, 0.25 * h, w, kLabelHeight));
    if (UILabel* subtitle = labelWithTag(kSubtitleTag))
        subtitle->setFrame(CGRectMake(0, 0.3 * h, w, kLabelHeight));
    if (UILabel* first = labelWithTag(kFirstStepTag))
        first->setFrame(CGRectMake(0.05 * w, 0.4 * h, 0.9 * w, kLabelHeight));
    if (UILabel* second = labelWithTag(kSecondStepTag))
        second->setFrame(CGRectMake(0.05 * w, 0.4 * h + 3 * stepFont(false).lineHeight(), 0.9 * w, kLabelHeight));
    if (UILabel* footer = labelWithTag(kFooterTag))
        footer->setFrame(CGRectMake(0.05 * w, h - 5 * footer->font().lineHeight(), footerWidthShare * w,
                                    kLabelHeight));
}

void VantleTutorialOverlayView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    if (CAGradientLayer* gradient = gradientLayer()) gradient->setFrame(bounds());
    placeLabels(size.width, size.height, kFooterWidthShare);
}

} // namespace vantle
