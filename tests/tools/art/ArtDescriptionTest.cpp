// Reading art descriptions: what a good one means, and every mistake
// named by the file and line that hold it.

#include <gtest/gtest.h>

#include <string>

#include "ArtDescription.h"
#include "CaseName.h"

namespace {

using namespace vantle::art;

constexpr const char* kVariants =
    "variant light suffix=\"\" ink=#FF404040\n"
    "variant dark suffix=_white ink=#FFFFFF\n";

// One text covers what a description may hold, and the second image leaves out what the first one
// spells out, to show the defaults. The comment line ends in \r\n while the others end in \n; it
// must still count as one line, or the line numbers checked below would shift.
TEST(ArtDescription, ReadsImagesVariantsAndShapes) {
    const auto description = parseArtDescription(std::string(kVariants) +
                                                     "\n"
                                                     "# a comment, and a blank line above\r\n"
                                                     "image \"Menu Tab Off\" size=30x20 variants=dark\n"
                                                     "  text \"#+=\" font=\"DejaVu Sans Mono\" weight=bold size=12 at=15,10 "
                                                     "align=left valign=baseline fill=ink\n"
                                                     "image go size=30x30\n"
                                                     "  arrow from=1,2 to=3,4 stroke=#80102030 width=1.5\n"
                                                     "  rect box=1,1,10,8 radius=4 fill=ink\n",
                                                 "icons.art");
    // Stops the test here if a variant is missing, because the next lines index the second one.
    ASSERT_EQ(description.variants.size(), 2u);
    EXPECT_EQ(description.variants[1].suffix, "_white");
    // Channels are fractions of 255, so FF becomes 255 / 255 = 1 for red, green and blue.
    EXPECT_EQ(description.variants[1].colours.at("ink"), (ArtColour{1, 1, 1, 1})) << "six digits are opaque";

    ASSERT_EQ(description.images.size(), 2u);
    const ArtImage& tab = description.images[0];
    EXPECT_EQ(tab.name, "Menu Tab Off");
    EXPECT_EQ(tab.line, 5);
    EXPECT_EQ(tab.width, 30);
    EXPECT_EQ(tab.height, 20);
    // variants=dark leaves one of the two declared variants; the image "go" below has no such
    // attribute and gets both.
    ASSERT_EQ(description.variantsOf(tab).size(), 1u);
    // The name is put together from the image's name with its spaces kept, the variant's suffix
    // and the extension: "Menu Tab Off" + "_white" + ".png".
    EXPECT_EQ(ArtDescription::fileName(tab, *description.variantsOf(tab)[0]), "Menu Tab Off_white.png");
    // at() throws when the shape is missing, which GoogleTest reports as a failure, where [] would
    // read past the end.
    const ArtShape& text = tab.shapes.at(0);
    // Inside quotation marks '#' is ordinary text, although it begins a comment at the start of a
    // line.
    EXPECT_EQ(text.text, "#+=");
    EXPECT_EQ(text.font, "DejaVu Sans Mono");
    EXPECT_TRUE(text.bold);
    EXPECT_EQ(text.align, ArtAlign::Left);
    EXPECT_EQ(text.valign, ArtVerticalAlign::Baseline);
    // A colour given by name stays a name in the shape, since its value differs by variant: ink is
    // #FF404040 in light and #FFFFFF in dark.
    EXPECT_EQ(text.fill->name, "ink");

    const ArtImage& go = description.images[1];
    EXPECT_EQ(description.variantsOf(go).size(), 2u);
    const ArtShape& arrow = go.shapes.at(0);
    EXPECT_EQ(arrow.line, 8);
    // The arrow gives width=1.5 and no head=, so 3 × 1.5 = 4.5.
    EXPECT_DOUBLE_EQ(arrow.head, 4.5) << "a head three widths long unless given";
    // Eight digits put alpha first: in #80102030 it is 0x80 = 128, about 0.502 of full. A colour
    // written out is held as a value, not as a name.
    EXPECT_NEAR(arrow.stroke->colour->alpha, 128 / 255.0, 1e-9);
    EXPECT_DOUBLE_EQ(go.shapes.at(1).radius, 4);
}

// Without a variant line the parser still supplies one variant, so code that draws an image once
// per variant needs no special case.
TEST(ArtDescription, AFileWithoutVariantsDrawsEachImageOnceUnderItsName) {
    const auto description = parseArtDescription("image BackIcon size=12x20\n"
                                                  "  line from=10,2 to=2,10 stroke=#0081D4\n",
                                                  "app.art");
    ASSERT_EQ(description.variants.size(), 1u);
    EXPECT_EQ(ArtDescription::fileName(description.images[0], description.variants[0]), "BackIcon.png");
}

struct Mistake {
    const char* text;
    int line; // 0: the file as a whole
    const char* message;
};

class ArtDescriptionMistake : public testing::TestWithParam<Mistake> {};

// Runs once for each row. Only ArtError is caught, so an exception of another type fails the test
// as well.
TEST_P(ArtDescriptionMistake, IsNamedByFileAndLine) {
    const Mistake& mistake = GetParam();
    try {
        parseArtDescription(mistake.text, "some/icons.art");
        // FAIL() records the failure and returns from the test, so a description that parses never
        // reaches the checks in the handler.
        FAIL() << "read without complaint:\n" << mistake.text;
    } catch (const ArtError& error) {
        EXPECT_EQ(error.file(), "some/icons.art");
        EXPECT_EQ(error.line(), mistake.line) << error.what();
        // A row holds only a telling part of the message, so the words around it may change
        // without touching the table.
        EXPECT_NE(error.message().find(mistake.message), std::string::npos) << error.what();
        const std::string where =
            mistake.line ? "some/icons.art:" + std::to_string(mistake.line) + ": " : "some/icons.art: ";
        // rfind() with position 0 can match only at the very beginning, so this tests for a
        // prefix.
        EXPECT_EQ(std::string(error.what()).rfind(where, 0), 0u) << error.what();
    }
}

#define VARIANTS "variant light suffix=\"\" ink=#404040\nvariant dark suffix=_white ink=#FFFFFF\n"

INSTANTIATE_TEST_SUITE_P(
    Table, ArtDescriptionMistake,
    testing::Values(
        Mistake{"", 0, "describes no image"},
        Mistake{"# only a comment\n\n", 0, "describes no image"},
        Mistake{"image a size=9x9\n  text \"\xff\" size=4 at=1,1 fill=#000000\n", 0, "UTF-8"},
        Mistake{"\n\ncircle center=1,1 radius=1 fill=#000000\n", 3, "comes before any image"},
        Mistake{"image a size=9x9\n  circel center=1,1 radius=1 fill=#000000\n", 2, "unknown shape 'circel'"},
        Mistake{"image a size=9x9\n  circle center=1,1 fill=#000000\n", 2, "circle needs radius="},
        Mistake{"image a size=9x9\n  circle center=1,1 radius=1\n", 2, "needs fill= or stroke="},
        Mistake{"image a size=9x9\n  circle center=1,1 radius=1 fill=#000000 colour=#FFFFFF\n", 2,
                "unknown attribute colour="},
        Mistake{"image a size=9x9\n  circle center=1,1 radius=1 radius=2 fill=#000000\n", 2, "radius= twice"},
        Mistake{"image a size=9x9\n  circle center=1;1 radius=1 fill=#000000\n", 2, "center= needs a number"},
        Mistake{"image a size=9x9\n  circle center=1,1,1 radius=1 fill=#000000\n", 2, "written x,y"},
        Mistake{"image a size=9x9\n  circle center=1,1 radius=-1 fill=#000000\n", 2, "above 0"},
        Mistake{"image a size=9x9\n  circle center=1,1 radius=1 fill=#12345\n", 2, "#RRGGBB or #AARRGGBB"},
        Mistake{"image a size=9x9\n  circle center=1,1 radius=1 fill=#GG0000\n", 2, "#RRGGBB or #AARRGGBB"},
        Mistake{"image a size=9x9\n  circle center=1,1 radius=1 fill=ink\n", 2, "needs a variant that defines it"},
        Mistake{VARIANTS "image a size=9x9\n  circle center=1,1 radius=1 fill=accent\n", 4,
                "'accent' is not defined by variant light (line 1)"},
        Mistake{"variant light suffix=\"\" ink=#404040\nvariant dark suffix=_white\n"
                "image a size=9x9\n  circle center=1,1 radius=1 fill=ink\n",
                4, "not defined by variant dark (line 2)"},
        Mistake{"variant light suffix=\"\" ink=#404040\nvariant dark suffix=_white\n"
                "image a size=9x9 variants=light\n  circle center=1,1 radius=1 fill=ink\n"
                "image b size=9x9\n  circle center=1,1 radius=1 fill=ink\n",
                6, "not defined by variant dark"},
        Mistake{"image a size=9x9\n  line from=1,1 to=5,5 fill=#000000\n", 2, "stroke=, not fill="},
        Mistake{"image a size=9x9\n  polyline points=\"1,1 5,5 5,5\" stroke=#000000\n", 2, "repeats its point 2"},
        Mistake{"image a size=9x9\n  polygon points=\"1,1 5,5\" stroke=#000000\n", 2, "at least 3 points"},
        Mistake{"image a size=9x9\n  arrow points=\"1,1 5,5\" from=1,1 stroke=#000000\n", 2, "not both"},
        Mistake{"image a size=9x9\n  arc center=4,4 radius=3 from=90 to=90 stroke=#000000\n", 2, "same angle"},
        Mistake{"image a size=9x9\n  rect box=0,0,8,4 radius=3 fill=#000000\n", 2, "half the box's shorter side"},
        Mistake{"image a size=9x9\n  rect box=0,0,0,4 fill=#000000\n", 2, "width and a height above 0"},
        Mistake{"image a size=9x9\n  text size=4 at=1,1 fill=#000000\n", 2, "text to draw"},
        Mistake{"image a size=9x9\n  text \"\" size=4 at=1,1 fill=#000000\n", 2, "text is empty"},
        Mistake{"image a size=9x9\n  text \"ab size=4 at=1,1 fill=#000000\n", 2, "unterminated quotation"},
        Mistake{"image a size=9x9\n  text \"a\\b\" size=4 at=1,1 fill=#000000\n", 2, "backslash"},
        Mistake{"image a size=9x9\n  text \"a\" size=4 at=1,1 fill=#000000 weight=heavy\n", 2,
                "weight= is normal or bold"},
        Mistake{"image a size=9x9\n  text \"a\" size=4 at=1,1 fill=#000000 valign=centre\n", 2,
                "valign= is top, middle, bottom or baseline"},
        Mistake{"image a size=9x9\n  text \"a\" size=4 at=1,1 fill=#000000 extra\n", 2, "unexpected 'extra'"},
        Mistake{"image a size=9x9\n\n\n", 1, "image a draws nothing"},
        Mistake{"image a size=9x9\nimage b size=9x9\n  circle center=1,1 radius=1 fill=#000000\n", 1,
                "image a draws nothing"},
        Mistake{"image a size=9\n", 1, "WIDTHxHEIGHT"},
        Mistake{"image a size=9.5x9\n", 1, "WIDTHxHEIGHT"},
        Mistake{"image a size=0x9\n", 1, "between 1x1 and 4096x4096"},
        Mistake{"image a size=5000x9\n", 1, "between 1x1 and 4096x4096"},
        Mistake{"image a\n", 1, "image needs size="},
        Mistake{"image size=9x9\n", 1, "image needs a name"},
        Mistake{"image ../a size=9x9\n", 1, "not usable as a file name"},
        Mistake{"image a/b size=9x9\n", 1, "not usable as a file name"},
        Mistake{"image .hidden size=9x9\n", 1, "not usable as a file name"},
        Mistake{"image a.png size=9x9\n", 1, "leave out \".png\""},
        Mistake{"image a size=9x9 variants=sepia\n", 1, "variant 'sepia' is not declared"},
        Mistake{"image a size=9x9\n  circle center=1,1 radius=1 fill=#000000\nimage a size=4x4\n", 3,
                "would overwrite a.png of line 1"},
        Mistake{"variant light suffix=\"\"\nvariant dark suffix=_w\nimage a_w size=9x9\n"
                "  circle center=1,1 radius=1 fill=#000000\nimage a size=9x9\n",
                5, "would overwrite a_w.png of line 3"},
        Mistake{"image a size=9x9\n  circle center=1,1 radius=1 fill=#000000\nvariant dark suffix=_white\n", 3,
                "before the first image"},
        Mistake{"variant light suffix=_x\nvariant light suffix=_y\n", 2, "already declared on line 1"},
        Mistake{"variant light suffix=\"\"\nvariant dark suffix=\"\"\n", 2, "would write the same files"},
        Mistake{"variant dark suffix=/white\n", 1, "suffix '/white'"},
        Mistake{"variant dark ink=#FFFFFF\n", 1, "variant needs suffix="},
        Mistake{"variant dark suffix=_white ink=white\n", 1, "variant colour ink="},
        Mistake{"=x image\n", 1, "'=' without an attribute name"},
        Mistake{"size=9x9 image a\n", 1, "starts with what it draws"}),
    [](const auto& info) { return caseName(info.param.message, info.index); });

} // namespace
