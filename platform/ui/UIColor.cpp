/*
 * Builds colours from components, packed integers or hex text and converts them back. The
 * factories meet in colorWithRed, which limits components to 0…1, so later conversions start from
 * valid values.
 */
#include "UIColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantle {

namespace {
// NaN needs its own test, as std::clamp would pass it through; it becomes 0.
double clamp01(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0, 1.0);
}

// Rounds to the nearest step: 0.5 gives 127.5, hence 128.
std::uint32_t byte(double component) {
    return static_cast<std::uint32_t>(std::lround(clamp01(component) * 255.0));
}

// Returns -1 for a character that is no hex digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

UIColor UIColor::colorWithRed(double red, double green, double blue, double alpha) {
    return UIColor(clamp01(red), clamp01(green), clamp01(blue), clamp01(alpha));
}

UIColor UIColor::colorWithWhite(double white, double alpha) {
    return colorWithRed(white, white, white, alpha);
}

UIColor UIColor::colorWithARGB(std::uint32_t argb) {
    return colorWithRed(((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0);
}

// The mask drops any top byte, and alpha then comes from the argument alone.
UIColor UIColor::colorWithRGB(std::uint32_t rgb, double alpha) {
    return colorWithARGB(rgb & 0xFFFFFF).colorWithAlphaComponent(alpha);
}

UIColor UIColor::colorWithHexString(std::string_view text) {
    // Drops the first character whatever it is, normally the "#".
    if (!text.empty()) text.remove_prefix(1);
    std::uint64_t value = 0;
    for (char c : text) {
        int digit = hexDigit(c);
        // Parsing stops at the first non-digit and keeps what was read: "#80FF0000" gives red at
        // alpha 128/255.
        if (digit < 0) break;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // More than 32 bits saturates to opaque white instead of wrapping.
        if (value > 0xFFFFFFFFull) {
            value = 0xFFFFFFFFull;
            break;
        }
    }
    return colorWithARGB(static_cast<std::uint32_t>(value));
}

UIColor UIColor::colorWithAlphaComponent(double alpha) const {
    return colorWithRed(red_, green_, blue_, alpha);
}

bool UIColor::getRed(double* red, double* green, double* blue, double* alpha) const {
    if (red) *red = red_;
    if (green) *green = green_;
    if (blue) *blue = blue_;
    if (alpha) *alpha = alpha_;
    return true;
}

bool UIColor::getWhite(double* white, double* alpha) const {
    // A plain average, without weighting for brightness.
    if (white) *white = (red_ + green_ + blue_) / 3.0;
    if (alpha) *alpha = alpha_;
    return true;
}

std::uint32_t UIColor::argb() const {
    return byte(alpha_) << 24 | byte(red_) << 16 | byte(green_) << 8 | byte(blue_);
}

std::string UIColor::description() const {
    char text[16];
    // Eight padded digits, alpha first, keep leading zeros; with "#" and terminator they need 10
    // of the 16 bytes.
    std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(argb()));
    return text;
}

} // namespace vantle
