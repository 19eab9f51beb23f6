#pragma once
// The app's colours: fixed ones, those of the current theme, hex notation
// and blending. "No colour" (an empty optional) is what a theme without the
// value gives; views treat it as their default.

#include <UIColor.h>

#include <optional>
#include <string_view>

namespace vantle {

class UIColorVantle {
public:
    UIColorVantle() = delete;

    // #34A0C2.
    static UIColor vantleColor();
    // "#efeff4": the plain screens', tables' and cells' background.
    static UIColor vantleGray();
    // "#404040": dark text and borders.
    static UIColor vantleDarkGray();

    // From the current theme.
    static std::optional<UIColor> navigationBarColor();
    static std::optional<UIColor> iconBottomColor();
    static UIColor iconSelectionColorForDarkTint(bool darkTint);
    // Dark grey on a light theme, else white.
    static UIColor tintColor();
    // Dark grey on the light grey "#f0f0f0" bar (that exact text), else the
    // theme's icon colour.
    static std::optional<UIColor> widgetTintColor();

    // "#abc" or "#aabbcc" (the "#" optional), opaque. Any other length, or a
    // component that does not begin with a hex digit, is no colour. Each
    // component is read within its own digits, up to the first that is not
    // hex.
    static std::optional<UIColor> colorWithHexString(std::optional<std::string_view> hex);
    // A mark and eight hex digits, alpha first ("#AARRGGBB"): the mark is
    // skipped, the rest read as one 32-bit number up to the first non-hex
    // digit (nothing read is 0, so "" and "#" give a clear colour).
    static UIColor colourWithAlphaHexString(std::string_view hex);
    // Each component from + (to − from) × percent.
    static UIColor colorFromColor(const UIColor& from, const UIColor& toColor, double percent);
};

} // namespace vantle
