// The swipe tutorial as the user meets it: opened from the menu's row, its
// pages dragged by fingers through the touch dispatcher on the virtual clock.

#include "AppTestSupport.h"

#include <CAGradientLayer.h>
#include <TutorialViewController.h>
#include <UIColorVantle.h>
#include <UITouchFeed.h>

#include <algorithm>
#include <cmath>

namespace vantle::test {
namespace {

UIColor hex(const char* value) {
    return *UIColorVantle::colorWithHexString(value);
}

struct CountingDelegate : TutorialViewControllerDelegate {
    int finished = 0;
    void didFinishTutorialViewController(UIViewController&) override { ++finished; }
};

class SwipeTutorialTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        keyboardIsSetUp(true, true);
        app().launch("AppDelegate");
        settle();
        host.tap(*tabs().tabBar()->tabBarItems()[0]);
        advance(0.5);
        Error error;
        UIView* row = host.viewLabelled("Swipe Tutorial", &error);
        ASSERT_NE(row, nullptr) << error.description;
        host.tap(*row);
        advance(0.5);
        tutorial = dynamic_cast<TutorialViewController*>(
            app().keyWindow()->rootViewController()->presentedViewController());
        ASSERT_NE(tutorial, nullptr);
        feed = std::make_unique<UITouchFeed>(host.appWindow());
    }

    // A straight drag, a move every 1/60 s; the clock stands still after the
    // finger lifts, so what the release did at once can be read.
    void drag(CGPoint from, double dx, double dy, double seconds, bool lift = true) {
        feed->deliver(UITouchPhase::Began, {{1, from}});
        const int steps = std::max(1, static_cast<int>(std::lround(seconds * 60)));
        CGPoint at = from;
        for (int i = 1; i <= steps; ++i) {
            advance(seconds / steps);
            at = {from.x + dx * i / steps, from.y + dy * i / steps};
            feed->deliver(UITouchPhase::Moved, {{1, at}});
        }
        if (lift) feed->deliver(UITouchPhase::Ended, {{1, at}});
    }
    void uncover() {
        drag({300, 400}, -150, 0, 0.5); // slow: to half
        advance(1);
        ASSERT_EQ(tutorial->horizontalAnimationState(), 1u);
        drag({150, 400}, -120, 0, 0.1); // a fling
        advance(1);
        ASSERT_EQ(tutorial->horizontalAnimationState(), 2u);
    }
    double frontWidth() const { return tutorial->frontView()->frame().size.width; }
    std::vector<CAGradientLayer*> gradientsOnBackStage() const {
        std::vector<CAGradientLayer*> found;
        for (const auto& layer : tutorial->backView()->layer().sublayers())
            if (auto* gradient = dynamic_cast<CAGradientLayer*>(layer.get())) found.push_back(gradient);
        return found;
    }
    // Where the get-started button shows: its frame with the transform.
    CGRect buttonOnScreen() const { return tutorial->getStartedButton()->frame(); }

    TutorialViewController* tutorial = nullptr;
    std::unique_ptr<UITouchFeed> feed;
};

TEST_F(SwipeTutorialTest, AFastLeftwardFlingFromHalfUncoversAtOnceASlowShortOneGoesBack) {
    drag({300, 400}, -150, 0, 0.5);
    advance(1);
    ASSERT_EQ(tutorial->horizontalAnimationState(), 1u);
    EXPECT_EQ(frontWidth(), std::floor(375 * 0.5 - 3));

    // -2000 pt/s: the animation's length is negative, so the release lands.
    drag({150, 400}, -40, 0, 2.0 / 60);
    EXPECT_EQ(tutorial->horizontalAnimationState(), 2u);
    EXPECT_EQ(frontWidth(), 0);
    EXPECT_EQ(tutorial->fasterLabel()->frame().origin.x, -tutorial->fasterLabel()->frame().size.width);

    // Back from the stage: a rightward drag past half resets everything.
    drag({10, 400}, 250, 0, 0.5);
    advance(1);
    EXPECT_EQ(tutorial->horizontalAnimationState(), 0u);
    EXPECT_EQ(frontWidth(), 375);
}

TEST_F(SwipeTutorialTest, TheLettersOfLeftHideFromTheEndAsTheFrontViewNarrowsAndComeBack) {
    // Letter centres on the front view: L 213, E 239, F 265, T 291.
    const auto letters = tutorial->leftLetters();
    auto hidden = [&] {
        std::string out;
        for (const char* name = "LEFT"; *name; ++name) {
            const auto& letter = letters[static_cast<std::size_t>(name - "LEFT")];
            if (letter->alpha() < 0.5) out += *name;
        }
        return out;
    };
    feed->deliver(UITouchPhase::Began, {{1, {360, 400}}});
    const struct {
        double x; // the finger; the front view's width follows it
        const char* hidden;
    } steps[] = {{350, ""}, {265, "T"}, {237, "FT"}, {211, "EFT"}, {180, "LEFT"}, {265, "T"}, {355, ""}};
    for (const auto& step : steps) {
        advance(1.0 / 60);
        feed->deliver(UITouchPhase::Moved, {{1, {step.x, 400}}});
        advance(0.2); // past the fade
        EXPECT_EQ(hidden(), step.hidden) << "front width " << frontWidth();
    }
    feed->deliver(UITouchPhase::Ended, {{1, {360, 400}}});
}

TEST_F(SwipeTutorialTest, AVerticalDragPastHalfShowsGetStartedOnTheOneGradientAfterManyPans) {
    // Each pan moves the front view and the screen lays out again.
    for (int i = 0; i < 5; ++i) {
        drag({300, 400}, -30, 0, 0.2);
        advance(1);
        tutorial->view()->setNeedsLayout();
        tutorial->view()->layoutIfNeeded();
    }
    uncover();
    tutorial->view()->setNeedsLayout();
    tutorial->view()->layoutIfNeeded();
    ASSERT_EQ(gradientsOnBackStage().size(), 1u);
    EXPECT_EQ(gradientsOnBackStage()[0], tutorial->backgroundLayer().get());
    EXPECT_EQ(tutorial->backgroundLayer()->frame(), tutorial->backView()->bounds());
    EXPECT_LE(buttonOnScreen().maxY(), 0);

    // Half way down the gradient is half blended, the button on its way.
    drag({187, 200}, 0, 30, 0.5, false);
    const auto& halfway = tutorial->backgroundLayer()->colors();
    EXPECT_EQ(halfway.front(), UIColorVantle::colorFromColor(hex("171879"), hex("3842AF"), 0.5));
    feed->deliver(UITouchPhase::Ended, {{1, {187, 230}}});
    advance(1);
    EXPECT_EQ(tutorial->verticalAnimationState(), 0u) << "not past half, slow";

    drag({187, 200}, 0, 45, 0.5);
    advance(1);
    EXPECT_EQ(tutorial->verticalAnimationState(), 1u);
    EXPECT_EQ(tutorial->getStartedButton()->transform(), CGAffineTransformIdentity);
    EXPECT_GT(buttonOnScreen().minY(), 0);
    ASSERT_EQ(gradientsOnBackStage().size(), 1u);
    EXPECT_EQ(tutorial->backgroundLayer()->colors().front(), hex("3842AF"));
    EXPECT_EQ(tutorial->backgroundLayer()->colors().back(), hex("1A1A7D"));
    EXPECT_EQ(tutorial->scrollDownLabel()->alpha(), 0);
}

TEST_F(SwipeTutorialTest, TheWordWheelWrapsPastItsLastPageAndBackPastItsFirst) {
    uncover();
    auto& wheel = *tutorial->wordScrollView();
    const double B = wheel.bounds().size.width;
    ASSERT_GT(B, 0);
    wheel.setContentOffset({21 * B, 0});
    tutorial->checkWordScrollView();
    EXPECT_EQ(wheel.contentOffset().x, B);
    EXPECT_TRUE(tutorial->hasLooped());
    wheel.setContentOffset({0, 0});
    tutorial->checkWordScrollView();
    EXPECT_EQ(wheel.contentOffset().x, 20 * B);
    // Between the ends nothing moves.
    wheel.setContentOffset({7 * B, 0});
    tutorial->checkWordScrollView();
    EXPECT_EQ(wheel.contentOffset().x, 7 * B);

    // By finger: the words shown, each 60 pt of downward drag moves one word
    // on, and the release settles on a whole word.
    drag({187, 200}, 0, 45, 0.5);
    advance(1);
    ASSERT_EQ(tutorial->verticalAnimationState(), 1u);
    wheel.setContentOffset({20 * B, 0});
    drag({187, 200}, 0, 50, 0.5);
    advance(1);
    EXPECT_EQ(wheel.contentOffset().x, B) << "page 21 is page 1 again";
}

TEST_F(SwipeTutorialTest, ResetsFromAnyStateKeepTheButtonAndHintOutOfSight) {
    const double restingY = tutorial->getStartedButton()->center().y;
    tutorial->resetView();
    tutorial->resetView();
    EXPECT_LE(buttonOnScreen().maxY(), 0);
    EXPECT_LE(tutorial->scrollDownLabel()->frame().maxY(), 0);
    EXPECT_EQ(tutorial->getStartedButton()->center().y, restingY);

    // Shown, then back to covered: the reset hides them again.
    uncover();
    drag({187, 200}, 0, 45, 0.5);
    advance(1);
    ASSERT_GT(buttonOnScreen().minY(), 0);
    drag({10, 400}, 300, 0, 0.5);
    advance(1);
    ASSERT_EQ(tutorial->horizontalAnimationState(), 0u);
    tutorial->resetView();
    EXPECT_LE(buttonOnScreen().maxY(), 0);
    EXPECT_LE(tutorial->scrollDownLabel()->frame().maxY(), 0);
}

TEST_F(SwipeTutorialTest, SkipClosesWithoutTellingTheDelegateGetStartedTellsItFirst) {
    auto told = std::make_shared<CountingDelegate>();
    tutorial->setDelegate(told);
    Error error;
    UIView* skip = host.viewLabelled("Skip", &error);
    ASSERT_NE(skip, nullptr) << error.description;
    host.tap(*skip);
    advance(1);
    EXPECT_EQ(told->finished, 0);
    EXPECT_EQ(app().keyWindow()->rootViewController()->presentedViewController(), nullptr);

    // Opened again from the menu, the container is its delegate: finishing
    // goes to the appearance page.
    UIView* row = host.viewLabelled("Swipe Tutorial", &error);
    ASSERT_NE(row, nullptr) << error.description;
    host.tap(*row);
    advance(0.5);
    auto* again = dynamic_cast<TutorialViewController*>(
        app().keyWindow()->rootViewController()->presentedViewController());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(dynamic_cast<VNTabBarViewController*>(again->delegate().get()), &tabs());
    again->getStartedTapped();
    EXPECT_NE(app().keyWindow()->rootViewController()->presentedViewController(), nullptr)
        << "dismissed later, on the main queue";
    advance(1);
    EXPECT_EQ(tabs().selectedIndex(), 1u);
    EXPECT_EQ(app().keyWindow()->rootViewController()->presentedViewController(), nullptr);
}

} // namespace
} // namespace vantle::test
