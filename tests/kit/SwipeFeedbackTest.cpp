// The swipe feedback band: its gradient in the theme's home-row colour, the
// slide and the fade flashes on the virtual clock, hidden after each, and
// the colours of a new theme.

#include "KeyboardUITestSupport.h"

#include <NotificationCenter.h>
#include <SwipeFeedbackView.h>

namespace vantle::test {
namespace {

// Plays swipes on a feedback band 300 by 60 and reads the outcome both from the view and from the
// log of recorded animations. The fixture puts in a virtual clock and starts recording, and tests
// then move time forward to just before or after an animation's end to see when the band hides.
// The view's properties hold their final values as soon as a swipe is recognised, so durations,
// delays and curves are read from the log instead.
class SwipeFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setCurrent(clock);
        CAAnimationLog::clear();
        CAAnimationLog::setRecording(true);
    }
    // The log is shared by the whole process, so recording must not run on into the next test.
    void TearDown() override { CAAnimationLog::setRecording(false); }

    // The band's own animations, by property.
    std::vector<CAAnimationRecord> animations(const std::string& keyPath) const {
        std::vector<CAAnimationRecord> found;
        // Other layers may be logged too, so records are matched on the band's own layer. A record
        // whose layer has gone locks to null and drops out.
        for (const CAAnimationRecord& r : CAAnimationLog::records())
            if (r.keyPath == keyPath && r.layer.lock().get() == &view->feedbackView().layer())
                found.push_back(r);
        return found;
    }
    static void advance(double seconds) { RunLoop::main().runFor(durationFromSeconds(seconds)); }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<VantleTheme> theme = VantleTheme::themeWithString(VANTLE_DEFAULT_THEME);
    // Declared after the theme it is built from. Members are made before SetUp clears the log, so
    // nothing logged during construction is counted.
    std::shared_ptr<SwipeFeedbackView> view =
        std::make_shared<SwipeFeedbackView>(theme, CGRectMake(0, 0, 300, 60));
};

TEST_F(SwipeFeedbackTest, ABandOfClearHomeRowHomeRowClearAcrossAndHiddenAtFirst) {
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_TRUE(view->feedbackView().isHidden());
    CAGradientLayer& band = view->gradientLayer();
    EXPECT_EQ(band.startPoint(), CGPointMake(0, 0.5));
    EXPECT_EQ(band.endPoint(), CGPointMake(1, 0.5));
    EXPECT_EQ(band.locations(), (std::vector<double>{0, 0.3, 0.7, 1}));
    const UIColor home = theme->homeRowColour();
    EXPECT_EQ(band.colors(),
              (std::vector<UIColor>{UIColor::clearColor(), home, home, UIColor::clearColor()}));
}

TEST_F(SwipeFeedbackTest, ASwipeSlidesTheGradientByThePaddingAndHidesIt) {
    view->swipeRecognized(4, 40);
    UIView& band = view->feedbackView();
    EXPECT_FALSE(band.isHidden());
    EXPECT_EQ(band.alpha(), 1);
    EXPECT_EQ(band.backgroundColor(), UIColor::clearColor());
    EXPECT_EQ(view->gradientLayer().superlayer(), &band.layer());
    // The band's centre starts at (150, 30) and the padding of 40 is added to x. The new centre is
    // in place at once, while the slide is still running.
    EXPECT_EQ(band.center(), CGPointMake(150 + 40, 30)) << "moved across only";
    const auto slides = animations("position");
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_EQ(slides[0].duration, 0.32);
    EXPECT_EQ(slides[0].timingFunction, CAMediaTimingFunction::Linear);
    // The two steps straddle the slide's 0.32 s: the band still shows at 0.3 and is hidden by
    // 0.35.
    advance(0.3);
    EXPECT_FALSE(band.isHidden());
    advance(0.05);
    EXPECT_TRUE(band.isHidden());
}

TEST_F(SwipeFeedbackTest, TheSecondFlashFadesInAfterTheDelayThenOutAndHides) {
    view->swipeRecognized(4, 40); // its gradient goes
    // The swipe before left the band shifted, clear and carrying its gradient. The flash has to
    // undo all three: no gradient layer, a solid colour and a frame equal to the bounds.
    view->swipeRecognized2(3, 0, 0.2);
    UIView& band = view->feedbackView();
    EXPECT_EQ(view->gradientLayer().superlayer(), nullptr);
    EXPECT_EQ(band.backgroundColor(), theme->homeRowColour());
    EXPECT_EQ(band.frame(), view->bounds());
    const auto in = animations("opacity");
    ASSERT_EQ(in.size(), 1u);
    EXPECT_NEAR(in[0].delay, 0.2, 1e-9);
    EXPECT_NEAR(in[0].duration, 0.3, 1e-9);
    EXPECT_EQ(std::get<double>(in[0].fromValue), 0);
    EXPECT_EQ(std::get<double>(in[0].toValue), 1);

    // The fade-in ends at 0.2 + 0.3 = 0.5 s, so 0.51 is just past it. The fade-out then takes 0.55
    // s and is over by about 1.06, before the next step reaches 1.11.
    advance(0.51);
    const auto fades = animations("opacity");
    ASSERT_EQ(fades.size(), 2u) << "the fade-out began as the fade-in ended";
    EXPECT_NEAR(fades[1].duration, 0.55, 1e-9);
    EXPECT_EQ(fades[1].timingFunction, CAMediaTimingFunction::EaseOut);
    EXPECT_FALSE(band.isHidden());
    advance(0.6);
    EXPECT_TRUE(band.isHidden());
    EXPECT_EQ(band.alpha(), 0);
    view->dismiss();
    // The slide stopped by the second flash hid nothing meanwhile.
    EXPECT_EQ(animations("position").size(), 1u);
}

TEST_F(SwipeFeedbackTest, ANewThemeGivesTheBandItsHomeRowColour) {
    const char* paper = "Paper,1,#FFf0f0f0,#FFf0f0f0";
    NotificationCenter::defaultCenter().post(VantleThemeDidChangeNotification, Value(paper));
    const UIColor home = VantleTheme::themeWithString(paper)->homeRowColour();
    // Colours 1 and 2 are the home-row ones; 0 and 3 are the clear ends.
    EXPECT_EQ(view->gradientLayer().colors()[1], home);
    view->swipeRecognized2(1, 0, 0);
    EXPECT_EQ(view->feedbackView().backgroundColor(), home);
}

} // namespace
} // namespace vantle::test
