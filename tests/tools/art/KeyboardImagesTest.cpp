// The keyboard's key images as the build draws them into its bundle: all
// of them, in both variants, at the size of a control-pad key, on a clear
// ground, in the ink of their theme.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ArtRenderer.h"

namespace {

using vantle::art::ArtPicture;

// The names the theme loads (the back key uses "letters" again).
constexpr const char* kNames[] = {
    "shift-off", "123",     "previous",  "next",          "backspace",    "enter",  "emoji_smiley", "go",
    "search",    "123-globe", "letters", "symbolsKb",     "numpad-period", "numpad-space", "shift-on", "recent",
    "people",    "nature",  "objects",   "places",        "symbols"};

struct Variant {
    const char* suffix;
    std::uint32_t ink; // the theme's text colour
};

TEST(KeyboardImages, EveryKeyIsDrawnInBothThemesInk) {
    for (const Variant variant : {Variant{"", 0xFF404040u}, Variant{"_white", 0xFFFFFFFFu}}) {
        for (const char* name : kNames) {
            const std::string file = std::string(name) + variant.suffix + ".png";
            const auto picture = ArtPicture::readPNG(std::filesystem::path(VANTLE_BUILD_RESOURCES) / file);
            ASSERT_TRUE(picture) << file;
            EXPECT_EQ(picture->width(), 30) << file;
            EXPECT_EQ(picture->height(), 30) << file;
            int inked = 0, solid = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x) {
                    const std::uint32_t pixel = picture->pixel(x, y);
                    if (pixel == 0) continue;
                    ++inked;
                    if (pixel >> 24 == 0xFF) ++solid;
                    // Antialiased edges keep the ink's colour, as far as
                    // unpremultiplying a faint pixel can tell.
                    if (pixel >> 24 < 64) continue;
                    for (const int shift : {0, 8, 16})
                        ASSERT_NEAR(static_cast<int>((pixel >> shift) & 0xFF),
                                    static_cast<int>((variant.ink >> shift) & 0xFF), 2)
                            << file << " at " << x << "," << y;
                }
            EXPECT_GT(solid, 8) << file << " has next to no ink";
            EXPECT_LT(inked, 30 * 30 / 2) << file << " is no icon on a clear ground";
            for (const auto& [x, y] : {std::pair{0, 0}, {29, 0}, {0, 29}, {29, 29}})
                EXPECT_EQ(picture->pixel(x, y), 0u) << file << " corner " << x << "," << y;
        }
    }
}

} // namespace
