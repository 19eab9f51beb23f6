#include <UIColor.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vantle {
namespace {

TEST(UIColorTest, HexStringsReadAsOneThirtyTwoBitNumberAfterTheMark) {
    struct Case {
        const char* text;
        std::uint32_t argb;
    } cases[] = {
        {"#FF2d2d2d", 0xFF2D2D2D}, // the default theme's first colour
        {"#99ffffff", 0x99FFFFFF},
        {"#2d2d2d", 0x002D2D2D},   // six digits: no alpha byte, so alpha 0
        {"#FF2d2dzz", 0x00FF2D2D}, // the read stops at the first non-hex character
        {"#", 0},
        {"", 0},
        {"#FFFFFFFFF", 0xFFFFFFFF}, // past 32 bits
        {"#0000000001", 0x00000001}, // leading zeros do not overflow
        {"xFF000000", 0xFF000000},  // whatever the mark is, it is skipped
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIColor::colorWithHexString(c.text).argb(), c.argb) << c.text;
}

TEST(UIColorTest, ComponentsAreClampedAndAlphaReplaced) {
    UIColor c = UIColor::colorWithRed(2, -1, 0.5, 0.25);
    EXPECT_EQ(c.red(), 1);
    EXPECT_EQ(c.green(), 0);
    EXPECT_EQ(c.blue(), 0.5);
    EXPECT_EQ(c.colorWithAlphaComponent(1).argb(), 0xFFFF0080u);
    EXPECT_EQ(UIColor::colorWithRGB(0x404040).argb(), 0xFF404040u);
    EXPECT_EQ(UIColor::colorWithARGB(0x80102030).description(), "#80102030");
    EXPECT_EQ(UIColor::clearColor().alpha(), 0);
}

} // namespace
} // namespace vantle
