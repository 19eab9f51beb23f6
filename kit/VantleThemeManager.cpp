#include "VantleThemeManager.h"

#include <NotificationCenter.h>
#include <VantleSettingsManager.h>

namespace vantle {

VantleThemeManager::VantleThemeManager(const std::optional<std::string>& themeString)
    : theme_(VantleTheme::themeWithString(themeString.value_or(VANTLE_DEFAULT_THEME))) {}

void VantleThemeManager::themeDidChangeWithThemeString(const std::string& themeString) {
    if (themeString == theme_->themeString()) return;
    theme_ = VantleTheme::themeWithString(themeString);
    NotificationCenter::defaultCenter().post(VantleThemeDidChangeNotification,
                                             Value(theme_->themeString()), {}, this);
}

} // namespace vantle
