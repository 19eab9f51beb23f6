// The keyboard as a whole below its views: imprecise taps and swipes go
// through the engine manager into a simulated host field, with the bundled
// US English pack.

#include "BridgeTestSupport.h"

#include <cmath>

namespace vantle::test {
namespace {

class EndToEndTest : public KeyboardTest {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        const std::filesystem::path pack = bundle / "resourceArchive-en-US.jet";
        std::filesystem::remove(pack);
        std::filesystem::create_symlink(
            std::filesystem::path(VANTLE_BUILD_RESOURCES) / pack.filename(), pack);
    }

    // The keyboard comes up in the field, as the input view controller
    // brings it up.
    void bringUp() {
        start();
        ASSERT_TRUE(manager->isResourceLoaded());
        inputViewController->addUserWordsToEngine();
        manager->configureKeyboardTextInputTrait(document->traits());
        keys = manager->getPointToCharVectorMapForKeyboardSize({320, 216}, kVNKeyboardIDQWERTY);
        centres = manager->apiManager().getKeymapForKeyboard(kVNKeyboardIDQWERTY, false);
        ASSERT_TRUE(centres.count(VNUnicodeString("q")) && centres.count(VNUnicodeString("w")));
        keyWidth = centres[VNUnicodeString("w")].x - centres[VNUnicodeString("q")].x;
        manager->startTypingSession();
        settle();
    }

    // Each letter lands well off its key's centre, the way a thumb does.
    void typeImprecisely(const std::string& word) {
        static const double offsets[][2] = {
            {0.3, -0.25}, {-0.3, 0.2}, {0.25, 0.3}, {-0.2, -0.3}, {0.35, 0.1}};
        for (std::size_t i = 0; i < word.size(); ++i) {
            const CGPoint centre = centres.at(VNUnicodeString(word.substr(i, 1)));
            const double* offset = offsets[i % std::size(offsets)];
            manager->handlePoint(
                {centre.x + offset[0] * keyWidth, centre.y + offset[1] * keyWidth});
            settle();
        }
    }
    void swipeRight() {
        manager->handleSpace(1.2f);
        settle();
    }

    VNKeyboard::KeyMap keys;
    std::map<VNUnicodeString, CGPoint> centres;
    double keyWidth = 0;
};

TEST_F(EndToEndTest, ImpreciseTapsAndSwipesTypeHelloWorld) {
    bringUp();
    typeImprecisely("hello");
    swipeRight();
    typeImprecisely("world");
    swipeRight();
    EXPECT_EQ(document->text(), "Hello world ");
    EXPECT_EQ(document->selection(), (TextRange{12, 0}));
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"flick", "flick"}));
}

TEST_F(EndToEndTest, DeletionSuggestionsAndOutsideEditsFollowTheField) {
    bringUp();
    typeImprecisely("hello");
    swipeRight();
    ASSERT_EQ(document->text(), "Hello ");

    // A swipe left takes the word back.
    manager->handleBackspace(1.0f);
    settle();
    EXPECT_LT(document->text().size(), std::string("Hello ").size());

    // The app replaces the field's text; typing goes on after it.
    document->setText("Dear ");
    settle();
    typeImprecisely("world");
    swipeRight();
    EXPECT_EQ(document->text(), "Dear world ");

    // Moving through the suggestions rewrites the last word in place.
    const std::vector<std::string> offered = control.offered;
    manager->handleNextSuggestion();
    settle();
    if (offered.size() > 1) {
        EXPECT_NE(document->text(), "Dear world ") << testing::PrintToString(offered);
    }
    EXPECT_EQ(document->text().rfind("Dear ", 0), 0u) << document->text();
}

} // namespace
} // namespace vantle::test
