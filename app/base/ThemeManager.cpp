/*
 * Keeps the current theme string and the colours and flags derived from it, and tells subscribers
 * when it changes. A change comes either from a direct call or from a settings notice; both go
 * through setCurrentTheme, which refreshes the derived values before anyone is told, so a
 * subscriber can read them from the manager at once. Subscribers are raw pointers, removed by
 * their base class's destructor, which is why delivery checks membership before each call.
 */
#include "ThemeManager.h"

#include <Log.h>
#include <Paths.h>
#include <PropertyList.h>
#include <VantleSettingsManager.h>

#include <algorithm>
#include <atomic>

namespace vantle {

namespace {

// Set once the manager exists, so that a subscriber going away before it
// never makes one.
std::atomic<ThemeManager*> made{nullptr};

// A missing key and a value that is not text both read as none.
std::optional<std::string> stringEntry(const Dictionary& entry, std::string_view key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->second.isString()) return std::nullopt;
    return *it->second.string();
}

// Always returns at least one part: text without the separator comes back whole, and empty pieces
// are kept, so "a,,b" split by "," gives "a", "" and "b".
std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

} // namespace

ThemeManagerUpdateDelegate::~ThemeManagerUpdateDelegate() {
    if (ThemeManager* manager = made.load()) manager->unsubscribe(this);
}

ThemeManager& ThemeManager::sharedManager() {
    // Never destroyed: screens may still unsubscribe while the process ends.
    static ThemeManager* manager = [] {
        auto* m = new ThemeManager;
        made.store(m);
        return m;
    }();
    return *manager;
}

ThemeManager::ThemeManager() {
    NotificationCenter::defaultCenter().addObserver(
        this, VANTLE_SETTINGS_DidChangeNotification,
        [this](const Notification& notification) { settingsChanged(notification); });
    // The table must be loaded before configureActiveColors looks the stored theme up in it. A
    // missing or non-text setting leaves the theme string empty.
    loadThemes();
    std::optional<Value> theme =
        VantleSettingsManager::sharedSettingsManager().getSetting(VANTLE_SETTINGS_THEME);
    currentTheme_ = theme && theme->isString() ? *theme->string() : std::string();
    configureActiveColors();
}

void ThemeManager::loadThemes() {
    const auto file = paths::bundleResourcesDirectory() / "themes.plist";
    Error error;
    std::optional<Value> table = plist::readFile(file, &error);
    if (!table || !table->isDictionary()) {
        // The table stays empty after a failure, so the colours read as none and the gradient flag
        // as false, while the dark tint still comes from the theme string itself.
        log(LogLevel::Error, "themes",
            "no theme table in " + file.string() + (table ? ": not a dictionary" : ": " + error.description));
        return;
    }
    themes_ = *table->dictionary();
}

void ThemeManager::subscribe(ThemeManagerUpdateDelegate* subscriber) {
    // Null and repeated subscriptions are ignored, so a subscriber is told once per change.
    if (!subscriber || isSubscribed(subscriber)) return;
    subscribers_.push_back(subscriber);
}

void ThemeManager::unsubscribe(const ThemeManagerUpdateDelegate* subscriber) {
    std::erase(subscribers_, subscriber);
}

bool ThemeManager::isSubscribed(const ThemeManagerUpdateDelegate* subscriber) const {
    return std::find(subscribers_.begin(), subscribers_.end(), subscriber) != subscribers_.end();
}

void ThemeManager::setCurrentTheme(const std::string& theme,
                                   const std::vector<const ThemeManagerUpdateDelegate*>& ignoreSubscribers,
                                   bool persist) {
    const std::string applied = theme; // the argument may live in what a subscriber changes
    currentTheme_ = applied;
    configureActiveColors();
    // Iterating over a copy lets a subscriber subscribe or unsubscribe inside its callback without
    // invalidating the loop; one added meanwhile waits for the next change.
    const auto snapshot = subscribers_;
    for (ThemeManagerUpdateDelegate* subscriber : snapshot) {
        if (std::find(ignoreSubscribers.begin(), ignoreSubscribers.end(), subscriber) !=
            ignoreSubscribers.end())
            continue;
        // One that left during this delivery (freed, or unsubscribed) hears nothing.
        if (!isSubscribed(subscriber)) continue;
        subscriber->didUpdateToTheme(*this, applied);
    }
    // Saved last, so subscribers have already heard of the theme when the settings notice comes
    // back.
    if (persist) VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_THEME, applied);
}

void ThemeManager::settingsChanged(const Notification& notification) {
    const Value* theme = notification.object.find(VANTLE_SETTINGS_THEME);
    if (!theme) return;
    if (!theme->isString()) {
        log(LogLevel::Warning, "themes", "the stored theme is no text; the theme stays");
        return;
    }
    // Must not persist: saving here would raise another settings notice and come back to this
    // method without end.
    setCurrentTheme(*theme->string(), {}, false);
}

void ThemeManager::configureActiveColors() {
    // Stays empty for a theme the table does not hold, so the previous theme's colours are cleared
    // rather than carried over.
    Dictionary entry;
    if (auto it = themes_.find(currentTheme_); it != themes_.end() && it->second.isDictionary())
        entry = *it->second.dictionary();
    navbar_ = stringEntry(entry, "navbar");
    iconTop_ = stringEntry(entry, "icontop");
    iconBottom_ = stringEntry(entry, "iconbottom");
    iconSelection_ = stringEntry(entry, "iconselection");
    // A text holding a number; a number read as such; anything else is no gradient.
    auto gradient = entry.find("gradient");
    gradient_ = gradient != entry.end() &&
                (gradient->second.isString() || gradient->second.isNumber()) &&
                gradient->second.doubleValue() != 0;
    darkTint_ = darkTintOfTheme(currentTheme_);
}

bool ThemeManager::darkTintOfTheme(std::string_view theme) {
    // "x, 1" splits at once into "x" and "1", which gives true; "x,1" stays whole at first and
    // needs the plain comma. A string with no second component is not dark.
    std::vector<std::string> parts = split(theme, ", ");
    if (parts.size() == 1) parts = split(theme, ",");
    if (parts.size() < 2) return false;
    return Value(parts[1]).doubleValue() != 0;
}

} // namespace vantle
