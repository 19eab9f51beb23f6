/*
 * Checks when layer changes become animations and when their completions are heard, on a clock the
 * tests move themselves with advance(). Changes made between begin and commit take their final
 * value at once and leave records in CAAnimationLog, while the layer lists the running animations
 * by key. Completions append words to a shared log, so one comparison covers whether they ran, how
 * often and in what order.
 */
#include "LayerTestSupport.h"

#include <CAGradientLayer.h>
#include <CALayer.h>
#include <CATransaction.h>

#include <string>
#include <vector>

namespace vantle::test {
namespace {

class CAAnimationTest : public LayerTest {
protected:
    // Held by a shared pointer so that a test can let the layer go while it is still being
    // animated.
    std::shared_ptr<CALayer> layer = CALayer::layer();
    std::vector<std::string> log;
};

TEST_F(CAAnimationTest, ChangesOutsideAGroupJustTakeEffect) {
    layer->setOpacity(0.3);
    EXPECT_EQ(layer->opacity(), 0.3);
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_TRUE(CAAnimationLog::records().empty());
}

TEST_F(CAAnimationTest, AGroupSetsFinalValuesAtOnceAndCompletesWhenTheClockPassesItsEnd) {
    CATransaction::begin();
    CATransaction::setAnimationDuration(0.5);
    CATransaction::setAnimationTimingFunction(CAMediaTimingFunction::Linear);
    CATransaction::setCompletionBlock([&] { log.push_back("done"); });
    layer->setOpacity(0);
    layer->setPosition(CGPointMake(10, 20));
    layer->setHidden(true); // not animatable: no record
    CATransaction::commit();

    EXPECT_EQ(layer->opacity(), 0);
    EXPECT_EQ(layer->position(), CGPointMake(10, 20));
    // The hidden change made in the same group adds no key here and no record below.
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"opacity", "position"}));
    auto records = CAAnimationLog::records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].keyPath, "opacity");
    // The opacity a new layer starts with, taken before the group changed it.
    EXPECT_EQ(records[0].fromValue, CAAnimationValue(1.0));
    EXPECT_EQ(records[0].toValue, CAAnimationValue(0.0));
    EXPECT_EQ(records[0].duration, 0.5);
    EXPECT_EQ(records[0].delay, 0);
    EXPECT_EQ(records[0].timingFunction, CAMediaTimingFunction::Linear);
    EXPECT_EQ(records[1].toValue, CAAnimationValue(CGPointMake(10, 20)));

    // Stops just short of the 0.5 s duration; the next 0.01 s reaches the end exactly, and that is
    // enough to complete.
    advance(0.49);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(layer->animationKeys().size(), 2u);
    advance(0.01);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_TRUE(layer->animationKeys().empty());
}

TEST_F(CAAnimationTest, AViewBlockWaitsOutItsDelayAndTellsWhetherItFinished) {
    auto other = CALayer::layer();
    CATransaction::beginAnimations(0.3, 0.2, CAMediaTimingFunction::EaseOut,
                                   [&](bool finished) { log.push_back(finished ? "yes" : "no"); });
    layer->setAffineTransform(CGAffineTransformMakeTranslation(0, -20));
    CATransaction::commit();
    auto record = CAAnimationLog::records().at(0);
    EXPECT_EQ(record.keyPath, "transform");
    EXPECT_EQ(record.delay, 0.2);
    EXPECT_EQ(record.duration, 0.3);
    // The delay counts towards the end: 0.2 + 0.3 = 0.5 s.
    advance(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"yes"});

    // Removed early: the completion hears it, after the removing call.
    CATransaction::beginAnimations(0.3, 0, CAMediaTimingFunction::Linear,
                                   [&](bool finished) { log.push_back(finished ? "yes" : "no"); });
    layer->setOpacity(0.5);
    other->setOpacity(0.5);
    CATransaction::commit();
    // Cuts just one of the group's two animations; the other layer's runs on to 0.3 s. A single
    // cut is enough for the whole group to report false.
    layer->removeAllAnimations();
    EXPECT_EQ(log.size(), 1u);
    advance(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"yes", "no"}));
}

TEST_F(CAAnimationTest, AGroupThatAnimatesNothingCompletesOnTheNextTurn) {
    CATransaction::beginAnimations(0.4, 0, CAMediaTimingFunction::Default,
                                   [&](bool finished) { log.push_back(finished ? "yes" : "no"); });
    layer->setOpacity(1); // unchanged
    CATransaction::commit();
    EXPECT_TRUE(log.empty());
    // Even with nothing to wait for, the completion is not called from within commit; it needs a
    // turn of the run loop.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"yes"});

    CATransaction::begin();
    CATransaction::setDisableActions(true);
    layer->setOpacity(0.2);
    CATransaction::commit();
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_EQ(layer->opacity(), 0.2);
}

TEST_F(CAAnimationTest, ExplicitAnimationsJoinTheGroupAndKeptOnesStayAfterTheirEnd) {
    auto mask = CAGradientLayer::layer();
    CATransaction::begin();
    CATransaction::setCompletionBlock([&] { log.push_back("sweep done"); });
    auto move = CABasicAnimation::animationWithKeyPath("startPoint");
    move->setToValue(CGPointMake(-1, 0.5));
    move->setDuration(0.25);
    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->setToValue(0.0);
    fade->setDuration(0.2);
    // The begin time is a point on the media clock, so it is built from the current time; the
    // record shows it as a delay of 0.2. The fade therefore ends at 0.2 + 0.2 = 0.4 s.
    fade->setBeginTime(CACurrentMediaTime() + 0.2);
    fade->setFillMode(CAFillMode::Forwards);
    fade->setRemovedOnCompletion(false);
    fade->completion = [&](bool finished) { log.push_back(finished ? "fade ended" : "fade cut"); };
    mask->addAnimation(move, "move");
    mask->addAnimation(fade, "fade");
    CATransaction::commit();

    EXPECT_EQ(CAAnimationLog::records().at(1).delay, 0.2);
    // At 0.3 s the move, 0.25 s long, has ended and been removed, but the fade is still running
    // and holds back the group's completion.
    advance(0.3);
    EXPECT_EQ(mask->animationKeys(), std::vector<std::string>{"fade"});
    EXPECT_TRUE(log.empty());
    advance(0.1);
    // An animation's own completion comes before that of the group it belongs to.
    EXPECT_EQ(log, (std::vector<std::string>{"fade ended", "sweep done"}));
    EXPECT_EQ(mask->animationKeys(), std::vector<std::string>{"fade"});
    // Removing a finished, kept animation tells nobody anything again.
    mask->removeAllAnimations();
    advance(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CAAnimationTest, ReplacedAnimationsAndThoseOfALayerThatWentAwayStopShort) {
    auto first = CABasicAnimation::animationWithKeyPath("opacity");
    first->completion = [&](bool finished) { log.push_back(finished ? "first ended" : "first cut"); };
    layer->addAnimation(first, "fade");
    EXPECT_EQ(layer->animationForKey("fade")->duration(), CAAnimation::kDefaultDuration);
    auto second = CABasicAnimation::animationWithKeyPath("opacity");
    second->setDuration(1);
    second->completion = [&](bool finished) {
        log.push_back(finished ? "second ended" : "second cut");
    };
    // The same key replaces the first animation, which is told that it was cut.
    layer->addAnimation(second, "fade");
    // Drops the test's hold on the layer before the second animation's 1 s is over. Advancing 2 s
    // goes past that end, so the log also shows that it is not reported as ended.
    layer.reset();
    advance(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first cut", "second cut"}));
}

TEST_F(CAAnimationTest, AnOuterGroupWaitsForItsInnerGroupsAnimations) {
    CATransaction::beginAnimations(0.1, 0, CAMediaTimingFunction::Default,
                                   [&](bool) { log.push_back("outer"); });
    CATransaction::beginAnimations(0.6, 0, CAMediaTimingFunction::Default,
                                   [&](bool) { log.push_back("inner"); });
    // Belongs to the inner group of 0.6 s, which the next commit closes; the border width after it
    // falls to the outer group of 0.1 s.
    layer->setCornerRadius(4);
    CATransaction::commit();
    layer->setBorderWidth(1);
    CATransaction::commit();
    // The outer group's own animation is over by now, yet it stays silent until the inner one ends
    // at 0.1 + 0.5 = 0.6 s.
    advance(0.1);
    EXPECT_TRUE(log.empty());
    advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
}

} // namespace
} // namespace vantle::test
