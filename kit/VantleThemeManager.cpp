#include "VantleThemeManager.h"

#include <NotificationCenter.h>
#include <VantleSettingsManager.h>

namespace vantle {

VantleThemeManager::VantleThemeManager(const std::optional<std::string>& themeString)
    : theme_(VantleTheme::sharedThemeWithString(themeString.value_or(VANTLE_DEFAULT_THEME))) {}

void VantleThemeManager::themeDidChangeWithThemeString(const std::string& themeString) {
    if (themeString == theme_->themeString()) return;
    std::shared_ptr<VantleTheme> theme = VantleTheme::sharedThemeWithString(themeString);
    // A malformed string gives the default theme: when that is the theme
    // shown already, nothing changed.
    if (theme->themeString() == theme_->themeString()) return;
    theme_ = std::move(theme);
    NotificationCenter::defaultCenter().post(VantleThemeDidChangeNotification,
                                             Value(theme_->themeString()), {}, this);
}

} // namespace vantle
