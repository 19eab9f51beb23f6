// The appearance page: the notification strings typed into its field, the
// swatches and their rings, the preview, and the bundled theme table.

#include "SetupTestSupport.h"

#include <ThemeManager.h>
#include <UIColorVantle.h>
#include <UIDevice.h>
#include <UIKeyboard.h>

#include <cctype>
#include <cmath>
#include <functional>

namespace vantle::test {
namespace {

std::string framed(const std::string& payload) {
    return VantleNotifications::createNotificationWithPayload(payload);
}

std::string hex(int red, int green, int blue) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (int c : {red, green, blue}) {
        text += digits[(c >> 4) & 15];
        text += digits[c & 15];
    }
    return text;
}

// Twelve themes whose keys sort otherwise than their order, some of them
// gradients, some with a dark tint.
std::vector<Theme> twelveThemes() {
    std::vector<Theme> themes;
    const char* names[] = {"Lime", "Kiwi", "Jade", "Iris", "Hazel", "Gold",
                           "Fern", "Ember", "Dusk", "Coral", "Blush", "Azure"};
    for (int i = 0; i < 12; ++i) {
        const bool dark = i % 4 == 0;
        const std::string top = hex(20 * i, 200 - 10 * i, 40), bottom = hex(10 * i, 100, 200 - 15 * i);
        themes.push_back({std::string(names[i]) + "," + (dark ? "1" : "0") + ",#FF" + top.substr(1) + ",#FF" +
                              bottom.substr(1),
                          names[i], i, i % 3 != 0, top, bottom});
    }
    return themes;
}

class AppearanceTest : public SetupTest {};

TEST_F(AppearanceTest, EachChoiceTypesItsFramedPayloadAtTheEndAndTakesItOutAfterItsDelay) {
    launchSetUp();
    ASSERT_EQ(tabs().selectedIndex(), 1u);
    const std::string teal = appearance().sortedThemeKeys()[3];
    struct Trigger {
        const char* label;
        std::string payload;
    } triggers[] = {
        {"Teal", VantleNotifications::themePayload(teal)},
        {"Small", VANTLE_KEYBOARD_SIZE_SMALL},
        {"No space bar", VANTLE_PAYLOAD_SPACEBAR_OFF},
    };
    for (const Trigger& trigger : triggers)
        for (bool raised : {true, false})
            for (std::string userText : {std::string(), std::string("Hello there")}) {
                SCOPED_TRACE(std::string(trigger.label) + (raised ? ", raised, " : ", lowered, ") +
                             "\"" + userText + "\"");
                field().setText(userText);
                if (raised)
                    field().becomeFirstResponder();
                else
                    field().resignFirstResponder();
                settle();
                Error error;
                UIView* view = host.viewLabelled(trigger.label, &error);
                ASSERT_TRUE(view) << error.description;
                host.tap(*view);

                EXPECT_TRUE(field().isFirstResponder()) << "the keyboard is raised to read it";
                EXPECT_EQ(field().text(), userText + framed(trigger.payload));
                EXPECT_EQ(field().alpha(), 0);
                const double delay = raised ? AppearanceViewController::kRemovalWhenRaised
                                            : AppearanceViewController::kRemovalWhenRaising;
                advance(delay - 0.01);
                EXPECT_EQ(field().text(), userText + framed(trigger.payload)) << "not before its time";
                advance(0.02);
                EXPECT_EQ(field().text(), userText);
                advance(AppearanceViewController::kFieldFadeDuration + 0.01);
                EXPECT_EQ(field().alpha(), 1);
                EXPECT_EQ(field().textColor(), UIColor::blackColor());
                advance(1);
            }
}

TEST_F(AppearanceTest, TheKeyboardComingUpTypesThemeSizeAndSpaceBarInOrderAndEachRemovalTakesOne) {
    store().saveSetting(VANTLE_SETTINGS_KEYBOARD_SIZE, Value(VANTLE_KEYBOARD_SIZE_LARGE));
    store().saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW, Value(false));
    launchSetUp();
    ASSERT_TRUE(field().isFirstResponder());
    advance(2);
    std::vector<std::string> texts;
    NotificationCenter::defaultCenter().addObserver(this, kTextFieldTextWasSetNotification,
                                                    [&](const Notification& n) {
                                                        if (n.sender == &field()) texts.push_back(field().text());
                                                    });
    setCurrentInputMode(VANTLE_EXTENSION_BUNDLE_ID); // the keyboard reports again
    const std::string theme = framed(VantleNotifications::themePayload(VANTLE_DEFAULT_THEME));
    const std::string size = framed(VANTLE_KEYBOARD_SIZE_LARGE);
    const std::string spacebar = framed(VANTLE_PAYLOAD_SPACEBAR_OFF);
    advance(0.49);
    EXPECT_EQ(field().text(), theme + size + spacebar);
    advance(0.02);
    EXPECT_EQ(texts, (std::vector<std::string>{theme, theme + size, theme + size + spacebar, size + spacebar,
                                               spacebar, ""}));
    NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(AppearanceTest, OneSwatchCarriesTheRingTheCurrentThemesWhereverItIs) {
    useThemeTable(twelveThemes());
    const std::vector<Theme> themes = twelveThemes();
    // Index 8 ("Dusk") is on the second row.
    store().saveSetting(VANTLE_SETTINGS_THEME, Value(themes[8].key));
    launchSetUp();
    ASSERT_EQ(appearance().sortedThemeKeys().size(), 12u);
    EXPECT_EQ(appearance().sortedThemeKeys()[8], themes[8].key) << "sorted by order, not by key";
    ASSERT_EQ(swatches().size(), 12u);
    EXPECT_EQ(ringed(), std::vector<int>{8});
    EXPECT_EQ(appearance().indexPathForCurrentTheme(), NSIndexPath::indexPathForItem(2, 1));
    EXPECT_EQ(appearance().getCurrentThemeCell(), swatches()[8]);

    std::string shouted = themes[8].key;
    for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string current;
        int ring;
    } cases[] = {
        {themes[2].key, 2},
        {shouted, 8}, // case ignored
        {"Nowhere,0,#FF000000,#FF000000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        ThemeManager::sharedManager().setCurrentTheme(c.current, {}, false);
        appearance().rowTableView()->reloadData();
        EXPECT_EQ(ringed(), std::vector<int>{c.ring});
        int current = 0;
        for (const auto& [index, cell] : swatches()) current += cell->isCurrentTheme() ? 1 : 0;
        EXPECT_EQ(current, 1);
    }
}

TEST_F(AppearanceTest, ChoosingASwatchMovesTheRingAndChoosingTheCurrentOneKeepsIt) {
    useThemeTable(twelveThemes());
    const std::vector<Theme> themes = twelveThemes();
    store().saveSetting(VANTLE_SETTINGS_THEME, Value(themes[8].key));
    launchSetUp();

    host.tap(*swatches()[8]);
    advance(1);
    EXPECT_EQ(ringed(), std::vector<int>{8});
    EXPECT_EQ(swatches()[8]->selectionIndicatorView()->transform(), CGAffineTransformIdentity);
    EXPECT_TRUE(swatches()[8]->isCurrentTheme());

    host.tap(*swatches()[1]);
    advance(1);
    EXPECT_EQ(ringed(), std::vector<int>{1});
    EXPECT_EQ(swatches()[8]->selectionIndicatorView()->transform(), CGAffineTransformMakeScale(4, 4));
    EXPECT_FALSE(swatches()[8]->isCurrentTheme());
    EXPECT_EQ(*store().getSetting(VANTLE_SETTINGS_THEME), Value(themes[1].key));
    EXPECT_EQ(ThemeManager::sharedManager().currentTheme(), themes[1].key);
}

TEST_F(AppearanceTest, AReusedSwatchShowsOnlyItsNewThemesColours) {
    auto cell = ThemeCollectionViewCell::fromNib(CGRectMake(0, 0, 47, 47));
    ASSERT_TRUE(cell->colorView());
    UIView& colour = *cell->colorView();
    auto gradients = [&] {
        std::vector<CAGradientLayer*> found;
        for (const auto& layer : colour.layer().sublayers())
            if (auto* gradient = dynamic_cast<CAGradientLayer*>(layer.get())) found.push_back(gradient);
        return found;
    };
    auto entry = [](bool gradient, const char* top, const char* bottom) {
        return Value(Dictionary{{"name", std::string("Some")},
                                {"gradient", std::string(gradient ? "1" : "0")},
                                {"icontop", std::string(top)},
                                {"iconbottom", std::string(bottom)}});
    };
    cell->setThemeDictionary({{"Sea,0,#FF0000ff,#FF000080", entry(true, "#0000ff", "#000080")}});
    ASSERT_EQ(gradients().size(), 1u);
    EXPECT_EQ(gradients()[0], cell->backgroundLayer().get());
    EXPECT_EQ(colour.layer().sublayers().front(), cell->backgroundLayer()) << "at the bottom";
    EXPECT_EQ(gradients()[0]->colors(),
              (std::vector<UIColor>{UIColor::colorWithRGB(0x0000ff), UIColor::colorWithRGB(0x000080)}));
    EXPECT_EQ(cell->selectionIndicatorView()->backgroundColor(), UIColorVantle::iconSelectionColorForDarkTint(false));

    cell->prepareForReuse();
    cell->setThemeDictionary({{"Snow,1,#FFf0f0f0,#FFf0f0f0", entry(false, "#f0f0f0", "#f0f0f0")}});
    EXPECT_TRUE(gradients().empty());
    EXPECT_FALSE(cell->backgroundLayer());
    EXPECT_EQ(colour.backgroundColor(), UIColor::colorWithRGB(0xf0f0f0));
    EXPECT_EQ(cell->selectionIndicatorView()->backgroundColor(), UIColorVantle::iconSelectionColorForDarkTint(true));

    cell->prepareForReuse();
    cell->setThemeDictionary({{"Rust,0,#FFb7410e,#FF7a2b09", entry(true, "#b7410e", "#7a2b09")}});
    ASSERT_EQ(gradients().size(), 1u);
    EXPECT_EQ(gradients()[0]->colors(),
              (std::vector<UIColor>{UIColor::colorWithRGB(0xb7410e), UIColor::colorWithRGB(0x7a2b09)}));
    EXPECT_EQ(cell->accessibilityLabel(), "Some");
}

TEST_F(AppearanceTest, ThePreviewSetsTheKeyboardsHeightAndTheSpaceBarsPlaceBySizeAndRow) {
    launchSetUp();
    UIView& keyboard = *appearance().phoneKeyboardView();
    UIView& spacebar = *appearance().phoneSpacebarView();
    UIImageView& letter = *appearance().phoneLetterImageView();
    const double screen = appearance().screenView()->frame().size.height;
    const double row = spacebar.frame().size.height;
    ASSERT_EQ(screen, 112);
    ASSERT_EQ(row, 8);
    struct Case {
        UIUserInterfaceIdiom idiom;
        const char* size;
        bool spacebarShown;
        double keyboardHeight, spacebarTop;
    } cases[] = {
        {UIUserInterfaceIdiom::Phone, VANTLE_KEYBOARD_SIZE_SMALL, true, 16, 104},
        {UIUserInterfaceIdiom::Phone, VANTLE_KEYBOARD_SIZE_ORIGINAL, true, 24, 104},
        {UIUserInterfaceIdiom::Phone, VANTLE_KEYBOARD_SIZE_LARGE, true, 32, 104},
        // The row slides below the screen and the keyboard takes its height.
        {UIUserInterfaceIdiom::Phone, VANTLE_KEYBOARD_SIZE_SMALL, false, 24, 112},
        {UIUserInterfaceIdiom::Phone, VANTLE_KEYBOARD_SIZE_ORIGINAL, false, 32, 112},
        {UIUserInterfaceIdiom::Phone, VANTLE_KEYBOARD_SIZE_LARGE, false, 40, 112},
        {UIUserInterfaceIdiom::Pad, VANTLE_KEYBOARD_SIZE_ORIGINAL, true, 33, 104},
        {UIUserInterfaceIdiom::Unspecified, VANTLE_KEYBOARD_SIZE_LARGE, true, 32, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + (c.spacebarShown ? " with" : " without") + " the row, idiom " +
                     std::to_string(static_cast<int>(c.idiom)));
        UIDevice::currentDevice().setUserInterfaceIdiom(c.idiom);
        appearance().refreshKeyboardState(false, c.spacebarShown, c.size);
        EXPECT_EQ(spacebar.frame().origin.y, c.spacebarTop);
        EXPECT_EQ(keyboard.frame().size.height, c.keyboardHeight);
        const double keyboardTop = c.spacebarTop - c.keyboardHeight;
        EXPECT_EQ(keyboard.frame().origin.y, keyboardTop);
        EXPECT_EQ(letter.frame().size.height, keyboardTop);
        EXPECT_EQ(keyboard.backgroundColor(), UIColor::colorWithRGB(0x747476));
        settle();
        EXPECT_EQ(appearance().tempKeyboardSize(), c.size);
        EXPECT_EQ(appearance().tempShowSpacebar(), c.spacebarShown);
    }
    UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::Phone);
}

TEST_F(AppearanceTest, AStoredSizeOfNoKnownNameRaisesInvalidKeyboardSizeNamingTheValue) {
    launchSetUp();
    struct Case {
        std::optional<Value> size;
        const char* reason;
    } cases[] = {
        {Value("VNKeyboardSize_HUGE"), "<VNKeyboardSize_HUGE>"},
        {Value(3), "<3>"},
        {std::nullopt, "<(null)>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_FALSE(store().defaults().setObject(VANTLE_SETTINGS_KEYBOARD_SIZE, c.size.value_or(Value())));
        auto raisesNamed = [&](const std::function<void()>& call) {
            try {
                call();
            } catch (const NamedException& e) {
                EXPECT_EQ(e.name(), "InvalidKeyboardSize");
                EXPECT_EQ(e.reason(), c.reason);
                return;
            }
            ADD_FAILURE() << "nothing raised";
        };
        raisesNamed([&] { appearance().setDefaults(); });
        if (c.size)
            raisesNamed([&] {
                appearance().settingsChanged(
                    Notification{VANTLE_SETTINGS_DidChangeNotification,
                                 Value(Dictionary{{VANTLE_SETTINGS_KEYBOARD_SIZE, *c.size}}), Value(), nullptr});
            });
    }
}

TEST_F(AppearanceTest, TheBundledThemeTableFillsWholeRowsWithWellFormedThemesAndTheDefault) {
    std::optional<Value> table = plist::readFile(std::filesystem::path(VANTLE_APP_RESOURCES) / "themes.plist");
    ASSERT_TRUE(table && table->isDictionary());
    const Dictionary& themes = *table->dictionary();
    EXPECT_FALSE(themes.empty());
    EXPECT_EQ(themes.size() % 6, 0u);
    EXPECT_TRUE(themes.contains(VANTLE_DEFAULT_THEME));
    for (const auto& [key, entry] : themes) {
        EXPECT_TRUE(VantleNotifications::isWellFormedTheme(key)) << key;
        EXPECT_TRUE(entry.find("order") && entry.find("icontop") && entry.find("name")) << key;
    }
}

} // namespace
} // namespace vantle::test
