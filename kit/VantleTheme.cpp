#include "VantleTheme.h"

#include <CrashReporter.h>
#include <Log.h>
#include <UIDevice.h>
#include <VantleSettingsManager.h>

#include <cstdlib>
#include <string>

namespace vantle {

namespace {

std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                           : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// The colours a theme's type gives its keys.
struct Palette {
    int type;
    const char* homeRow;
    const char* spacebar;
    const char* button;
    const char* buttonShadow;
    const char* font;
    const char* keyPop;
};
constexpr Palette kLight = {VantleThemeType_LIGHT, "#99ffffff", "#99ffffff", "#73f5f5f5",
                            "#E6666666", "#FF404040", "#BFf5f5f5"};
constexpr Palette kDark = {VantleThemeType_DARK, "#33ffffff", "#33ffffff", "#33a3a3a3",
                           "#99000000", "#FFffffff", "#A6a3a3a3"};

// The type field read as an integer is: leading digits, else 0.
int leadingInteger(std::string_view text) {
    const std::string copy(text);
    return static_cast<int>(std::strtol(copy.c_str(), nullptr, 10));
}

} // namespace

const std::array<const char*, VantleTheme::kImageCount>& VantleTheme::imageNames() {
    static constexpr std::array<const char*, kImageCount> names = {
        "shift-off", "123",       "previous",      "next",         "backspace", "enter",
        "emoji_smiley", "go",     "search",        "123-globe",    "letters",   "symbolsKb",
        "numpad-period", "numpad-space", "shift-on", "recent",     "people",    "nature",
        "objects",   "places",    "symbols",       "letters",
    };
    return names;
}

VantleTheme::VantleTheme() : keyboardFont_(UIFont::fontWithName("HelveticaNeue", 24)) {}

std::shared_ptr<VantleTheme> VantleTheme::themeWithString(std::string_view themeString) {
    std::vector<std::string_view> parts = fields(themeString);
    if (parts.size() < 4) {
        // The colours would be read past the string's end: the default
        // theme stands in. The theme string is a setting, not typed text,
        // but only its shape is worth a log line.
        log(LogLevel::Warning, "theme",
            "theme string of " + std::to_string(parts.size()) +
                " fields (four expected); using the default theme");
        CrashReporter::shared()->leaveBreadcrumb("Malformed theme string; default theme used");
        themeString = VANTLE_DEFAULT_THEME;
        parts = fields(themeString);
    }

    std::shared_ptr<VantleTheme> theme(new VantleTheme());
    theme->string_ = std::string(themeString);
    theme->name_ = std::string(parts[0]);
    const UIColor top = UIColor::colorWithHexString(parts[2]);
    const UIColor bottom = UIColor::colorWithHexString(parts[3]);
    if (top == bottom)
        theme->background_ = {top};
    else
        theme->background_ = {top, bottom};

    const Palette& palette = leadingInteger(parts[1]) != 0 ? kLight : kDark;
    theme->type_ = palette.type;
    theme->homeRow_ = UIColor::colorWithHexString(palette.homeRow);
    theme->spacebar_ = UIColor::colorWithHexString(palette.spacebar);
    theme->button_ = UIColor::colorWithHexString(palette.button);
    theme->buttonShadow_ = UIColor::colorWithHexString(palette.buttonShadow);
    theme->font_ = UIColor::colorWithHexString(palette.font);
    theme->keyPop_ = UIColor::colorWithHexString(palette.keyPop);
    theme->selectedFont_ = theme->font_.colorWithAlphaComponent(1);
    theme->keyboardFont_ = UIFont::fontWithName("HelveticaNeue", deviceIsPad() ? 30 : 24);
    // Bundle pictures load once per process, so a theme built again for
    // the same type costs no file reads.
    const char* suffix = theme->type_ == VantleThemeType_LIGHT ? ".png" : "_white.png";
    for (std::size_t i = 0; i < kImageCount; ++i)
        theme->images_[i] = UIImage::imageNamed(std::string(imageNames()[i]) + suffix);
    return theme;
}

std::shared_ptr<VantleTheme> VantleTheme::sharedThemeWithString(std::string_view themeString) {
    static std::string lastString;
    static bool lastOnPad = false;
    static std::shared_ptr<VantleTheme> last;
    // The key font depends on the device as well as on the string.
    if (!last || lastString != themeString || lastOnPad != deviceIsPad()) {
        last = themeWithString(themeString);
        lastString = std::string(themeString);
        lastOnPad = deviceIsPad();
    }
    return last;
}

} // namespace vantle
