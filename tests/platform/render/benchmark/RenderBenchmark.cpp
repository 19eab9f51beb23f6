// How long one frame of a keyboard-sized view tree takes to draw: a
// 375 × 216 gradient with a home-row band, three rows of key labels, a
// control pad of buttons and a suggestion row of nine segments.
// VANTLE_RENDER_PNG=path also writes the frame, to look at.

#include <CAGradientLayer.h>
#include <UIButton.h>
#include <UILabel.h>
#include <UISegmentedControl.h>
#include <ViewRenderer.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace vantle;

class GradientView : public UIView {
public:
    explicit GradientView(CGRect frame) : UIView(frame, CAGradientLayer::layer()) {
        // The cast holds because the constructor has just handed the base class a CAGradientLayer
        // as this view's layer.
        static_cast<CAGradientLayer&>(layer()).setColors(
            {UIColor::colorWithHexString("#FF2d2d2d"), UIColor::colorWithHexString("#FF141414")});
    }
};

std::shared_ptr<UIView> keyboardTree() {
    auto base = std::make_shared<GradientView>(CGRectMake(0, 0, 375, 216));
    auto pad = std::make_shared<UIView>(CGRectMake(0, 0, 375, 162));
    base->addSubview(pad);
    auto home = std::make_shared<UIView>(CGRectMake(0, 54, 375, 54));
    home->setBackgroundColor(UIColor::colorWithHexString("#33ffffff"));
    pad->addSubview(home);
    const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const UIFont font = UIFont::fontWithName("HelveticaNeue", 24);
    for (int r = 0; r < 3; ++r) {
        const double step = 375.0 / 10;
        // Centres each row on keys of 37.5: ten letters start at 0, nine at (375 - 337.5) / 2 =
        // 18.75 and seven at 56.25. Each label is inset by 3 on both sides, and the row tops of
        // 18, 64 and 110 keep the last row, which ends at 150, inside the pad's 162.
        const double start = (375 - step * static_cast<double>(rows[r].size())) / 2;
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            auto key = std::make_shared<UILabel>(
                CGRectMake(start + step * static_cast<double>(i) + 3, 18 + r * 46.0, step - 6, 40));
            key->setText(std::string(1, rows[r][i]));
            key->setFont(font);
            key->setTextColor(UIColor::whiteColor());
            key->setTextAlignment(NSTextAlignment::Center);
            key->layer().setCornerRadius(2);
            pad->addSubview(key);
        }
    }
    auto strip = std::make_shared<UISegmentedControl>(
        std::vector<std::string>{"the", "they", "then", "there", "these", "", "", "", ""});
    // Three times the keyboard's width: nine segments of 125, of which the first three lie within
    // the visible 375.
    strip->setFrame(CGRectMake(0, 0, 375 * 3, 18));
    strip->setTintColor(UIColor::clearColor());
    strip->setSelectedSegmentIndex(1);
    strip->setTitleTextAttributes({UIColor::whiteColor().colorWithAlphaComponent(0.5),
                                   font.fontWithSize(14.4)},
                                  UIControlStateNormal);
    pad->addSubview(strip);
    const char* controls[] = {"123", "shift", "space", "delete", "return"};
    for (int i = 0; i < 5; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        // Five columns of 75 fill the width, with 2 left free on either side of a button, and the
        // row ends at 214 of 216.
        button->setFrame(CGRectMake(i * 75.0 + 2, 164, 71, 50));
        button->setTitle(controls[i], UIControlStateNormal);
        button->setBackgroundColor(UIColor::colorWithHexString("#33a3a3a3"));
        button->layer().setCornerRadius(4);
        base->addSubview(button);
    }
    return base;
}

void BM_KeyboardFrame(benchmark::State& state) {
    auto tree = keyboardTree();
    // Lays the tree out before the loop, to keep this first layout out of the timed frames.
    tree->layoutIfNeeded();
    for (auto _ : state) {
        RenderedImage image = ViewRenderer::render(*tree);
        // Makes the result count as used, so the compiler cannot drop the work that produced it.
        benchmark::DoNotOptimize(image.surface());
    }
    // After the loop, so encoding and writing the file are not timed. The library may run this
    // function several times while it settles the iteration count; each run then writes the same
    // path again.
    if (const char* png = std::getenv("VANTLE_RENDER_PNG"))
        (void)ViewRenderer::render(*tree).writePNG(png);
}
BENCHMARK(BM_KeyboardFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
