#include "AppBaseTestSupport.h"

#include <PropertyList.h>
#include <ThemeManager.h>
#include <VantleNotifications.h>
#include <VantleSettingsManager.h>

#include <functional>
#include <set>

namespace vantle::test {
namespace {

constexpr const char* kJet = "Jet Black,0,#FF2d2d2d,#FF141414";
constexpr const char* kPearl = "Pearl, 1, #FFf0f0f0, #FFf0f0f0";

class Screen : public ThemeManagerUpdateDelegate {
public:
    Screen(std::string name, std::vector<std::string>& heard) : name_(std::move(name)), heard_(heard) {
        ThemeManager::sharedManager().subscribe(this);
    }
    void didUpdateToTheme(ThemeManager&, const std::string& theme) override {
        heard_.push_back(name_ + " " + theme);
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;

private:
    std::string name_;
    std::vector<std::string>& heard_;
};

class ThemeManagerTest : public AppBaseTest {
protected:
    std::vector<std::string> heard;
};

TEST_F(ThemeManagerTest, ItStartsFromTheStoredThemeAndPersistingReachesSubscribersOnceMoreThroughTheSettings) {
    ThemeManager& themes = ThemeManager::sharedManager();
    EXPECT_EQ(themes.currentTheme(), kJet); // the settings' registered default
    EXPECT_EQ(themes.getThemes().size(), 3u);
    Screen shown("shown", heard), ignored("ignored", heard);
    themes.setCurrentTheme(kPearl, {&ignored}, true);
    EXPECT_EQ(heard, (std::vector<std::string>{"shown " + std::string(kPearl), "shown " + std::string(kPearl),
                                               "ignored " + std::string(kPearl)}));
    EXPECT_EQ(VantleSettingsManager::sharedSettingsManager().getSetting(VANTLE_SETTINGS_THEME), Value(kPearl));
    EXPECT_TRUE(themes.darkTint());

    // Without persisting, only the direct delivery; the store keeps its value.
    heard.clear();
    themes.setCurrentTheme(kJet, {&ignored}, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"shown " + std::string(kJet)}));
    EXPECT_EQ(VantleSettingsManager::sharedSettingsManager().getSetting(VANTLE_SETTINGS_THEME), Value(kPearl));
}

TEST_F(ThemeManagerTest, AChangeMadeElsewhereInTheSettingsAppliesAndOneThatIsNoTextDoesNot) {
    ThemeManager& themes = ThemeManager::sharedManager();
    Screen screen("screen", heard);
    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_THEME, Value(kPearl));
    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_THEME, Value(7));
    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_KEYBOARD_SIZE,
                                                               Value(VANTLE_KEYBOARD_SIZE_LARGE));
    EXPECT_EQ(heard, (std::vector<std::string>{"screen " + std::string(kPearl)}));
    EXPECT_EQ(themes.currentTheme(), kPearl);
    // A settings reload (the whole dictionary) applies the stored theme again.
    heard.clear();
    VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_THEME, Value(kJet));
    heard.clear();
    VantleSettingsManager::sharedSettingsManager().loadSettings();
    EXPECT_EQ(heard, (std::vector<std::string>{"screen " + std::string(kJet)}));
}

TEST_F(ThemeManagerTest, ScreensThatGoAwayLeaveTheListAndAreNotCalledEvenMidDelivery) {
    ThemeManager& themes = ThemeManager::sharedManager();
    auto first = std::make_unique<Screen>("first", heard);
    auto doomed = std::make_unique<Screen>("doomed", heard);
    auto last = std::make_unique<Screen>("last", heard);
    auto gone = std::make_unique<Screen>("gone", heard);
    gone.reset();
    EXPECT_EQ(themes.subscriberCount(), 3u);
    // The first one frees a later one while the theme is being delivered.
    first->onUpdate = [&] { doomed.reset(); };
    themes.setCurrentTheme(kPearl, {}, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"first " + std::string(kPearl), "last " + std::string(kPearl)}));
    EXPECT_EQ(themes.subscriberCount(), 2u);
    // Subscribing twice still delivers once; an unsubscribed screen hears nothing.
    themes.subscribe(last.get());
    themes.unsubscribe(first.get());
    heard.clear();
    themes.setCurrentTheme(kJet, {}, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"last " + std::string(kJet)}));
}

class BundledThemesTest : public AppBaseTest {
protected:
    BundledThemesTest() : AppBaseTest(VANTLE_APP_RESOURCES) {}
};

TEST_F(BundledThemesTest, TheAppsTableHoldsRowsOfSixWellFormedThemesWithTheDefaultAmongThem) {
    const Dictionary& table = ThemeManager::sharedManager().getThemes();
    ASSERT_EQ(table.size(), 12u);
    ASSERT_TRUE(table.contains(VANTLE_DEFAULT_THEME));
    std::set<std::int64_t> orders;
    std::set<std::string> names;
    for (const auto& [theme, value] : table) {
        SCOPED_TRACE(theme);
        EXPECT_TRUE(VantleNotifications::isWellFormedTheme(theme));
        ASSERT_TRUE(value.isDictionary());
        const Dictionary& entry = *value.dictionary();
        // The swatch's colours are the theme string's own, in six digits.
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t comma; (comma = theme.find(',', start)) != std::string::npos; start = comma + 1)
            parts.push_back(theme.substr(start, comma - start));
        parts.push_back(theme.substr(start));
        ASSERT_EQ(parts.size(), 4u);
        auto colourOf = [](const std::string& argb) {
            std::string rgb = "#" + argb.substr(3);
            for (char& c : rgb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return rgb;
        };
        EXPECT_EQ(entry.at("icontop").stringValue(), colourOf(parts[2]));
        EXPECT_EQ(entry.at("iconbottom").stringValue(), colourOf(parts[3]));
        EXPECT_EQ(entry.at("gradient").stringValue(), parts[2] != parts[3] ? "1" : "0");
        EXPECT_TRUE(entry.at("navbar").isString());
        EXPECT_TRUE(entry.at("iconselection").isString());
        orders.insert(entry.at("order").integerValue());
        names.insert(entry.at("name").stringValue());
    }
    EXPECT_EQ(orders.size(), 12u);
    EXPECT_EQ(*orders.begin(), 0);
    EXPECT_EQ(*orders.rbegin(), 11);
    EXPECT_EQ(names.size(), 12u);
}

} // namespace
} // namespace vantle::test
