/*
 * Renders small layer and view trees into images and checks single pixels or the extent of what
 * was drawn. Most tests build a tree with known frames, render it, and probe points whose colour
 * follows from the geometry; near() absorbs rounding, and inkBox() measures text, whose exact
 * pixels depend on the font. Roots are often left without a background, so that a pixel nothing
 * was drawn on has alpha 0. Probes are in the root's coordinates, whatever layer they are meant to
 * hit.
 */
#include <CAGradientLayer.h>
#include <CALayer.h>
#include <CGContext.h>
#include <TempDir.h>
#include <UIButton.h>
#include <UILabel.h>
#include <UISegmentedControl.h>
#include <ViewRenderer.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace vantle {
namespace {

using test::TempDir;

// Within a step of 8 bits in every channel: what antialiasing and
// premultiplying leave of an exact colour.
::testing::AssertionResult near(UIColor actual, UIColor expected, int tolerance = 3) {
    // The shifts 24, 16, 8 and 0 take alpha, red, green and blue in turn, so a difference in alpha
    // alone fails too.
    auto channel = [](std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
    for (int shift : {24, 16, 8, 0})
        if (std::abs(channel(actual.argb(), shift) - channel(expected.argb(), shift)) > tolerance)
            return ::testing::AssertionFailure()
                   << actual.description() << " is not " << expected.description();
    return ::testing::AssertionSuccess();
}

// With nullopt the layer has no fill of its own, which keeps it out of inkBox() and lets the
// corners of its sublayers show as clear.
std::shared_ptr<CALayer> box(CGRect frame, std::optional<UIColor> colour) {
    auto layer = CALayer::layer();
    layer->setFrame(frame);
    layer->setBackgroundColor(colour);
    return layer;
}

// Draws through the delegate, as a view draws its text.
class TextDelegate : public CALayerDelegate {
public:
    // In the coordinates of the layer being drawn, so its bounds are passed here rather than its
    // frame.
    CGRect rect;
    std::string text;
    void drawLayer(CALayer&, CGContext& context) override {
        TextAttributes attributes;
        attributes.font = UIFont::fontWithName("HelveticaNeue", 24);
        attributes.color = UIColor::whiteColor();
        attributes.alignment = NSTextAlignment::Center;
        // The drawing reaches the delegate as the current context too.
        ASSERT_EQ(UIGraphicsGetCurrentContext(), &context);
        context.drawText(text, rect, attributes, true);
    }
};

// The bounding box of the pixels that are not clear.
CGRect inkBox(const RenderedImage& image) {
    // The limits start inside out, so the first inked pixel sets all four, and a maxX still at -1
    // afterwards means there was none.
    int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y).alpha() > 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {};
    // The maxima are inclusive, hence the + 1: ink in columns 50 to 109 gives a width of 60 and a
    // maxX() of 110, the same edge a frame would report.
    return CGRectMake(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

TEST(ViewRendererTest, AGradientRunsFromItsFirstColourToItsLast) {
    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(CGRectMake(0, 0, 40, 200));
    const UIColor top = UIColor::colorWithARGB(0xFF2D2D2D), bottom = UIColor::colorWithARGB(0xFF141414);
    gradient->setColors({top, bottom});
    RenderedImage image = ViewRenderer::render(*gradient);
    EXPECT_TRUE(near(image.pixel(20, 0), top, 1));
    EXPECT_TRUE(near(image.pixel(20, 199), bottom, 1));
    // Halfway between 0x2D (45) and 0x14 (20) is 32.5, which is 0x21 give or take the rounding.
    EXPECT_TRUE(near(image.pixel(20, 100), UIColor::colorWithARGB(0xFF212121), 2));

    // Sideways, with the points of a sweep that has run off to the left.
    gradient->setStartPoint(CGPointMake(0, 0.5));
    gradient->setEndPoint(CGPointMake(1, 0.5));
    gradient->setColors({UIColor::whiteColor(), UIColor::clearColor()});
    image = ViewRenderer::render(*gradient);
    // Colours are sampled at pixel centres: column 0 lies at 0.5 / 40 = 0.0125 of the way, so it
    // is already about 3 steps short of white, and column 39 at 0.9875 keeps an alpha of about
    // 0.0125.
    EXPECT_TRUE(near(image.pixel(0, 100), UIColor::whiteColor(), 4));
    EXPECT_LT(image.pixel(39, 100).alpha(), 0.02);
}

TEST(ViewRendererTest, ACornerRadiusLeavesTheCornersClear) {
    auto root = box(CGRectMake(0, 0, 100, 60), std::nullopt);
    // Covers columns 10 to 89 and rows 10 to 49, which the corner and edge probes below rely on.
    auto key = box(CGRectMake(10, 10, 80, 40), UIColor::redColor());
    key->setCornerRadius(10);
    key->setBorderWidth(2);
    key->setBorderColor(UIColor::blueColor());
    root->addSublayer(key);
    RenderedImage image = ViewRenderer::render(*root);
    // Pixel (11, 11) is wholly outside the arc as well: its nearest point to the arc's centre (20,
    // 20) is (12, 12), about 11.3 away against a radius of 10.
    for (auto [x, y] : {std::pair{10, 10}, {89, 10}, {10, 49}, {89, 49}, {11, 11}})
        EXPECT_EQ(image.pixel(x, y).alpha(), 0) << x << "," << y;
    EXPECT_TRUE(near(image.pixel(50, 30), UIColor::redColor()));
    EXPECT_TRUE(near(image.pixel(50, 10), UIColor::blueColor()));  // the border, on top
    EXPECT_TRUE(near(image.pixel(10, 30), UIColor::blueColor()));
    // The border lies within the frame: column 10 is blue, and column 9 just outside has nothing.
    EXPECT_EQ(image.pixel(9, 30).alpha(), 0);
}

TEST(ViewRendererTest, TextInkStaysInsideItsFrame) {
    auto root = box(CGRectMake(0, 0, 200, 100), std::nullopt);
    auto key = box(CGRectMake(50, 20, 60, 50), std::nullopt);
    TextDelegate delegate;
    delegate.text = "Q";
    delegate.rect = key->bounds();
    key->setDelegate(&delegate);
    root->addSublayer(key);
    RenderedImage image = ViewRenderer::render(*root);
    CGRect ink = inkBox(image);
    ASSERT_GT(ink.size.width, 8);
    EXPECT_GT(ink.size.height, 12);
    // The key spans 50 to 110 across and 20 to 70 down in the root, so its centre is (80, 45). The
    // lower bounds on the ink's size come first, because an empty box would say nothing about
    // placement.
    EXPECT_GE(ink.minX(), 50);
    EXPECT_LE(ink.maxX(), 110);
    EXPECT_GE(ink.minY(), 20);
    EXPECT_LE(ink.maxY(), 70);
    // Centred both ways, to within a few points of the glyph's own shape.
    EXPECT_NEAR(ink.midX(), 80, 3);
    EXPECT_NEAR(ink.midY(), 45, 4);

    // Text longer than its rectangle is cut at the rectangle.
    delegate.text = "a much longer line than fits";
    image = ViewRenderer::render(*root);
    ink = inkBox(image);
    EXPECT_GE(ink.minX(), 50);
    EXPECT_LE(ink.maxX(), 110);
}

TEST(ViewRendererTest, OpacityHiddenClippingAndTransformsShapeWhatShows) {
    // Unless a case changes it, the white parent covers 0 to 50 both ways and the red child 10 to
    // 70 across and 10 to 30 down. Half opacity leaves red at 255 and halves green and blue, hence
    // FF8080. Column 55 is beyond the parent, so clipping exposes the unfilled root there. The
    // translation moves the child to rows 40 to 60, around the probe at 45. A bounds origin of 10
    // shifts it to start at column 0, so the probe at 5 turns from white to red.
    struct Case {
        const char* name;
        std::function<void(CALayer& parent, CALayer& child)> set;
        CGPoint probe;
        UIColor expected;
    } cases[] = {
        {"opaque child", [](CALayer&, CALayer&) {}, {15, 15}, UIColor::redColor()},
        {"half opacity over white",
         [](CALayer&, CALayer& c) { c.setOpacity(0.5); }, {15, 15},
         UIColor::colorWithARGB(0xFFFF8080)},
        {"hidden", [](CALayer&, CALayer& c) { c.setHidden(true); }, {15, 15},
         UIColor::whiteColor()},
        {"overflow shows", [](CALayer&, CALayer&) {}, {55, 15}, UIColor::redColor()},
        {"clipped by the parent",
         [](CALayer& p, CALayer&) { p.setMasksToBounds(true); }, {55, 15},
         UIColor::clearColor()},
        {"moved by its transform",
         [](CALayer&, CALayer& c) { c.setAffineTransform(CGAffineTransformMakeTranslation(0, 30)); },
         {15, 45}, UIColor::redColor()},
        {"the parent's bounds origin scrolls it",
         [](CALayer& p, CALayer&) { p.setBounds(CGRectMake(10, 0, 50, 50)); }, {5, 15},
         UIColor::redColor()},
    };
    // Each case gets a fresh tree, so no setting carries over into the next one.
    for (const auto& c : cases) {
        auto root = box(CGRectMake(0, 0, 100, 100), std::nullopt);
        auto parent = box(CGRectMake(0, 0, 50, 50), UIColor::whiteColor());
        auto child = box(CGRectMake(10, 10, 60, 20), UIColor::redColor());
        root->addSublayer(parent);
        parent->addSublayer(child);
        c.set(*parent, *child);
        RenderedImage image = ViewRenderer::render(*root);
        EXPECT_TRUE(near(image.pixel(static_cast<int>(c.probe.x), static_cast<int>(c.probe.y)),
                         c.expected))
            << c.name;
    }
}

TEST(ViewRendererTest, AMaskLetsThroughOnlyWhereItIsOpaque) {
    auto band = box(CGRectMake(0, 0, 100, 20), UIColor::whiteColor());
    auto mask = CAGradientLayer::layer();
    mask->setFrame(band->bounds());
    mask->setStartPoint(CGPointMake(0, 0.5));
    // The gradient ends a tenth of the way across, at column 10, and its last colour continues
    // beyond. Column 0 is at 0.5 / 10 = 0.05, leaving an alpha of about 0.95; column 50 is fully
    // masked.
    mask->setEndPoint(CGPointMake(0.1, 0.5));
    mask->setColors({UIColor::whiteColor(), UIColor::clearColor()});
    band->setMask(mask);
    RenderedImage image = ViewRenderer::render(*band);
    EXPECT_GT(image.pixel(0, 10).alpha(), 0.9);
    EXPECT_EQ(image.pixel(50, 10).alpha(), 0);
}

TEST(ViewRendererTest, ShadowsAndContentsImagesAreDrawn) {
    auto root = box(CGRectMake(0, 0, 100, 100), UIColor::whiteColor());
    auto card = box(CGRectMake(30, 30, 40, 40), UIColor::whiteColor());
    card->setShadowOpacity(1);
    // Moves the shadow to rows 36 to 76 while the card covers 30 to 70, so it shows below the card
    // at row 73 and stays well clear of row 20.
    card->setShadowOffset(CGSizeMake(0, 6));
    card->setShadowRadius(2);
    root->addSublayer(card);
    // Just 2 by 2 pixels, so the probe at (18, 8) is blue only if the picture is stretched over
    // its 20 by 10 layer.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto picture = box(CGRectMake(0, 0, 20, 10), std::nullopt);
    picture->setContents(UIImage::imageWithSurface(s));
    // Gives up the test's own reference before anything is rendered; the image has to hold one of
    // its own until then.
    cairo_surface_destroy(s);
    root->addSublayer(picture);

    RenderedImage image = ViewRenderer::render(*root);
    EXPECT_LT(image.pixel(50, 73).red(), 0.6);  // below the card, in its shadow
    EXPECT_TRUE(near(image.pixel(50, 50), UIColor::whiteColor()));
    EXPECT_TRUE(near(image.pixel(50, 20), UIColor::whiteColor()));  // above: none
    EXPECT_TRUE(near(image.pixel(18, 8), UIColor::blueColor()));   // the image fills its layer
}

TEST(ViewRendererTest, ALabelsInkLiesInsideItsFrameAndFollowsItsAlignment) {
    auto keys = std::make_shared<UIView>(CGRectMake(0, 0, 200, 60));
    auto key = std::make_shared<UILabel>(CGRectMake(120, 10, 40, 44));
    key->setText("W");
    key->setFont(UIFont::fontWithName("HelveticaNeue", 24));
    key->setTextColor(UIColor::whiteColor());
    key->setTextAlignment(NSTextAlignment::Center);
    keys->addSubview(key);
    CGRect ink = inkBox(ViewRenderer::render(*keys));
    EXPECT_GE(ink.minX(), 120);
    EXPECT_LE(ink.maxX(), 160);
    EXPECT_GE(ink.minY(), 10);
    EXPECT_LE(ink.maxY(), 54);
    // The frame runs from 120 to 160, so centred ink has its middle at 140.
    EXPECT_NEAR(ink.midX(), 140, 2);

    key->setTextAlignment(NSTextAlignment::Left);
    // The frame is made far wider than the letter: centred text would now sit around 95, so ink
    // that ends before 60 can only be left-aligned.
    key->setFrame(CGRectMake(20, 10, 150, 44));
    ink = inkBox(ViewRenderer::render(*keys));
    EXPECT_LT(ink.minX(), 24);
    EXPECT_LT(ink.maxX(), 60);

    // A hidden label, or one faded out, leaves no ink.
    key->setAlpha(0);
    // Without ink inkBox() returns an empty rectangle, hence the width of 0.
    EXPECT_EQ(inkBox(ViewRenderer::render(*keys)).size.width, 0);
}

TEST(ViewRendererTest, ControlsDrawTheirTitlesSegmentsAndTint) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 300, 80));
    root->setBackgroundColor(UIColor::blackColor());
    auto row = std::make_shared<UISegmentedControl>(std::vector<std::string>{"one", "two", "three"});
    // Three segments of 100 each: the selected one starts at 200 and the first divider is at 100.
    // The probes at row 3 stay above the titles.
    row->setFrame(CGRectMake(0, 0, 300, 30));
    row->setTintColor(UIColor::redColor());
    row->setSelectedSegmentIndex(2);
    root->addSubview(row);
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(100, 40, 100, 40));
    button->setBackgroundColor(UIColor::blueColor());
    button->setTitle("return", UIControlStateNormal);
    root->addSubview(button);
    RenderedImage image = ViewRenderer::render(*root);
    EXPECT_TRUE(near(image.pixel(205, 3), UIColor::redColor()));   // the selected segment's fill
    EXPECT_TRUE(near(image.pixel(100, 15), UIColor::redColor()));  // a divider
    EXPECT_TRUE(near(image.pixel(50, 3), UIColor::blackColor()));  // an unselected segment
    EXPECT_TRUE(near(image.pixel(102, 42), UIColor::blueColor()));

    // The titles draw where their segment and their button are.
    auto inkIn = [&](CGRect r, UIColor background) {
        // Counts pixels that differ from the background by more than 40 in some channel, which
        // passes over faint antialiasing and leaves the strokes of the letters.
        int count = 0;
        for (int y = static_cast<int>(r.minY()); y < r.maxY(); ++y)
            for (int x = static_cast<int>(r.minX()); x < r.maxX(); ++x)
                if (!near(image.pixel(x, y), background, 40)) ++count;
        return count;
    };
    EXPECT_GT(inkIn(CGRectMake(20, 8, 60, 14), UIColor::blackColor()), 20);
    EXPECT_GT(inkIn(CGRectMake(110, 50, 80, 20), UIColor::blueColor()), 20);
    // With a clear tint (as the suggestion strip sets) only the titles draw.
    row->setTintColor(UIColor::clearColor());
    image = ViewRenderer::render(*root);
    // The selected segment's fill and the dividers take the tint, so the root's black shows
    // through in both places.
    EXPECT_TRUE(near(image.pixel(205, 3), UIColor::blackColor()));
    EXPECT_TRUE(near(image.pixel(100, 15), UIColor::blackColor()));
}

TEST(ViewRendererTest, PicturesAreWrittenAsPNG) {
    TempDir dir;
    auto root = box(CGRectMake(0, 0, 30, 20), UIColor::greenColor());
    // The explicit size is 10 wider than the root, so the width read back tells whether the size
    // or the layer's frame decided.
    RenderedImage image = ViewRenderer::render(*root, CGSizeMake(40, 20), UIColor::blackColor());
    // The result converts to true on failure, so a successful write is the false case.
    ASSERT_FALSE(image.writePNG(dir / "out.png"));
    cairo_surface_t* read = cairo_image_surface_create_from_png((dir / "out.png").c_str());
    // Cairo hands back an error surface rather than null when it cannot read the file, so the
    // status has to be checked before the width.
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 40);
    cairo_surface_destroy(read);
    // The folder is not created on demand; writing into a missing one reports an error.
    EXPECT_TRUE(image.writePNG(dir / "missing-folder" / "out.png"));
}

} // namespace
} // namespace vantle
