#pragma once
// A colour as the views use it: red, green, blue and alpha as doubles from 0
// to 1, not premultiplied. "No colour" (a view's default background) is an
// empty std::optional<UIColor>, never a colour value.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantle {

class UIColor {
public:
    // Opaque black.
    constexpr UIColor() = default;

    // Components outside 0…1 are clamped.
    static UIColor colorWithRed(double red, double green, double blue, double alpha);
    static UIColor colorWithWhite(double white, double alpha);
    // 0xAARRGGBB.
    static UIColor colorWithARGB(std::uint32_t argb);
    // 0xRRGGBB with the alpha given apart.
    static UIColor colorWithRGB(std::uint32_t rgb, double alpha = 1.0);
    // The themes' notation: a leading mark (usually "#") that is skipped,
    // then hexadecimal digits read as one 32-bit number 0xAARRGGBB. So
    // "#FF2d2d2d" is opaque, while "#2d2d2d" reads as 0x002d2d2d: alpha 0.
    // The read stops at the first non-hex character; no digits read as 0
    // (clear); a number too large for 32 bits reads as 0xFFFFFFFF, as an
    // overflowing 32-bit read does.
    static UIColor colorWithHexString(std::string_view text);

    static UIColor clearColor() { return colorWithRed(0, 0, 0, 0); }
    static UIColor blackColor() { return colorWithWhite(0, 1); }
    static UIColor whiteColor() { return colorWithWhite(1, 1); }
    static UIColor darkGrayColor() { return colorWithWhite(1.0 / 3.0, 1); }
    static UIColor grayColor() { return colorWithWhite(0.5, 1); }
    static UIColor lightGrayColor() { return colorWithWhite(2.0 / 3.0, 1); }
    static UIColor redColor() { return colorWithRed(1, 0, 0, 1); }
    static UIColor greenColor() { return colorWithRed(0, 1, 0, 1); }
    static UIColor blueColor() { return colorWithRed(0, 0, 1, 1); }
    static UIColor yellowColor() { return colorWithRed(1, 1, 0, 1); }
    static UIColor orangeColor() { return colorWithRed(1, 0.5, 0, 1); }
    static UIColor purpleColor() { return colorWithRed(0.5, 0, 0.5, 1); }

    UIColor colorWithAlphaComponent(double alpha) const;

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }
    bool getRed(double* red, double* green, double* blue, double* alpha) const;
    // The grey level as the mean of the three components.
    bool getWhite(double* white, double* alpha) const;

    // The colour as 0xAARRGGBB, each component rounded to 8 bits.
    std::uint32_t argb() const;
    // "#AARRGGBB", for logs and test messages.
    std::string description() const;

    // Equal when every component rounds to the same 8-bit value, which is
    // all a drawn colour can show.
    friend bool operator==(const UIColor& a, const UIColor& b) { return a.argb() == b.argb(); }

private:
    constexpr UIColor(double r, double g, double b, double a)
        : red_(r), green_(g), blue_(b), alpha_(a) {}

    double red_ = 0;
    double green_ = 0;
    double blue_ = 0;
    double alpha_ = 1;
};

} // namespace vantle
