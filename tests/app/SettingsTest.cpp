// The settings page: each switch bound to its key by its cell's tag, in
// both directions; the language row's name; the full-access overlay.

#include "SetupTestSupport.h"

#include <LanguageViewController.h>
#include <VantleCloudManager.h>

#include <algorithm>

namespace vantle::test {
namespace {

class SettingsTest : public SetupTest {
protected:
    // Goes through the tab bar as a user would, then lets a second pass and lays out, so that the
    // table has its cells before a test looks for switches.
    void showSettings() {
        Error error;
        UIView* tab = host.viewLabelled("Settings Tab", &error);
        ASSERT_TRUE(tab) << error.description;
        host.tap(*tab);
        advance(1);
        layout();
    }
    // A cell with the right tag but no switch is passed over. A missing switch throws, which fails
    // the test, so callers can use the reference unchecked.
    UISwitch& switchOfTag(int tag) {
        for (const auto& cell : settings().tableCells())
            if (cell->tag() == tag && SettingsViewController::switchOf(cell.get()))
                return *SettingsViewController::switchOf(cell.get());
        throw std::runtime_error("no switch of tag " + std::to_string(tag));
    }
    // Three answers: on, off, or no value for the key at all, which is how speak starts out.
    static std::optional<bool> stored(const std::string& key) {
        std::optional<Value> value = store().getSetting(key);
        if (!value) return std::nullopt;
        return value->boolValue();
    }
};

// Ties a cell's tag to the settings key its switch must write, and to the switch's position before
// the first tap.
struct Binding {
    int tag;
    const char* key;
    bool initially;
};
// Every key but speak has a default of on.
const Binding kBindings[] = {
    {0, VANTLE_SETTINGS_USER_AUTO_CAPITALIZATION, true},
    {1, VANTLE_SETTINGS_USER_AUTO_CORRECTION, true},
    {2, VANTLE_SETTINGS_FAST_DELETE, true},
    {3, VANTLE_SETTINGS_KEYBOARD_CLICKS, true},
    {4, VANTLE_SETTINGS_TYPING_SOUNDS, true},
    {5, VANTLE_SETTINGS_SPEAK, false},
};

// Runs in two halves over the same page: taps that must reach the store, then notices that must
// move the switches and leave the store alone. The second half starts from the flipped values the
// first one leaves.
TEST_F(SettingsTest, EachSwitchWritesOnlyItsOwnKeyAndAChangeMadeElsewhereMovesItWithoutAWrite) {
    keyboardHasFullAccess(); // no overlay over the switches
    launchSetUp();
    showSettings();
    ASSERT_EQ(tabs().selectedIndex(), 3u);
    std::map<std::string, std::optional<bool>> expected;
    for (const Binding& b : kBindings) {
        EXPECT_EQ(SettingsViewController::keyForTag(b.tag), b.key);
        EXPECT_EQ(switchOfTag(b.tag).isOn(), b.initially) << b.key;
        EXPECT_EQ(switchOfTag(b.tag).superview()->tag(), b.tag) << "the switch sits in its cell";
        // Read from the store, not from the table, so speak is expected to be absent, not off,
        // until its switch is tapped.
        expected[b.key] = stored(b.key);
    }
    EXPECT_EQ(stored(VANTLE_SETTINGS_SPEAK), std::nullopt) << "speak has no default";
    EXPECT_EQ(SettingsViewController::keyForTag(6), std::nullopt);
    EXPECT_EQ(SettingsViewController::keyForTag(-1), std::nullopt);

    for (const Binding& b : kBindings) {
        SCOPED_TRACE(b.key);
        host.tap(switchOfTag(b.tag));
        EXPECT_EQ(switchOfTag(b.tag).isOn(), !b.initially);
        expected[b.key] = !b.initially;
        // All keys are compared after each tap, so a write to a neighbour's key shows at once.
        // After the taps on tags 0 and 1, those two are off, the next three still on and speak
        // still absent.
        for (const auto& [key, value] : expected) EXPECT_EQ(stored(key), value) << key;
    }

    // Another screen (or the keyboard) changes the keys: the switches follow
    // and the page writes none of it back.
    std::vector<std::string> writes;
    // Added after the taps, so their own notices don't land in writes.
    NotificationCenter::defaultCenter().addObserver(this, VANTLE_SETTINGS_DidChangeNotification,
                                                    [&](const Notification& n) {
                                                        if (const Dictionary* changed = n.object.dictionary())
                                                            for (const auto& [key, value] : *changed)
                                                                writes.push_back(key);
                                                    });
    for (const Binding& b : kBindings) {
        SCOPED_TRACE(b.key);
        // Emptied each round, so the comparison below sees only this key's notice.
        writes.clear();
        // Posts the notice without changing the store, so the two now disagree. For speak the
        // switch and the store are on and the notice says off: the switch must go off while the
        // store stays on. If moving the switch caused a write, the store would change or a second
        // key would turn up in writes.
        NotificationCenter::defaultCenter().post(VANTLE_SETTINGS_DidChangeNotification,
                                                 Value(Dictionary{{b.key, Value(b.initially)}}));
        settle();
        EXPECT_EQ(switchOfTag(b.tag).isOn(), b.initially);
        EXPECT_EQ(writes, std::vector<std::string>{b.key}) << "only the outside change itself";
        EXPECT_EQ(stored(b.key), !b.initially) << "the page wrote nothing";
    }
    // The observer refers to the local writes, so it has to go before that does.
    NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(SettingsTest, TheLanguageRowNamesTheStoredLanguageFromTheSupportedListOrFallsBackToEnglish) {
    // Installed before launch, so the label's first text already comes from this list.
    VantleCloudManager::setSupportedLanguages(std::make_shared<const LanguageSet>(LanguageSet{
        {"English (US)", "en-US", "American English"},
        {"German", "de-DE", "Deutsch"},
    }));
    launchSetUp();
    showSettings();
    UILabel& label = *settings().currentLanguageLabel();
    EXPECT_EQ(label.text(), "American English") << "no stored language is en-US";

    // No code and an empty code both count as en-US and are looked up in the list. A code the list
    // lacks gets the fixed fallback text.
    struct Case {
        std::optional<std::string> code;
        const char* shown;
    } cases[] = {
        {"de-DE", "Deutsch"},
        {std::nullopt, "American English"},
        {"", "American English"},
        {"xx-YY", SettingsViewController::kDefaultLanguageDisplay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.value_or("(none)"));
        // A placeholder no case expects. Two neighbouring cases show the same text, so without it
        // a call that did nothing would pass on the text left by the one before.
        label.setText("?");
        settings().setLanguage(c.code);
        EXPECT_EQ(label.text(), c.shown);
        label.setText("?");
        // The second way in: the same code arrives by notice, with a null value for no language.
        NotificationCenter::defaultCenter().post(
            VANTLE_SETTINGS_DidChangeNotification,
            Value(Dictionary{{VANTLE_SETTINGS_LANGUAGE_PACK_KEY, c.code ? Value(*c.code) : Value()}}));
        settle();
        EXPECT_EQ(label.text(), c.shown) << "told by a change of the stored language";
    }

    // Without a stored list the language screen's own table names the code;
    // a code in neither falls back.
    VantleCloudManager::setSupportedLanguages(nullptr);
    // The expected name is taken from the table itself, so the test holds whatever the table calls
    // German.
    const LanguageSet& builtIn = LanguageViewController::staticSupportedLanguages();
    auto german = std::find_if(builtIn.begin(), builtIn.end(),
                               [](const LanguageEntry& entry) { return entry.code == "de-DE"; });
    ASSERT_NE(german, builtIn.end());
    settings().setLanguage("de-DE");
    EXPECT_EQ(label.text(), german->display);
    settings().setLanguage("xx-YY");
    EXPECT_EQ(label.text(), SettingsViewController::kDefaultLanguageDisplay);
}

// The overlay follows the app's answer to whether the keyboard has full
// access; that answer is decided once per process, so each answer has a
// test of its own.
class SettingsOverlayTest : public SettingsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SettingsOverlayTest, CoversThePageWhileTheKeyboardLacksFullAccess) {
    const bool fullAccess = GetParam();
    // Has to come before launch, since the answer is fixed once the app has asked.
    if (fullAccess) keyboardHasFullAccess();
    launchSetUp();
    showSettings();
    // The overlay exists in both cases and is merely hidden when access is granted.
    ASSERT_TRUE(settings().overlayView());
    UIView& overlay = *settings().overlayView();
    UIView& page = *settings().view();
    EXPECT_EQ(overlay.superview(), &page);
    EXPECT_EQ(overlay.isHidden(), fullAccess);
    EXPECT_EQ(settings().tableView().isUserInteractionEnabled(), fullAccess);
    if (!fullAccess) {
        // The overlay is a subview of the page, so its frame is in the page's coordinates and must
        // start at 0, 0 to cover it.
        EXPECT_EQ(overlay.frame(), CGRectMake(0, 0, page.bounds().size.width, page.bounds().size.height));
        // Later subviews are drawn over earlier ones, so the last is in front.
        EXPECT_EQ(page.subviews().back().get(), &overlay) << "in front";
        // A tap on a switch under the overlay changes nothing.
        UISwitch& toggle = switchOfTag(0);
        host.tap(toggle);
        EXPECT_TRUE(toggle.isOn());
        EXPECT_EQ(stored(VANTLE_SETTINGS_USER_AUTO_CAPITALIZATION), std::optional<bool>(true));
    }
}

// Yields one test for false, named Lacking, and one for true, named Granted, so each can be picked
// by name and run in its own process.
INSTANTIATE_TEST_SUITE_P(FullAccess, SettingsOverlayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Granted" : "Lacking"; });

} // namespace
} // namespace vantle::test
