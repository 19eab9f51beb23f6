/*
 * Checks that a view and its layer stay one thing: geometry, appearance and stacking set on the
 * view show on the layer, and a position set on the layer shows on the view. Animation blocks are
 * checked through the animation log, which the fixture clears and switches on before each test,
 * and their completions through its virtual clock. The last test covers how a child is resized
 * with its parent.
 */
#include "LayerTestSupport.h"

#include <CAGradientLayer.h>
#include <UIView.h>

namespace vantle::test {
namespace {

using Layers = std::vector<std::shared_ptr<CALayer>>;

class ViewLayerTest : public LayerTest {};

TEST_F(ViewLayerTest, TheLayerHoldsTheViewsGeometryAndAppearance) {
    auto view = std::make_shared<UIView>(CGRectMake(10, 20, 100, 50));
    // The position is the centre of the frame: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(view->layer().position(), CGPointMake(60, 45));
    EXPECT_EQ(view->layer().bounds(), CGRectMake(0, 0, 100, 50));
    EXPECT_EQ(view->layer().delegate(), view.get());
    view->setAlpha(0.4);
    view->setHidden(true);
    view->setClipsToBounds(true);
    view->setBackgroundColor(UIColor::redColor());
    EXPECT_EQ(view->layer().opacity(), 0.4);
    EXPECT_TRUE(view->layer().isHidden());
    EXPECT_TRUE(view->layer().masksToBounds());
    EXPECT_EQ(view->layer().backgroundColor(), UIColor::redColor());

    // The frame follows the transform, as a lifted key's does.
    view->setTransform(CGAffineTransformMakeTranslation(0, -6));
    // The translation lifts the frame from y 20 to 14, while the centre stays where it was.
    EXPECT_EQ(view->frame(), CGRectMake(10, 14, 100, 50));
    EXPECT_EQ(view->center(), CGPointMake(60, 45));
    view->setTransform(CGAffineTransformIdentity);
    // A change made to the layer is the view's change.
    view->layer().setPosition(CGPointMake(0, 0));
    // The frame is worked out from the layer's position: half the size back from (0, 0) gives
    // (-50, -25).
    EXPECT_EQ(view->frame(), CGRectMake(-50, -25, 100, 50));
}

TEST_F(ViewLayerTest, SubviewLayersStackAsTheSubviewsDoAboveTheViewsOwnLayers) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto gradient = CAGradientLayer::layer();
    root->layer().insertSublayer(gradient, 0);
    auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>(),
         c = std::make_shared<UIView>();
    root->addSubview(a);
    root->addSubview(c);
    // The index counts subviews, not layers: b goes between a and c, which is place 2 among the
    // sublayers because the gradient holds place 0.
    root->insertSubview(b, 1);
    EXPECT_EQ(root->layer().sublayers(),
              (Layers{gradient, a->layer().shared_from_this(), b->layer().shared_from_this(),
                      c->layer().shared_from_this()}));
    root->bringSubviewToFront(a.get());
    // Sending to the back goes beneath the view's own layers too, so c ends up under the gradient.
    root->sendSubviewToBack(c.get());
    EXPECT_EQ(root->layer().sublayers(),
              (Layers{c->layer().shared_from_this(), gradient, b->layer().shared_from_this(),
                      a->layer().shared_from_this()}));
    b->removeFromSuperview();
    EXPECT_EQ(b->layer().superlayer(), nullptr);
    // The gradient, a and c remain; removing a subview leaves the view's own layer alone.
    EXPECT_EQ(root->layer().sublayers().size(), 3u);
    // Moved to another view, the layer moves with it.
    auto other = std::make_shared<UIView>();
    // There is no removal first: adding a view to a new parent must take its layer out of the old
    // one.
    other->addSubview(a);
    EXPECT_EQ(a->layer().superlayer(), &other->layer());
}

TEST_F(ViewLayerTest, AnAnimationBlockRecordsEachChangedPropertyAndCompletesAfterIt) {
    auto key = std::make_shared<UIView>(CGRectMake(0, 40, 30, 40));
    std::vector<bool> done;
    UIView::animateWithDuration(
        0.2, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            key->setTransform(CGAffineTransformMakeTranslation(0, -20));
            key->setAlpha(0.5);
            key->setAlpha(0.5); // no change, no second record
        },
        [&](bool finished) { done.push_back(finished); });
    // The view has its final value as soon as the block returns; only the display takes 0.2
    // seconds to get there.
    EXPECT_EQ(key->transform(), CGAffineTransformMakeTranslation(0, -20));
    auto records = CAAnimationLog::records();
    // An assertion rather than an expectation, because the lines below index into the records.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].keyPath, "transform");
    EXPECT_EQ(records[0].fromValue, CAAnimationValue(CGAffineTransformIdentity));
    EXPECT_EQ(records[0].toValue, CAAnimationValue(CGAffineTransformMakeTranslation(0, -20)));
    EXPECT_EQ(records[0].duration, 0.2);
    EXPECT_EQ(records[0].timingFunction, CAMediaTimingFunction::Linear);
    EXPECT_EQ(records[1].keyPath, "opacity");
    // Stops just short of the 0.2 second end, so a completion that came early would be caught.
    advance(0.19);
    EXPECT_TRUE(done.empty());
    advance(0.01);
    EXPECT_EQ(done, std::vector<bool>{true});

    // A frame change animates where the layer is and how big.
    CAAnimationLog::clear();
    // Both the centre and the width change, from 30 to 60 for the latter, so one frame change
    // gives two records. The transform set earlier stays as it is and adds none.
    UIView::animateWithDuration(0.3, [&] { key->setFrame(CGRectMake(5, 40, 60, 40)); });
    records = CAAnimationLog::records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].keyPath, "position");
    EXPECT_EQ(records[1].keyPath, "bounds");

    // Without animation, nothing is recorded.
    CAAnimationLog::clear();
    UIView::performWithoutAnimation([&] { key->setAlpha(1); });
    // A duration of zero counts as no animation, yet the block still runs and its value holds.
    UIView::animateWithDuration(0, [&] { key->setAlpha(0.2); });
    EXPECT_TRUE(CAAnimationLog::records().empty());
    EXPECT_EQ(key->alpha(), 0.2);
}

TEST_F(ViewLayerTest, AutoresizingSharesAChangeAmongTheFlexibleParts) {
    struct Case {
        const char* name;
        UIViewAutoresizing mask;
        // The parent gains 90 across and 50 down. A flexible size takes it all: 20 + 90 = 110 and
        // 20 + 50 = 70. When width and right margin are both flexible, the 90 is split in
        // proportion to their old sizes, 20 and 70, so the width grows by 20 to 40. With no mask
        // the gain falls to the right and bottom.
        CGRect expected; // of a child at (10, 10, 20, 20) when 100 × 100 becomes 190 × 150
    } cases[] = {
        {"none", UIViewAutoresizingNone, CGRectMake(10, 10, 20, 20)},
        {"flexible size", UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight,
         CGRectMake(10, 10, 110, 70)},
        {"flexible left margin", UIViewAutoresizingFlexibleLeftMargin, CGRectMake(100, 10, 20, 20)},
        {"width and right margin, in proportion",
         UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin,
         CGRectMake(10, 10, 40, 20)},
        {"bottom margin", UIViewAutoresizingFlexibleBottomMargin, CGRectMake(10, 10, 20, 20)},
    };
    for (const auto& c : cases) {
        // Each case starts from new views, since a resized child would carry its frame into the
        // next one.
        auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
        auto child = std::make_shared<UIView>(CGRectMake(10, 10, 20, 20));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame(CGRectMake(0, 0, 190, 150));
        EXPECT_EQ(child->frame(), c.expected) << c.name;
    }
    auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto child = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    child->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    parent->addSubview(child);
    // With resizing on, the flexible width would shrink by 50 to 50. Switched off, the child keeps
    // its 100 whatever its mask says.
    parent->setAutoresizesSubviews(false);
    parent->setBounds(CGRectMake(0, 0, 50, 50));
    EXPECT_EQ(child->frame().size.width, 100);
}

} // namespace
} // namespace vantle::test
