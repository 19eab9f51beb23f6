#pragma once
// The one settings store of each process. The containing app always uses
// the app group's shared suite; the keyboard uses it only with full access
// and otherwise keeps a private store of its own. Every saved change is
// announced in-process with VANTLE_SETTINGS_DidChangeNotification, whose
// object is {key: new value}.

#include <Error.h>
#include <UserDefaults.h>
#include <Value.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantle {

inline constexpr const char* VANTLE_SETTINGS_DidChangeNotification =
    "VANTLE_SETTINGS_DidChangeNotification";
inline constexpr const char* VANTLE_SETTINGS_LANGUAGE_PACK_KEY = "com.vantle.setting.languagePack";
inline constexpr const char* VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER =
    "com.vantle.setting.languageInstalledOrder";
inline constexpr const char* VANTLE_SETTINGS_SPACEBAR_ROW = "com.vantle.setting.spacebarRow";
inline constexpr const char* VANTLE_SETTINGS_INVISIBLE = "com.vantle.setting.invisible";
inline constexpr const char* VANTLE_SETTINGS_USER_AUTO_CORRECTION =
    "com.vantle.setting.userAutoCorrection";
inline constexpr const char* VANTLE_SETTINGS_USER_AUTO_CAPITALIZATION =
    "com.vantle.setting.userAutoCapitalization";
inline constexpr const char* VANTLE_SETTINGS_FAST_DELETE = "com.vantle.setting.fastDelete";
inline constexpr const char* VANTLE_SETTINGS_KEYBOARD_CLICKS = "com.vantle.setting.keyboardClicks";
inline constexpr const char* VANTLE_SETTINGS_TYPING_SOUNDS = "com.vantle.setting.typingSounds";
inline constexpr const char* VANTLE_SETTINGS_SPEAK = "com.vantle.setting.speak";
inline constexpr const char* VANTLE_SETTINGS_THEME = "com.vantle.setting.theme";
inline constexpr const char* VANTLE_SETTINGS_KEYBOARD_SIZE = "com.vantle.setting.keyboardSize";
inline constexpr const char* VANTLE_SETTINGS_RECENT_USED_EMOJIS =
    "com.vantle.setting.recentUsedEmojis";
inline constexpr const char* VANTLE_TUTORIAL_HINT_NEXTKEYBOARD_COUNT =
    "com.vantle.tutorial.nextKeyboardHintCount";
inline constexpr const char* VANTLE_TUTORIAL_HINT_SPACEBAR_ON =
    "com.vantle.tutorial.spacebarOnHintCount";
inline constexpr const char* VANTLE_EVENT_COUNT_WORDS_TYPED_MINIMAL =
    "com.vantle.event.countWordsTypedMinimal";
inline constexpr const char* VANTLE_EVENT_COUNT_EMOJIS_TYPED = "com.vantle.event.countEmojisTyped";
// Day tracking of the usage counters.
inline constexpr const char* VANTLE_EVENT_INTERNAL_LAST_USED = "com.vantle.event.internalLastUsed";
inline constexpr const char* VANTLE_EVENT_MAX_SEQUENTIAL_DAYS_USAGE =
    "com.vantle.event.maxSequentialDaysUsage";

inline constexpr const char* VANTLE_DEFAULT_THEME = "Jet Black,0,#FF2d2d2d,#FF141414";
inline constexpr const char* VANTLE_KEYBOARD_SIZE_SMALL = "VNKeyboardSize_SMALL";
inline constexpr const char* VANTLE_KEYBOARD_SIZE_ORIGINAL = "VNKeyboardSize_ORIGINAL";
inline constexpr const char* VANTLE_KEYBOARD_SIZE_LARGE = "VNKeyboardSize_LARGE";

class VantleSettingsManager {
public:
    // Created on the first call (exactly once, even from several threads).
    static VantleSettingsManager& sharedSettingsManager();

    VantleSettingsManager(const VantleSettingsManager&) = delete;
    VantleSettingsManager& operator=(const VantleSettingsManager&) = delete;

    const std::string& appGroup() const { return appGroup_; }
    // The store in use: the shared suite or the process's own.
    UserDefaults& defaults() const { return *defaults_; }
    bool usesSharedSuite() const { return usesSharedSuite_; }

    std::optional<Value> getSetting(std::string_view key) const;

    // Stores a value under a key of the "com.vantle." namespace and posts
    // the change; any other key (or no key) is ignored. A null value
    // removes the key. Returns the store's error when the value could not
    // be written; nothing is posted then.
    MaybeError saveSetting(std::string_view key, const Value& value);
    MaybeError saveSetting(const char* key, const Value& value) {
        return saveSetting(std::string_view(key), value);
    }
    MaybeError saveSetting(const std::string& key, const Value& value) {
        return saveSetting(std::string_view(key), value);
    }
    MaybeError saveSetting(const std::optional<std::string>& key, const Value& value);

    static bool isVantleSetting(std::string_view key);

    // Posts the change notification with the whole store as its object.
    void loadSettings();
    void registerVantleDefaultsSettings();
    Dictionary getVantleDefaults() const;
    // The twelve values a fresh store receives.
    static Dictionary firstRunDefaults();

    static std::string getBundledLanguage() { return "en-US"; }
    // Raises NamedException "EmptyLanguage" when the language is missing or empty.
    std::string currentLanguage() const;
    std::optional<std::string> currentTheme() const;

    // Readers treat an absent value as NO / 0.
    bool boolSetting(std::string_view key) const;
    std::int64_t integerSetting(std::string_view key) const;

private:
    // Chooses the store and writes the first-run defaults when needed.
    explicit VantleSettingsManager(std::string appGroup);

    std::string appGroup_;
    std::shared_ptr<UserDefaults> defaults_;
    bool usesSharedSuite_ = false;
};

} // namespace vantle
