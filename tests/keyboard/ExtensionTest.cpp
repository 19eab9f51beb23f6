// The extension's principal controller as a host presents it: notification
// strings typed into the field, the input view's height, the lifecycle of
// successive presentations, the system's lexicon and the drawn keyboard.

#include "ExtensionTestSupport.h"

#include <PropertyList.h>
#include <VantleExtensionSetupStatus.h>
#include <ViewRenderer.h>

namespace vantle::test {
namespace {

TEST_F(ExtensionTest, ASizeNotificationSavesTheSizeAndTheInputViewSettlesAtIt) {
    present();
    EXPECT_EQ(inputView().frame(), CGRectMake(0, 451, 375, 216));
    typeNotification(VANTLE_KEYBOARD_SIZE_SMALL, "Appearance ");
    EXPECT_EQ(settings().getSetting(VANTLE_SETTINGS_KEYBOARD_SIZE)->stringValue(),
              VANTLE_KEYBOARD_SIZE_SMALL);
    EXPECT_EQ(inputView().frame(), CGRectMake(0, 487, 375, 180));
    EXPECT_EQ(mainController().view()->frame(), CGRectMake(0, 0, 375, 180));
    EXPECT_EQ(mainController().controlPadVC()->view()->frame(), CGRectMake(0, 135, 375, 45));
    EXPECT_EQ(host->notes().frame().size.height, 487);

    typeNotification(VANTLE_KEYBOARD_SIZE_LARGE);
    EXPECT_EQ(inputView().frame().size.height, 260);
}

TEST_F(ExtensionTest, TheResetNotificationTurnsTheRowOff) {
    present();
    ASSERT_TRUE(mainController().controlPadVC()->view()->superview());
    typeNotification(VANTLE_PAYLOAD_RESET);
    EXPECT_FALSE(settings().boolSetting(VANTLE_SETTINGS_SPACEBAR_ROW));
    EXPECT_EQ(mainController().keyboardLayoutState(), VantleKeyboardLayoutState_MINIMAL);
    EXPECT_EQ(mainController().controlPadVC()->view()->superview(), nullptr);
    EXPECT_EQ(mainController().keyPadView()->frame(), CGRectMake(0, 0, 375, 216));
    typeNotification(VANTLE_PAYLOAD_SPACEBAR_ON);
    EXPECT_NE(mainController().controlPadVC()->view()->superview(), nullptr);
}

TEST_F(ExtensionTest, TextThatIsNoNotificationAndABadThemeChangeNothing) {
    present();
    const Dictionary before = settings().defaults().dictionaryRepresentation();
    // A frame that does not end the text is no notification.
    host->document().setText(VantleNotifications::createNotificationWithPayload("SPACEBAR_OFF") + "x");
    advance(0.05);
    typeNotification("VALID_THEME_CHANGE-Broken,1");
    typeNotification("VALID_THEME_CHANGE-Night,0,#FF000000,#zz");
    typeNotification("spacebar_off");
    EXPECT_EQ(settings().defaults().dictionaryRepresentation(), before);
    EXPECT_TRUE(mainController().controlPadVC()->view()->superview());

    typeNotification("VALID_THEME_CHANGE-Paper,1,#FFf0f0f0,#FFe0e0e0");
    EXPECT_EQ(settings().currentTheme(), "Paper,1,#FFf0f0f0,#FFe0e0e0");
    EXPECT_EQ(mainController().myThemeManager()->currentTheme()->themeName(), "Paper");
}

TEST_F(ExtensionTest, EachPresentationHasItsOwnControllerAndTheOldOneLeavesNoTrace) {
    VantleExtensionSetupStatus::setKeyboardExecutable(paths::currentExecutable());
    ExtensionPointKeyboardViewController::load();
    // The key of a process running this program (tests running alongside
    // may run it too, so not necessarily this one's).
    int statusKeys = 0;
    for (const auto& [key, value] : settings().defaults().dictionaryRepresentation())
        if (key.rfind(VANTLE_EXTENSION_STATUS_KEY_PREFIX, 0) == 0 && value.boolValue()) ++statusKeys;
    EXPECT_EQ(statusKeys, 1);

    // Gone from the screen but not yet destroyed, a keyboard whose word
    // loading comes due does nothing: it has let go of the engine.
    present();
    keyboard().beginAppearanceTransition(false, false);
    keyboard().endAppearanceTransition();
    EXPECT_EQ(keyboard().vantleViewController(), nullptr);
    EXPECT_EQ(keyboard().vantleEngineManager(), nullptr);
    advance(0.1);
    EXPECT_EQ(keyboard().dictionaryManager(), nullptr);
    host->dismiss();

    present();
    std::weak_ptr<UIViewController> first = keyboard().weak_from_this();
    std::weak_ptr<UIViewController> firstMain = mainController().weak_from_this();
    VantleEngineManager* engine = keyboard().vantleEngineManager();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->controlDelegate(), &mainController());
    // The user's words are still to be loaded as the keyboard goes away.
    host->dismiss();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(firstMain.expired());
    EXPECT_EQ(engine->controlDelegate(), nullptr);
    EXPECT_EQ(engine->dataDelegate(), nullptr);
    advance(1);

    present();
    EXPECT_EQ(engine->controlDelegate(), &mainController());
    EXPECT_EQ(engine->dataDelegate(), &keyboard());
    EXPECT_EQ(keyboard().dictionaryManager(), nullptr);
    advance(0.1);
    ASSERT_NE(keyboard().dictionaryManager(), nullptr);
    EXPECT_EQ(mainController().dictionaryManager(), keyboard().dictionaryManager());
    // The next one still types.
    tapKeyOf("h");
    EXPECT_EQ(host->document().text(), "H");
}

TEST_F(ExtensionTest, LexiconEntriesEqualToTheirInputComeCapitalised) {
    const UILexicon lexicon({{"mom", "mom"},
                             {"omw", "On my way"},
                             {"jAne", "jAne"},
                             {"élodie", "élodie"},
                             {"x", ""}});
    // Text the word filter refuses (a phrase) stays out.
    EXPECT_EQ(ExtensionPointKeyboardViewController::lexiconWords(lexicon),
              (Dictionary{{"Mom", Value("Mom")},
                          {"Jane", Value("Jane")},
                          {"Élodie", Value("Élodie")}}));

    Array entries{Value(Dictionary{{"userInput", Value("zorbly")}, {"documentText", Value("zorbly")}})};
    std::filesystem::create_directories(paths::systemDirectory());
    ASSERT_FALSE(plist::writeFile(Value(entries), paths::systemDirectory() / UILexicon::kFileName));
    present();
    VantleAPIManager& api = keyboard().vantleEngineManager()->apiManager();
    EXPECT_FALSE(api.doesWordExists("Zorbly"));
    advance(0.1);
    EXPECT_TRUE(api.doesWordExists("Zorbly"));
}

TEST_F(ExtensionTest, TheDrawnKeyboardShowsItsGradientLabelsAndHomeRow) {
    present();
    advance(3); // the first showing's hint has come and gone
    RenderedImage screen = host->render();
    ASSERT_EQ(screen.width(), 375);
    ASSERT_EQ(screen.height(), 667);
    const int top = 451;
    // The gradient's ends, where neither keys nor control pad draw.
    EXPECT_EQ(screen.pixelARGB(1, top), 0xFF2D2D2Du);
    EXPECT_EQ(screen.pixelARGB(1, 666), 0xFF141414u);
    // The home-row band (the key pad's middle third) is lighter than the
    // rows around it.
    const UIColor above = screen.pixel(188, top + 52);
    const UIColor band = screen.pixel(188, top + 56);
    EXPECT_GT(band.red(), above.red() + 0.1);

    // A label's ink lies inside its key: white pixels in the face of "m",
    // none in the gap beside it on the row.
    const KeyboardHost::Key m = [&] {
        for (const auto& key : host->keys())
            if (key.label == "m") return key;
        return KeyboardHost::Key{};
    }();
    ASSERT_EQ(m.label, "m");
    int ink = 0;
    for (int y = static_cast<int>(m.frame.minY()); y < static_cast<int>(m.frame.maxY()); ++y)
        for (int x = static_cast<int>(m.frame.minX()); x < static_cast<int>(m.frame.maxX()); ++x)
            if (screen.pixel(x, top + y).red() > 0.9) ++ink;
    EXPECT_GT(ink, 30);
    for (int x = static_cast<int>(m.frame.maxX()) + 1; x < 374; ++x)
        EXPECT_LT(screen.pixel(x, top + static_cast<int>(m.frame.midY())).red(), 0.5) << x;
    // The notes field above, in its own colour.
    EXPECT_EQ(screen.pixelARGB(300, 300), 0xFFF7F7F2u);
}

} // namespace
} // namespace vantle::test
