/*
 * Runs view transitions on a card view with one subview and checks the state after the change
 * block, the animation left on the card's layer and the moment the completion arrives. The
 * animation log is static, so the fixture switches it on and empties it for each test and switches
 * it off afterwards. Time passes through the base fixture's advance and settle, which the tests
 * call between their checks.
 */
#include "AppSideTestSupport.h"

#include <CALayer.h>
#include <UIViewTransition.h>

#include <optional>

namespace vantle::test {
namespace {

class ViewTransitionTest : public AppSideTest {
protected:
    void SetUp() override {
        AppSideTest::SetUp();
        window->addSubview(card);
        card->addSubview(front);
        // Recording starts after the views are attached and the log is then emptied, so the
        // records a test reads come from its own calls.
        CAAnimationLog::setRecording(true);
        CAAnimationLog::clear();
    }
    void TearDown() override {
        CAAnimationLog::setRecording(false);
        AppSideTest::TearDown();
    }
    std::shared_ptr<const CATransition> running() const {
        // Null when nothing sits under the key and also when the animation there is not a
        // CATransition, so a non-null result proves the kind too.
        return std::dynamic_pointer_cast<const CATransition>(
            card->layer().animationForKey(UIViewTransition::kAnimationKey));
    }

    std::shared_ptr<UIView> card = std::make_shared<UIView>(CGRectMake(10, 10, 100, 90));
    std::shared_ptr<UIView> front = std::make_shared<UIView>(CGRectMake(0, 0, 100, 90));
};

TEST_F(ViewTransitionTest, TheNewStateIsThereAtOnceAndOneTransitionRunsOnTheClock) {
    // Empty until the completion runs, which tells "not called yet" apart from "called with
    // false".
    std::optional<bool> finished;
    UIViewTransition::transitionWithView(
        *card, 0.5, UIViewAnimationOptionTransitionFlipFromRight,
        [&] {
            front->setHidden(true);
            front->setAlpha(0.5);
        },
        [&](bool done) { finished = done; });
    EXPECT_TRUE(front->isHidden());
    EXPECT_EQ(front->alpha(), 0.5);
    // One animation, the turn of the whole view.
    const std::vector<CAAnimationRecord> records = CAAnimationLog::records();
    ASSERT_EQ(records.size(), 1u);
    // The record refers to its layer weakly, so it has to be locked before the comparison.
    EXPECT_EQ(records[0].layer.lock().get(), &card->layer());
    EXPECT_EQ(records[0].key, UIViewTransition::kAnimationKey);
    EXPECT_EQ(records[0].duration, 0.5);
    ASSERT_TRUE(running());
    EXPECT_EQ(running()->type(), CATransition::kTypeFlip);
    EXPECT_EQ(running()->subtype(), CATransition::kSubtypeFromRight);

    // 0.49 s is just inside the 0.5 s transition; the 0.02 s added below makes 0.51 s, just past
    // its end.
    advance(0.49);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(running());
    advance(0.02);
    EXPECT_EQ(finished, true);
    EXPECT_FALSE(running());
}

TEST_F(ViewTransitionTest, OptionsPickTheTransitionAndNoDurationAnimatesNothing) {
    const struct {
        UIViewAnimationOptions options;
        const char* type;
        const char* subtype;
    } cases[] = {
        {UIViewAnimationOptionTransitionFlipFromLeft, CATransition::kTypeFlip,
         CATransition::kSubtypeFromLeft},
        // The curve's bits beside the transition's change nothing of it.
        {UIViewAnimationOptionTransitionFlipFromRight | UIViewAnimationOptionCurveLinear,
         CATransition::kTypeFlip, CATransition::kSubtypeFromRight},
        {UIViewAnimationOptionTransitionNone, CATransition::kTypeFade, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + std::string(" ") + c.subtype);
        UIViewTransition::transitionWithView(*card, 0.3, c.options, [] {});
        ASSERT_TRUE(running());
        EXPECT_EQ(running()->type(), c.type);
        EXPECT_EQ(running()->subtype(), c.subtype);
        // One second outlasts the 0.3 s transition, so the next case cannot find this one's
        // animation under the key.
        advance(1);
    }

    // No duration: the change, no animation, and the completion on the next
    // turn of the run loop rather than inside the call.
    CAAnimationLog::clear();
    std::optional<bool> finished;
    // A flip is asked for, yet the zero duration wins over the option and no animation is added.
    UIViewTransition::transitionWithView(
        *card, 0, UIViewAnimationOptionTransitionFlipFromLeft, [&] { front->setHidden(false); },
        [&](bool done) { finished = done; });
    EXPECT_FALSE(front->isHidden());
    EXPECT_FALSE(running());
    EXPECT_TRUE(CAAnimationLog::records().empty());
    EXPECT_FALSE(finished);
    settle();
    EXPECT_EQ(finished, true);
}

} // namespace
} // namespace vantle::test
