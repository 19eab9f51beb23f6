#include "VantleSettingsManager.h"

#include "VantleExtensionSetupStatus.h"
#include "VantleProcess.h"

#include <Log.h>
#include <NotificationCenter.h>

#include <utility>
#include <vector>

namespace vantle {

namespace {

const std::vector<std::pair<const char*, Value>>& orderedDefaults() {
    static const std::vector<std::pair<const char*, Value>> defaults = {
        {VANTLE_SETTINGS_SPACEBAR_ROW, true},
        {VANTLE_SETTINGS_INVISIBLE, false},
        {VANTLE_SETTINGS_USER_AUTO_CORRECTION, true},
        {VANTLE_SETTINGS_USER_AUTO_CAPITALIZATION, true},
        {VANTLE_SETTINGS_FAST_DELETE, true},
        {VANTLE_SETTINGS_KEYBOARD_CLICKS, true},
        {VANTLE_SETTINGS_TYPING_SOUNDS, true},
        {VANTLE_SETTINGS_LANGUAGE_PACK_KEY, "en-US"},
        {VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER, Array{Value("en-US")}},
        {VANTLE_SETTINGS_THEME, VANTLE_DEFAULT_THEME},
        {VANTLE_SETTINGS_KEYBOARD_SIZE, VANTLE_KEYBOARD_SIZE_ORIGINAL},
        {VANTLE_TUTORIAL_HINT_NEXTKEYBOARD_COUNT, 0},
    };
    return defaults;
}

} // namespace

VantleSettingsManager& VantleSettingsManager::sharedSettingsManager() {
    static VantleSettingsManager manager(VANTLE_APP_GROUP);
    return manager;
}

VantleSettingsManager::VantleSettingsManager(std::string appGroup)
    : appGroup_(std::move(appGroup)) {
    usesSharedSuite_ =
        isContainer() ||
        (isExtension() && VantleExtensionSetupStatus::extensionHasFullAccessFromExtension());
    if (usesSharedSuite_) {
        defaults_ = UserDefaults::suite(appGroup_);
    } else {
        // The standard store lives as long as the process; share it without owning it.
        defaults_ = std::shared_ptr<UserDefaults>(&UserDefaults::standard(), [](UserDefaults*) {});
    }
    if (!defaults_->objectForKey(VANTLE_SETTINGS_LANGUAGE_PACK_KEY))
        registerVantleDefaultsSettings();
}

std::optional<Value> VantleSettingsManager::getSetting(std::string_view key) const {
    return defaults_->objectForKey(key);
}

bool VantleSettingsManager::isVantleSetting(std::string_view key) {
    return key.starts_with("com.vantle.");
}

MaybeError VantleSettingsManager::saveSetting(std::string_view key, const Value& value) {
    if (!isVantleSetting(key)) return std::nullopt;
    if (MaybeError error = defaults_->setObject(key, value)) {
        log(LogLevel::Error, "settings",
            "cannot save " + std::string(key) + ": " + error->description);
        return error;
    }
    NotificationCenter::defaultCenter().post(VANTLE_SETTINGS_DidChangeNotification,
                                             Value(Dictionary{{std::string(key), value}}), Value(),
                                             this);
    return std::nullopt;
}

MaybeError VantleSettingsManager::saveSetting(const std::optional<std::string>& key,
                                              const Value& value) {
    if (!key) return std::nullopt;
    return saveSetting(std::string_view(*key), value);
}

void VantleSettingsManager::loadSettings() {
    NotificationCenter::defaultCenter().post(VANTLE_SETTINGS_DidChangeNotification,
                                             Value(defaults_->dictionaryRepresentation()), Value(),
                                             this);
}

Dictionary VantleSettingsManager::firstRunDefaults() {
    Dictionary defaults;
    for (const auto& [key, value] : orderedDefaults())
        defaults.emplace(key, value);
    return defaults;
}

Dictionary VantleSettingsManager::getVantleDefaults() const {
    if (defaults_->objectForKey(VANTLE_SETTINGS_LANGUAGE_PACK_KEY))
        return defaults_->dictionaryRepresentation();
    return firstRunDefaults();
}

void VantleSettingsManager::registerVantleDefaultsSettings() {
    Dictionary defaults = getVantleDefaults();
    // One locked write for all of them: the other deliverable never sees
    // half a first run, and a value it saved meanwhile is kept when the
    // first run turns out to have happened there already.
    MaybeError error = defaults_->update([&](Dictionary& stored) {
        bool firstRun = stored.find(VANTLE_SETTINGS_LANGUAGE_PACK_KEY) == stored.end();
        for (auto& [key, value] : defaults) {
            if (firstRun)
                stored.insert_or_assign(key, value);
            else
                stored.try_emplace(key, value);
        }
        return true;
    });
    if (error)
        log(LogLevel::Error, "settings",
            "cannot write the first-run settings: " + error->description);
    defaults_->synchronize();
}

std::string VantleSettingsManager::currentLanguage() const {
    std::optional<Value> language = getSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY);
    if (!language || !language->isString() || language->string()->empty()) {
        std::string shown = !language              ? "(null)"
                            : language->isString() ? *language->string()
                                                   : describe(*language);
        throw NamedException("EmptyLanguage", "language: <" + shown + ">");
    }
    return *language->string();
}

std::optional<std::string> VantleSettingsManager::currentTheme() const {
    std::optional<Value> theme = getSetting(VANTLE_SETTINGS_THEME);
    if (!theme || !theme->isString()) return std::nullopt;
    return *theme->string();
}

bool VantleSettingsManager::boolSetting(std::string_view key) const {
    std::optional<Value> v = getSetting(key);
    return v && v->boolValue();
}

std::int64_t VantleSettingsManager::integerSetting(std::string_view key) const {
    std::optional<Value> v = getSetting(key);
    return v ? v->integerValue() : 0;
}

} // namespace vantle
