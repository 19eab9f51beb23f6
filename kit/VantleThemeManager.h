#pragma once
// Holds the keyboard's current theme and announces a new one.

#include "VantleTheme.h"

#include <memory>
#include <optional>
#include <string>

namespace vantle {

class VantleThemeManager {
public:
    // From the stored theme string; none gives the default theme.
    explicit VantleThemeManager(const std::optional<std::string>& themeString);

    const std::shared_ptr<VantleTheme>& currentTheme() const { return theme_; }

    // A string other than the current theme's becomes the current theme,
    // and VantleThemeDidChangeNotification goes out with the theme string
    // as its object (observers build their own VantleTheme from it).
    void themeDidChangeWithThemeString(const std::string& themeString);

private:
    std::shared_ptr<VantleTheme> theme_;
};

} // namespace vantle
