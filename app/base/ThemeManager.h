#pragma once
// The app's theme table and its current theme. The table is the bundle's
// "themes.plist", keyed by theme string; the current theme is the one the
// shared settings hold under "com.vantle.setting.theme". Screens that draw
// with the theme's colours subscribe and hear of every change.
//
// Subscribers are not owned: a subscriber leaves the list when it goes
// away (its base class sees to it), and a delivery under way skips those
// that left meanwhile. Main thread only.

#include <NotificationCenter.h>
#include <Value.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

class ThemeManager;

class ThemeManagerUpdateDelegate {
public:
    ThemeManagerUpdateDelegate() = default;
    ThemeManagerUpdateDelegate(const ThemeManagerUpdateDelegate&) = delete;
    ThemeManagerUpdateDelegate& operator=(const ThemeManagerUpdateDelegate&) = delete;
    // Unsubscribes.
    virtual ~ThemeManagerUpdateDelegate();
    virtual void didUpdateToTheme(ThemeManager& manager, const std::string& theme) = 0;
};

class ThemeManager {
public:
    // Made on first use (once, whichever thread asks first); kept for the
    // life of the process.
    static ThemeManager& sharedManager();

    ThemeManager(const ThemeManager&) = delete;
    ThemeManager& operator=(const ThemeManager&) = delete;

    const Dictionary& getThemes() const { return themes_; }
    const Dictionary& themes() const { return themes_; }

    void subscribe(ThemeManagerUpdateDelegate* subscriber);
    void unsubscribe(const ThemeManagerUpdateDelegate* subscriber);
    bool isSubscribed(const ThemeManagerUpdateDelegate* subscriber) const;
    std::size_t subscriberCount() const { return subscribers_.size(); }

    // Makes the theme current and tells every subscriber not in the ignore
    // list; with persist, stores it in the shared settings too (whose
    // change notice then applies it once more to everyone).
    void setCurrentTheme(const std::string& theme,
                         const std::vector<const ThemeManagerUpdateDelegate*>& ignoreSubscribers,
                         bool persist);
    // The settings-change notice: a notice that carries the theme key applies it.
    void settingsChanged(const Notification& notification);
    void configureActiveColors();

    const std::string& currentTheme() const { return currentTheme_; }
    bool darkTint() const { return darkTint_; }
    bool gradient() const { return gradient_; }
    // None when the current theme's entry lacks the key.
    const std::optional<std::string>& navigationBarHexColor() const { return navbar_; }
    const std::optional<std::string>& iconTopHexColor() const { return iconTop_; }
    const std::optional<std::string>& iconBottomHexColor() const { return iconBottom_; }
    const std::optional<std::string>& iconSelectionColor() const { return iconSelection_; }

    // A theme string's dark-tint flag: its second component (split by ", ",
    // else by ",") read as a number, non-zero meaning dark text and icons.
    static bool darkTintOfTheme(std::string_view theme);

private:
    ThemeManager();
    void loadThemes();

    Dictionary themes_;
    std::string currentTheme_;
    bool darkTint_ = false;
    bool gradient_ = false;
    std::optional<std::string> navbar_;
    std::optional<std::string> iconTop_;
    std::optional<std::string> iconBottom_;
    std::optional<std::string> iconSelection_;
    std::vector<ThemeManagerUpdateDelegate*> subscribers_;
};

} // namespace vantle
