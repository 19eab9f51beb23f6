/*
 * Checks the geometry a layer derives, the bookkeeping of its sublayer tree, the counting of
 * changes and the colour stops of a gradient. The tests build their own layers, set a property and
 * read back a value that depends on it. The change counter is static and belongs to no single
 * layer, so it is compared with an earlier reading rather than with a fixed number.
 */
#include "LayerTestSupport.h"

#include <CAGradientLayer.h>
#include <CALayer.h>

#include <cmath>

namespace vantle::test {
namespace {

TEST(CALayerTest, FrameFollowsPositionBoundsAnchorAndTransform) {
    auto layer = CALayer::layer();
    layer->setFrame(CGRectMake(10, 20, 100, 40));
    EXPECT_EQ(layer->position(), CGPointMake(60, 40));
    EXPECT_EQ(layer->bounds(), CGRectMake(0, 0, 100, 40));

    // Moving the anchor leaves position and bounds alone, so the frame shifts: with anchor (0, 0)
    // the corner itself sits at position (60, 40). Putting the anchor back to the middle restores
    // the corner to (10, 20).
    layer->setAnchorPoint(CGPointMake(0, 0));
    EXPECT_EQ(layer->frame(), CGRectMake(60, 40, 100, 40));
    layer->setAnchorPoint(CGPointMake(0.5, 0.5));

    // A transform turns about the anchor; the frame is the box around it.
    layer->setAffineTransform(CGAffineTransformMakeScale(2, 0.5));
    // The 100 by 40 box becomes 200 by 20 around (60, 40), so its corner is (60 - 100, 40 - 10).
    EXPECT_EQ(layer->frame(), CGRectMake(-40, 30, 200, 20));
    layer->setAffineTransform(CGAffineTransformMakeTranslation(0, -6));
    EXPECT_EQ(layer->frame(), CGRectMake(10, 14, 100, 40));
    EXPECT_EQ(layer->convertPointToSuperlayer(CGPointMake(0, 0)), CGPointMake(10, 14));

    // The bounds' origin moves what the layer shows, not where it is.
    layer->setAffineTransform(CGAffineTransformIdentity);
    layer->setBounds(CGRectMake(5, 5, 100, 40));
    EXPECT_EQ(layer->frame(), CGRectMake(10, 20, 100, 40));
    EXPECT_EQ(layer->convertPointToSuperlayer(CGPointMake(5, 5)), CGPointMake(10, 20));
}

TEST(CALayerTest, SublayersMoveBetweenParentsAndKeepTheirOrder) {
    auto a = CALayer::layer(), b = CALayer::layer();
    auto x = CALayer::layer(), y = CALayer::layer(), z = CALayer::layer();
    a->addSublayer(x);
    a->addSublayer(y);
    a->insertSublayer(z, 0);
    EXPECT_EQ(a->sublayers(), (std::vector<std::shared_ptr<CALayer>>{z, x, y}));
    a->insertSublayer(z, 3); // to the end: its own place does not count
    EXPECT_EQ(a->sublayers(), (std::vector<std::shared_ptr<CALayer>>{x, y, z}));
    a->insertSublayerBelow(z, x.get());
    EXPECT_EQ(a->sublayers(), (std::vector<std::shared_ptr<CALayer>>{z, x, y}));
    a->insertSublayerAbove(z, x.get());
    EXPECT_EQ(a->sublayers(), (std::vector<std::shared_ptr<CALayer>>{x, z, y}));

    b->addSublayer(x);
    EXPECT_EQ(x->superlayer(), b.get());
    EXPECT_EQ(a->sublayers(), (std::vector<std::shared_ptr<CALayer>>{z, y}));
    a->addSublayer(a); // never its own child
    EXPECT_EQ(a->sublayers().size(), 2u);

    // A mask is nobody's sublayer.
    a->setMask(y);
    EXPECT_EQ(y->superlayer(), nullptr);
    EXPECT_EQ(a->sublayers(), (std::vector<std::shared_ptr<CALayer>>{z}));

    // The list of `a` holds the last strong reference once `z` is reset, so removal has to free
    // the layer.
    std::weak_ptr<CALayer> gone = z;
    z.reset();
    a->sublayers().front()->removeFromSuperlayer();
    EXPECT_TRUE(gone.expired());
}

TEST(CALayerTest, EveryChangeIsCountedForRedrawsButNoChangeIsNot) {
    auto layer = CALayer::layer();
    layer->setOpacity(0.5);
    const auto before = CALayer::changeCount();
    layer->setOpacity(0.5);
    // No colour is the starting value, so this is no change either.
    layer->setBackgroundColor(std::nullopt);
    EXPECT_EQ(CALayer::changeCount(), before);
    layer->setBackgroundColor(UIColor::redColor());
    EXPECT_GT(CALayer::changeCount(), before);
    const auto after = CALayer::changeCount();
    layer->setNeedsDisplay();
    EXPECT_GT(CALayer::changeCount(), after);
}

TEST(CAGradientLayerTest, StopsAreEvenUnlessLocationsMatchTheColours) {
    auto g = CAGradientLayer::layer();
    g->setColors({UIColor::redColor(), UIColor::greenColor(), UIColor::blueColor()});
    auto stops = g->stops();
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[1].first, 0.5);
    g->setLocations({0, 0.2, 1});
    EXPECT_EQ(g->stops()[1].first, 0.2);
    g->setLocations({0, 1}); // not one a colour: ignored
    EXPECT_EQ(g->stops()[1].first, 0.5);
    // A single colour has no gap to divide evenly, yet it must still give one stop.
    g->setColors({UIColor::redColor()});
    EXPECT_EQ(g->stops().size(), 1u);
}

} // namespace
} // namespace vantle::test
