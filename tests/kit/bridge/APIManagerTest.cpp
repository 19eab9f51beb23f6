/*
 * Drives VantleAPIManager on its own, without the engine manager or a host field, using tiny packs
 * written into the test's home folder. A recording delegate turns each report from the manager
 * into a string, so a test can compare the whole sequence or look for one line by its prefix. Each
 * fixture test builds its own manager over the fixture's client and begins with a load, successful
 * or not, because what input does afterwards depends on that load. The string conversion test
 * needs neither packs nor a manager.
 */
#include "BridgeTestSupport.h"

#include <NotificationCenter.h>
#include <VantleAPI.h>
#include <VantleAPIManager.h>
#include <VantleListenerImplC.h>
#include <VantleStringConversions.h>

#include <fstream>

namespace vantle::test {
namespace {

// Records what the engine tells the keyboard side.
class RecordingClient : public VantleAPIManagerDelegate {
public:
    std::vector<std::string> calls;
    // Nothing in these tests sets it, so the manager is told of an empty field with the cursor at
    // 0.
    std::string field; // what getKeyboardState reports

    void setSelection(TextRange range) override {
        calls.push_back("setSelection " + std::to_string(range.location) + "," +
                        std::to_string(range.length));
    }
    VNExternalEditorState getKeyboardState() override {
        VNExternalEditorState state;
        state.text = VNUnicodeString(field);
        // The cursor sits at the end of the text. The length is taken from the converted string,
        // not from the UTF-8 bytes of field, which differ as soon as the text is not plain ASCII.
        state.selectionStart = state.selectionEnd = static_cast<int>(state.text.length());
        return state;
    }
    bool replaceComposingText(const VNUnicodeString& text) override {
        // The text is recorded but not written into field, so getKeyboardState goes on reporting
        // the old contents.
        calls.push_back("replaceComposingText " + text.utf8String());
        return true;
    }
    void storeComposingRangeStart(int start, int end) override {
        calls.push_back("storeComposingRange " + std::to_string(start) + "," + std::to_string(end));
    }
    void messageReceivedFromAPI(VNMessageType type, const std::string&) override {
        calls.push_back("message " + std::to_string(static_cast<int>(type)));
    }
    void dictionaryModifiedFromAPIWithEvent(VNDictionaryChangeEvent event,
                                            const std::string& word) override {
        calls.push_back("dictionary " + std::to_string(static_cast<int>(event)) + " " + word);
    }
    void suggestionsFromAPI(const std::vector<std::string>& words, int index,
                            VNSuggestionsType) override {
        calls.push_back("suggestions " + std::to_string(words.size()) + " " +
                        std::to_string(index));
    }
    void selectedSuggestionsChangedFromAPI(int index) override {
        calls.push_back("selected " + std::to_string(index));
    }
    void sendSpeakFromAPI(const std::string& text) override { calls.push_back("speak " + text); }
    void respondToAPIError(int code) override { calls.push_back("error " + std::to_string(code)); }

    // Passing position 0 to rfind limits the match to the start of a line. "suggestions " thus
    // finds "suggestions 3 0" whatever the count and index are.
    bool saw(const std::string& prefix) const {
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

class APIManagerTest : public BridgeTest {
protected:
    // The base class goes first, because it sets the home folder and the process-wide services.
    // The two packs hold the same words and differ in their language tag, so a test tells them
    // apart by loadedLanguage and not by content.
    void SetUp() override {
        BridgeTest::SetUp();
        english = home.path() / "english.jet";
        german = home.path() / "german.jet";
        pack::writeTinyPack(tinyPack("en-US"), english);
        pack::writeTinyPack(tinyPack("de-DE"), german);
    }
    std::filesystem::path english, german;
    RecordingClient client;
};

TEST_F(APIManagerTest, TheSameLanguageKeepsTheEngineAndAnotherBuildsANewOne) {
    VantleAPIManager manager(&client);
    ASSERT_TRUE(manager.loadAPIForLanguage("en-US", english));
    EXPECT_TRUE(manager.isResourceLoaded());
    EXPECT_EQ(manager.loadedLanguage(), "en-US");
    // A mode set on the engine shows whether the engine is still the same one.
    manager.setCapitalizationMode(VNCapitalizationMode_WORDS);

    // A language that is already loaded answers true from its tag alone. The German file is passed
    // on purpose: had it been loaded, the mode set above would be lost.
    EXPECT_TRUE(manager.loadAPIForLanguage("en-US", german)) << "the file is not even looked at";
    EXPECT_EQ(manager.getCapitalizationMode(), VNCapitalizationMode_WORDS);

    ASSERT_TRUE(manager.loadAPIForLanguage("de-DE", german));
    EXPECT_EQ(manager.loadedLanguage(), "de-DE");
    // The mode belongs to the engine and not to the manager, so it does not carry over to the
    // engine built for the new language.
    EXPECT_NE(manager.getCapitalizationMode(), VNCapitalizationMode_WORDS);
}

TEST_F(APIManagerTest, ACorruptPackAnswersNoWithTheErrorAndLeavesInputHarmless) {
    VantleAPIManager manager(&client);
    const std::filesystem::path corrupt = home.path() / "corrupt.jet";
    std::ofstream(corrupt) << "VNsa\x00\x03 and then nothing a pack needs";
    Error error;
    // The error object is filled in on failure, while the call below leaves it out and must still
    // come back with false.
    EXPECT_FALSE(manager.loadAPIForLanguage("fr-FR", corrupt, &error));
    EXPECT_EQ(error.domain, "com.morravine.vantle");
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(error.description, "VantleEngineResourceLoadError");
    EXPECT_FALSE(error.failureReason.empty());
    EXPECT_FALSE(manager.isResourceLoaded());
    EXPECT_FALSE(manager.loadAPIForLanguage("fr-FR", home.path() / "missing.jet"))
        << "no error object asked for";

    manager.sendTapPoint({100, 100});
    manager.space(1.0f);
    manager.backspace(1.0f);
    manager.shiftWasTapped();
    manager.longPress(VNLongPressType_NONE);
    manager.startTypingSession(false);
    // Without an engine there is nothing to take the directory, and the answer is false.
    EXPECT_FALSE(manager.setWritableDirectoryForEngine(home.path()));
    // The whole list is compared. Two failed loads, six input calls and the directory request
    // together produce one error report, and any further callback would fail the test.
    EXPECT_EQ(client.calls, std::vector<std::string>{"error 0"});

    // The same language loads again once its pack is sound.
    EXPECT_TRUE(manager.loadAPIForLanguage("fr-FR", english));
}

TEST_F(APIManagerTest, SessionRestartsDuringABatchEditHappenOnceAtItsEnd) {
    VantleAPIManager manager(&client);
    ASSERT_TRUE(manager.loadAPIForLanguage("en-US", english));
    manager._onBeginBatchEdit();
    // One direct request and one unforced selection change both arrive while the batch is open.
    // They are held back as a pending restart, which the end of the batch clears.
    manager.startTypingSession(false);
    manager.selectionDidChange(false, {1, 0});
    EXPECT_TRUE(manager.pendingSessionRestart());
    manager._onEndBatchEdit();
    EXPECT_FALSE(manager.performingBatchEdit());
    EXPECT_FALSE(manager.pendingSessionRestart());

    // Forced, a selection change reaches the engine at once.
    manager._onBeginBatchEdit();
    manager.selectionDidChange(true, {0, 0});
    EXPECT_FALSE(manager.pendingSessionRestart());
    manager._onEndBatchEdit();
}

TEST_F(APIManagerTest, TapsAndSwipesComeBackAsComposingTextAndSuggestions) {
    VantleAPIManager manager(&client);
    ASSERT_TRUE(manager.loadAPIForLanguage("en-US", english));
    // getKeymapForKeyboard takes no size, so the size has to be set before the key centres are
    // read. The taps below reuse those same points.
    manager.setPlatformKeyboardSize({320, 216});
    manager.startTypingSession(false);
    const std::map<VNUnicodeString, CGPoint> keys =
        manager.getKeymapForKeyboard(kVNKeyboardIDQWERTY, false);
    for (const char* letter : {"c", "a", "t"}) {
        auto key = keys.find(VNUnicodeString(letter));
        ASSERT_NE(key, keys.end()) << letter;
        manager.sendTapPoint(key->second);
    }
    // The prefix stops at "Ca", so the second tap is enough to meet it and the test does not
    // depend on how the third is corrected. The keys are lower case; the capital comes from typing
    // at the start of an empty field.
    EXPECT_TRUE(client.saw("replaceComposingText Ca")) << testing::PrintToString(client.calls);
    manager.space(1.0f);
    EXPECT_TRUE(client.saw("suggestions "));
    EXPECT_FALSE(manager.performingBatchEdit());
    // The lookup is the reverse of the key map: the centre of a key must lead back to its own
    // letter.
    EXPECT_EQ(manager.getNearestCharForPoint(keys.at(VNUnicodeString("q")), kVNKeyboardIDQWERTY),
              VNUnicodeString("q"));
}

TEST_F(APIManagerTest, CaseChangesArePostedForTheKeyboard) {
    VantleAPIManager manager(&client);
    ASSERT_TRUE(manager.loadAPIForLanguage("en-US", english));
    std::vector<Value> posted;
    // The notification centre is shared by the process and the handler holds a reference to the
    // local vector, so the observer is removed before the test ends.
    NotificationCenter::defaultCenter().addObserver(
        this, VANTLE_CASE_CHANGE_NOTIFICATION,
        [&](const Notification& n) { posted.push_back(n.userInfo); });
    manager.setCapitalizationMode(VNCapitalizationMode_ALL_CHARACTERS);
    sendCaseChangeToClient(&manager, true);
    NotificationCenter::defaultCenter().removeObserver(this);
    ASSERT_FALSE(posted.empty());
    // The last post is the one compared, so an earlier one caused by the mode change would not
    // matter.
    EXPECT_EQ(posted.back(), Value(Dictionary{{"isCapsLock", true}, {"isUppercase", true}}));
}

TEST(StringConversionsTest, MissingTextIsEmptyAndVectorsKeepTheirOrder) {
    EXPECT_TRUE(NSStringToString(std::optional<std::string>()).empty());
    // These six bytes are four characters, two of them two bytes long. The round trip must return
    // the same bytes.
    EXPECT_EQ(StringToNSString(NSStringToString(std::string_view("gr\xC3\xBC\xC3\x9F"))),
              "gr\xC3\xBC\xC3\x9F");
    // The words are given out of alphabetical order, so a conversion that sorted them would show.
    EXPECT_EQ(arrayWithVectorOfVNString({VNUnicodeString("b"), VNUnicodeString("a")}),
              (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(arrayWithVectorOfVNString({}).empty());
}

} // namespace
} // namespace vantle::test
