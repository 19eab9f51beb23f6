/*
 * Turns hex strings into colours and offers the app's fixed and theme-dependent ones. The
 * theme-dependent colours are read from the shared ThemeManager on each call, so they follow a
 * theme change, but a colour already set on a view has to be set again. Where the theme supplies
 * the hex text the result is optional: a missing or malformed entry gives none, and the caller
 * decides what to do.
 */
#include "UIColorVantle.h"

#include "ThemeManager.h"

#include <cstdint>
#include <string>

namespace vantle {

namespace {

// Returns -1 for a character that is not a hex digit, which both parsers take as the end of the
// number.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The component's hex digits up to the first that is not one; none when it
// begins with one that is not.
std::optional<unsigned> component(std::string_view digits) {
    unsigned value = 0;
    std::size_t read = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) break;
        value = value * 16 + static_cast<unsigned>(d);
        ++read;
    }
    if (read == 0) return std::nullopt;
    return value;
}

} // namespace

UIColor UIColorVantle::vantleColor() {
    return UIColor::colorWithRed(0.20392156862745098, 0.6274509803921569, 0.7607843137254902, 1);
}

UIColor UIColorVantle::vantleGray() {
    // Dereferencing without a check relies on the literal being a well-formed six-digit colour;
    // keep it so when changing it.
    return *colorWithHexString("#efeff4");
}

UIColor UIColorVantle::vantleDarkGray() {
    return *colorWithHexString("#404040");
}

std::optional<UIColor> UIColorVantle::navigationBarColor() {
    const auto& hex = ThemeManager::sharedManager().navigationBarHexColor();
    // The view points into the manager's own string, which outlives this call.
    return colorWithHexString(hex ? std::optional<std::string_view>(*hex) : std::nullopt);
}

std::optional<UIColor> UIColorVantle::iconBottomColor() {
    const auto& hex = ThemeManager::sharedManager().iconBottomHexColor();
    return colorWithHexString(hex ? std::optional<std::string_view>(*hex) : std::nullopt);
}

UIColor UIColorVantle::iconSelectionColorForDarkTint(bool darkTint) {
    return darkTint ? colorWithHexString("a3a3a3")->colorWithAlphaComponent(0.2)
                    : colorWithHexString("f5f5f5")->colorWithAlphaComponent(0.45);
}

UIColor UIColorVantle::tintColor() {
    return ThemeManager::sharedManager().darkTint() ? vantleDarkGray() : UIColor::whiteColor();
}

std::optional<UIColor> UIColorVantle::widgetTintColor() {
    const auto& hex = ThemeManager::sharedManager().navigationBarHexColor();
    // Compared as exact text, with or without the mark. Any other bar colour, or none, falls
    // through to the icon-bottom colour, which may be none too.
    if (hex && (*hex == "#f0f0f0" || *hex == "f0f0f0")) return vantleDarkGray();
    return iconBottomColor();
}

std::optional<UIColor> UIColorVantle::colorWithHexString(std::optional<std::string_view> hex) {
    if (!hex) return std::nullopt;
    std::string_view digits = *hex;
    // A lone "#" is kept and then rejected by its length.
    if (digits.size() >= 2 && digits.front() == '#') digits.remove_prefix(1);
    std::string_view parts[3];
    std::string doubled[3];
    if (digits.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            // Short form: each digit is doubled, so "#1af" reads as "11", "aa" and "ff", the same
            // as "#11aaff".
            doubled[i] = std::string(2, digits[static_cast<std::size_t>(i)]);
            parts[i] = doubled[i];
        }
    } else if (digits.size() == 6) {
        for (int i = 0; i < 3; ++i) parts[i] = digits.substr(static_cast<std::size_t>(i) * 2, 2);
    } else {
        return std::nullopt;
    }
    double values[3];
    for (int i = 0; i < 3; ++i) {
        std::optional<unsigned> value = component(parts[i]);
        // One unreadable component rejects the whole colour: "g1" gives none, whereas "1g" reads
        // as 1.
        if (!value) return std::nullopt;
        values[i] = *value / 255.0;
    }
    return UIColor::colorWithRed(values[0], values[1], values[2], 1);
}

UIColor UIColorVantle::colourWithAlphaHexString(std::string_view hex) {
    // The mark is skipped only when there is one: "" has nothing to skip.
    if (!hex.empty()) hex.remove_prefix(1);
    std::uint64_t value = 0;
    for (char c : hex) {
        const int d = hexDigit(c);
        if (d < 0) break;
        value = value * 16 + static_cast<std::uint64_t>(d);
        // As a 32-bit scan does, an overflow reads as the largest value.
        if (value > 0xFFFFFFFFull) {
            value = 0xFFFFFFFFull;
            break;
        }
    }
    // The top byte is alpha, then red, green and blue: "#80FF0000" is pure red at 128/255, about
    // half opaque. With only six digits after the mark the top byte is 0, so the colour is fully
    // transparent.
    const auto v = static_cast<std::uint32_t>(value);
    return UIColor::colorWithRed(((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0,
                                 (v & 0xFF) / 255.0, ((v >> 24) & 0xFF) / 255.0);
}

UIColor UIColorVantle::colorFromColor(const UIColor& from, const UIColor& toColor, double percent) {
    // A grey has its white level in all three components here, so greys
    // blend with colours as their white value would.
    auto mix = [percent](double a, double b) { return a + (b - a) * percent; };
    return UIColor::colorWithRed(mix(from.red(), toColor.red()), mix(from.green(), toColor.green()),
                                 mix(from.blue(), toColor.blue()), mix(from.alpha(), toColor.alpha()));
}

} // namespace vantle
