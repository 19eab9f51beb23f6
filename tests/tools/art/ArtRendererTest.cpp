// Drawing descriptions: ink lands where the numbers put it, each variant
// in its own colours, and what cannot be drawn as written is refused at
// its line.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ArtDescription.h"
#include "ArtRenderer.h"
#include "CaseName.h"

namespace {

using namespace vantle::art;

struct InkBox {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1; // inclusive pixels
    int pixels = 0;
};

// Pixels of at least a quarter coverage, so antialiased fringes do not count.
InkBox inkBox(const ArtPicture& picture) {
    InkBox box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) >> 24) >= 64) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
                ++box.pixels;
            }
    return box;
}

ArtPicture drawOnly(const std::string& text) {
    const auto description = parseArtDescription(text, "test.art");
    return drawArtImage(description, description.images.at(0), description.variants.at(0));
}

struct Placement {
    const char* align;
    const char* valign;
    int left, top, right, bottom; // the ink's edges, ±1 pixel; -1: not checked
};

class GlyphPlacement : public testing::TestWithParam<Placement> {};

// A capital H is a box of ink: its edges show where the text was put.
TEST_P(GlyphPlacement, PutsTheInkWhereTheAnchorSays) {
    const Placement& p = GetParam();
    const ArtPicture picture = drawOnly(std::string("image h size=40x40\n  text \"H\" font=\"DejaVu Sans\" weight=bold "
                                                    "size=20 at=20,20 fill=#000000 align=") +
                                        p.align + " valign=" + p.valign + "\n");
    const InkBox ink = inkBox(picture);
    ASSERT_GT(ink.pixels, 60);
    for (const auto& [edge, expected] : {std::pair{ink.left, p.left}, {ink.top, p.top},
                                         {ink.right + 1, p.right}, {ink.bottom + 1, p.bottom}})
        if (expected >= 0) {
            EXPECT_NEAR(edge, expected, 1) << p.align << " " << p.valign;
        }
    // The glyph of a 20-point bold H is about 15 points high and wide.
    EXPECT_NEAR(ink.bottom - ink.top, 14, 2);
    EXPECT_NEAR(ink.right - ink.left, 13, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, GlyphPlacement,
                         testing::Values(Placement{"left", "top", 20, 20, -1, -1},
                                         Placement{"right", "bottom", -1, -1, 20, 20},
                                         Placement{"left", "baseline", 20, -1, -1, 20},
                                         Placement{"center", "middle", -1, -1, -1, -1}),
                         [](const auto& info) {
                             return caseName(std::string(info.param.align) + " " + info.param.valign, info.index);
                         });

TEST(ArtRenderer, ACentredGlyphLeavesInkInsideItsBoxAndTheCornersClear) {
    const ArtPicture picture =
        drawOnly("image g size=30x30\n  text \"⌫\" font=\"DejaVu Sans\" size=18 at=15,15 fill=#404040\n");
    const InkBox ink = inkBox(picture);
    ASSERT_GT(ink.pixels, 40);
    EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, 15, 1);
    EXPECT_NEAR((ink.top + ink.bottom + 1) / 2.0, 15, 1);
    EXPECT_GE(ink.left, 2);
    EXPECT_LE(ink.right, 27);
    for (const auto& [x, y] : {std::pair{0, 0}, {29, 0}, {0, 29}, {29, 29}})
        EXPECT_EQ(picture.pixel(x, y), 0u) << x << "," << y;
}

struct ShapeCase {
    const char* shape;
    int inkX, inkY;     // a pixel the shape covers
    int clearX, clearY; // one it leaves alone
};

class ShapeInk : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeInk, CoversItsGeometryAndNothingElse) {
    const ShapeCase& c = GetParam();
    const ArtPicture picture = drawOnly(std::string("image s size=30x30\n  ") + c.shape + "\n");
    EXPECT_EQ(picture.pixel(c.inkX, c.inkY), 0xFF102030u) << c.shape;
    EXPECT_EQ(picture.pixel(c.clearX, c.clearY), 0u) << c.shape;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShapeInk,
    testing::Values(
        // A stroked ring is empty in the middle; a filled one is not.
        ShapeCase{"circle center=15,15 radius=10 stroke=#102030 width=4", 25, 14, 15, 15},
        ShapeCase{"circle center=15,15 radius=10 fill=#102030", 15, 15, 27, 15},
        ShapeCase{"ellipse center=15,15 radii=12,4 fill=#102030", 25, 15, 15, 21},
        // A rounded corner stays clear where a square one would be inked.
        ShapeCase{"rect box=2,2,26,26 radius=8 fill=#102030", 15, 3, 2, 2},
        ShapeCase{"rect box=2,2,26,26 fill=#102030", 2, 2, 1, 1},
        ShapeCase{"line from=5,15 to=25,15 stroke=#102030 width=4", 15, 14, 15, 19},
        ShapeCase{"polyline points=\"5,5 25,5 25,25\" stroke=#102030 width=2", 25, 15, 5, 25},
        ShapeCase{"polygon points=\"15,3 27,27 3,27\" fill=#102030", 15, 20, 4, 6},
        // Clockwise from 0 to 90 degrees is the lower right quarter (y points down).
        ShapeCase{"arc center=15,15 radius=10 from=0 to=90 stroke=#102030 width=4", 21, 21, 8, 8},
        ShapeCase{"arc center=15,15 radius=10 from=0 to=-90 stroke=#102030 width=4", 21, 8, 21, 21},
        // The head reaches the tip and is wider than the shaft.
        ShapeCase{"arrow from=3,15 to=27,15 head=8 stroke=#102030 width=2", 24, 14, 3, 19},
        ShapeCase{"arrow from=3,15 to=27,15 head=8 stroke=#102030 width=2", 21, 17, 10, 17}),
    [](const auto& info) {
        const std::string_view shape = info.param.shape;
        return caseName(shape.substr(0, shape.find(' ')), info.index);
    });

TEST(ArtRenderer, EachVariantDrawsInItsOwnColours) {
    const auto description = parseArtDescription("variant light suffix=\"\" ink=#FF404040\n"
                                                 "variant dark suffix=_white ink=#FFFFFFFF\n"
                                                 "image key size=30x30\n"
                                                 "  rect box=2,2,12,26 fill=ink\n"
                                                 "  rect box=16,2,12,26 fill=#800000FF\n",
                                                 "test.art");
    const auto drawn = drawArtDescription(description);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].fileName, "key.png");
    EXPECT_EQ(drawn[1].fileName, "key_white.png");
    EXPECT_EQ(drawn[0].picture.pixel(8, 15), 0xFF404040u);
    EXPECT_EQ(drawn[1].picture.pixel(8, 15), 0xFFFFFFFFu);
    // A colour written out is the same in both, alpha included.
    for (const auto& image : drawn) {
        EXPECT_EQ(image.picture.pixel(22, 15) >> 24, 0x80u);
        EXPECT_EQ(image.picture.pixel(22, 15) & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(image.picture.pixel(15, 15), 0u);
    }
}

struct DrawingMistake {
    const char* shape;
    const char* message;
};

class ArtDrawingMistake : public testing::TestWithParam<DrawingMistake> {};

TEST_P(ArtDrawingMistake, IsNamedByTheShapesLine) {
    const auto description = parseArtDescription(
        std::string("image fine size=20x20\n  circle center=10,10 radius=5 fill=#000000\n"
                    "image wrong size=20x20\n  line from=1,1 to=2,2 stroke=#000000\n  ") +
            GetParam().shape + "\n",
        "icons.art");
    try {
        drawArtDescription(description);
        FAIL() << "drawn without complaint: " << GetParam().shape;
    } catch (const ArtError& error) {
        EXPECT_EQ(error.line(), 5) << error.what();
        EXPECT_NE(error.message().find(GetParam().message), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).rfind("icons.art:5: ", 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArtDrawingMistake,
    testing::Values(
        // No installed font has a magnifier; fontconfig would quietly draw a box or another font's glyph.
        DrawingMistake{"text \"\U0001F50D\" size=10 at=10,10 fill=#000000", "U+1F50D, which DejaVu Sans does not draw"},
        DrawingMistake{"text \"a\" font=\"No Such Sans\" size=10 at=10,10 fill=#000000",
                       "font No Such Sans is not installed"},
        DrawingMistake{"text \" \" size=10 at=10,10 fill=#000000", "leaves no ink"},
        DrawingMistake{"text \"WWW\" size=14 at=10,10 fill=#000000", "text reaches outside the 20x20 image"},
        DrawingMistake{"circle center=10,10 radius=10 stroke=#000000 width=2", "circle reaches outside"},
        // The shaft fits; its head, wider than the shaft, does not.
        DrawingMistake{"arrow from=2,4 to=2,18 head=6 stroke=#000000", "arrow reaches outside"}),
    [](const auto& info) { return caseName(info.param.message, info.index); });

} // namespace
