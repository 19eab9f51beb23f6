/*
 * Checks how font names resolve to a family, weight and slant, and how line metrics and text sizes
 * follow from the resolved font. The expected families are real ones, so the tests need DejaVu
 * Sans, DejaVu Sans Mono and DejaVu Serif installed.
 */
#include <CGContext.h>
#include <UIFont.h>

#include <gtest/gtest.h>

namespace vantle {
namespace {

TEST(UIFontTest, MissingFamiliesDrawAsDejaVuSansAndKeepTheirStyle) {
    struct Case {
        const char* name;
        UIFont::Weight weight;
        bool italic;
    } cases[] = {
        {"HelveticaNeue", UIFont::Weight::Regular, false},
        {"HelveticaNeue-Bold", UIFont::Weight::Bold, false},
        {"HelveticaNeue-LightItalic", UIFont::Weight::Light, true},
        {"NoSuchFamily-Medium", UIFont::Weight::Medium, false},
    };
    for (const auto& c : cases) {
        UIFont font = UIFont::fontWithName(c.name, 24);
        EXPECT_EQ(font.familyName(), "DejaVu Sans") << c.name;
        // The font goes on reporting the name it was asked for, while its family is the
        // substitute's.
        EXPECT_EQ(font.fontName(), c.name);
        EXPECT_EQ(font.weight(), c.weight) << c.name;
        EXPECT_EQ(font.isItalic(), c.italic) << c.name;
        EXPECT_EQ(font.pointSize(), 24);
    }
    // An installed family is used as installed, however it is spelt.
    EXPECT_EQ(UIFont::fontWithName("DejaVuSerif", 12).familyName(), "DejaVu Serif");
    EXPECT_EQ(UIFont::fontWithName("DejaVu Sans Mono", 12).familyName(), "DejaVu Sans Mono");
}

TEST(UIFontTest, LineHeightComesFromTheFontAndScalesWithItsSize) {
    UIFont font = UIFont::fontWithName("HelveticaNeue", 24);
    // DejaVu Sans is tall: its lines are about 1.16 of its size.
    EXPECT_GT(font.lineHeight(), 24 * 1.1);
    // At size 24 a ratio of 1.16 gives about 27.8, inside the bounds of 26.4 and 31.2.
    EXPECT_LT(font.lineHeight(), 24 * 1.3);
    EXPECT_GT(font.ascender(), 0);
    // The descender is a signed offset from the baseline, so it is negative below it.
    EXPECT_LT(font.descender(), 0);
    EXPECT_NEAR(font.fontWithSize(48).lineHeight(), 2 * font.lineHeight(), 0.1);
}

TEST(UIFontTest, TextIsMeasuredInTheFont) {
    UIFont font = UIFont::systemFontOfSize(20);
    CGSize one = sizeWithFont("hello", font);
    CGSize two = sizeWithFont("hellohello", font);
    EXPECT_GT(one.width, 20);
    // The half point of slack leaves room for rounding and for spacing where the two words join.
    EXPECT_NEAR(two.width, 2 * one.width, 0.5);
    EXPECT_NEAR(one.height, font.lineHeight(), 1);
    EXPECT_GT(sizeWithFont("hello", UIFont::boldSystemFontOfSize(20)).width, one.width);
    EXPECT_EQ(sizeWithFont("", font).width, 0);

    // Wrapped in a narrow width, the lines stack; a limit of lines holds.
    TextAttributes wrapped;
    wrapped.font = font;
    // Zero means no limit on the number of lines.
    wrapped.numberOfLines = 0;
    wrapped.lineBreakMode = NSLineBreakMode::ByWordWrapping;
    // The width is 1.2 times that of "hello", too narrow for the four words on two lines, so at
    // least three lines must stack.
    CGSize stacked = boundingSizeForText("one two three four", wrapped, one.width * 1.2);
    EXPECT_GT(stacked.height, 2.5 * font.lineHeight());
    wrapped.numberOfLines = 2;
    EXPECT_NEAR(boundingSizeForText("one two three four", wrapped, one.width * 1.2).height,
                2 * font.lineHeight(), 1.5);
}

} // namespace
} // namespace vantle
