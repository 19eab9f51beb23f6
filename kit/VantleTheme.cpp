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

// The type field read as an integer is: leading digits, else 0.
int leadingInteger(std::string_view text) {
    const std::string copy(text);
    return static_cast<int>(std::strtol(copy.c_str(), nullptr, 10));
}

} // namespace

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

    if (leadingInteger(parts[1]) != 0) {
        theme->type_ = VantleThemeType_LIGHT;
        theme->homeRow_ = UIColor::colorWithHexString("#99ffffff");
        theme->spacebar_ = UIColor::colorWithHexString("#99ffffff");
        theme->button_ = UIColor::colorWithHexString("#73f5f5f5");
        theme->buttonShadow_ = UIColor::colorWithHexString("#E6666666");
        theme->font_ = UIColor::colorWithHexString("#FF404040");
        theme->keyPop_ = UIColor::colorWithHexString("#BFf5f5f5");
    } else {
        theme->type_ = VantleThemeType_DARK;
        theme->homeRow_ = UIColor::colorWithHexString("#33ffffff");
        theme->spacebar_ = UIColor::colorWithHexString("#33ffffff");
        theme->button_ = UIColor::colorWithHexString("#33a3a3a3");
        theme->buttonShadow_ = UIColor::colorWithHexString("#99000000");
        theme->font_ = UIColor::colorWithHexString("#FFffffff");
        theme->keyPop_ = UIColor::colorWithHexString("#A6a3a3a3");
    }
    theme->selectedFont_ = theme->font_.colorWithAlphaComponent(1);
    theme->keyboardFont_ = UIFont::fontWithName("HelveticaNeue", deviceIsPad() ? 30 : 24);
    return theme;
}

} // namespace vantle
