#pragma once
// The keyboard's owner of the engine: one facade and the listener it calls
// back through, rebuilt for every language. It turns the keyboard's calls
// into engine calls, keeps the loaded and batch-edit state, catches engine
// failures where they are expected, and hands every engine callback to its
// client (the engine manager).

#include "VantleAPIManagerDelegate.h"
#include "VantleEngineErrors.h"

#include <Error.h>
#include <TextInput.h>
#include <VNDictionaryManager.h>
#include <VNFacadeEnumerations.h>
#include <VNGeometry.h>
#include <VNKeyboard.h>
#include <VNKeyboardID.h>
#include <VNUnicodeString.h>
#include <Value.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

class VantleAPI;
class VantleListenerImplC;

inline constexpr const char* VANTLE_CASE_CHANGE_NOTIFICATION = "letterCaseDidChange";

class VantleAPIManager : public vantle::VNDictionaryEngine {
public:
    // The client is not owned and must outlive the manager (its owner).
    explicit VantleAPIManager(VantleAPIManagerDelegate* client);
    ~VantleAPIManager() override;
    VantleAPIManager(const VantleAPIManager&) = delete;
    VantleAPIManager& operator=(const VantleAPIManager&) = delete;

    // The engine settings the keyboard fixes after every load; tools that
    // type through the bare facade apply the same ones.
    static void applyFixedEngineSettings(VantleAPI& api);

    VantleAPIManagerDelegate* client() const { return fsClient_; }
    void setClient(VantleAPIManagerDelegate* client) { fsClient_ = client; }

    // --- Language loading -------------------------------------------------
    // Loading the language already loaded keeps the engine; anything else
    // builds a new one. On failure the error (domain "com.morravine.vantle",
    // code 1) carries the engine's description as its failure reason.
    bool loadAPIForLanguage(const std::string& language, const std::filesystem::path& resourceFile,
                            vantle::Error* error = nullptr);
    bool setWritableDirectoryForEngine(const std::filesystem::path& directory);
    bool isResourceLoaded() const { return resourceLoaded_; }
    bool hasResourceLoaded() const { return resourceLoaded_; }
    const std::string& loadedLanguage() const { return loadedLanguage_; }
    bool hasWritableDirForEngine() const { return hasWritableDirForEngine_; }
    bool performingBatchEdit() const { return performingBatchEdit_; }
    bool pendingSessionRestart() const { return pendingSessionRestart_; }

    // --- Settings and modes -------------------------------------------------
    void setVantleUserAutoCorrection(bool on);
    void setVantleUserAutoCapitalization(bool on);
    void setVantleVoiceFeedback(bool on);
    // The screen reader's state as the keyboard interface learned it.
    void voiceOverStatusChanged(bool running);
    void setActiveKeyboard(VNKeyboardID keyboardID);
    void setPlatformKeyboardSize(CGSize size);
    void setCapitalizationMode(VNCapitalizationMode mode);
    void setFieldAction(VNFieldAction action);
    void setTextFieldType(VNTextFieldType type);
    void setCorrectionMode(VNCorrectionMode mode);
    void setDeleteMode(VNDeleteMode mode);
    void setPunctuationSpaceMode(VNPunctuationSpaceMode mode);
    void setSpaceBreaksEnabled(bool enabled);
    void setBlindMode(bool blind);

    // --- Input (nothing happens while no pack is loaded) ---------------------
    void shiftWasDoubleTapped();
    void shiftWasTapped();
    void longPress(VNLongPressType type);
    void sendTapPoint(CGPoint point);
    void sendTapPoint(CGPoint point, const std::string& text);
    void sendTapEmoji(const std::string& text);
    void space(float velocity);
    void backspace(float velocity);
    void enter(float velocity);
    void enter();
    void previousSuggestion();
    void nextSuggestion();
    void selectionDidChange(bool force, vantle::TextRange range);

    // --- Dictionary -------------------------------------------------------
    bool doesWordExists(const std::string& word);
    // The keys are the words; the values are ignored.
    void addWordsToDictionary(const vantle::Dictionary& words) override;
    void removeWordsFromDictionary(const vantle::Dictionary& words) override;

    // --- Sessions ---------------------------------------------------------
    void startTypingSession(bool flag);
    void endTypingSession();
    bool lockJetContents();
    bool unlockJetContents();
    void handleMemoryWarning();

    // --- Queries ----------------------------------------------------------
    std::string getVersion();
    VantleAPI* getApi() { return api_.get(); }
    VNUnicodeString getNearestCharForPoint(CGPoint point, VNKeyboardID keyboardID);
    VNKeyboard::KeyMap getPointToCharVectorMapForKeyboard(VNKeyboardID keyboardID);
    std::map<VNUnicodeString, CGPoint> getKeymapForKeyboard(VNKeyboardID keyboardID,
                                                            bool withAccents);
    VNCapitalizationMode getCapitalizationMode();
    VNKeyboardID getActiveKeyboardID();
    bool isShifted();
    VNFieldAction getFieldAction();
    bool getRightToLeft();

    // --- For the listener's callback functions ---------------------------
    void _sendToClientReplaceComposingText(const VNUnicodeString& text);
    void _onBeginBatchEdit();
    void _onEndBatchEdit();

private:
    void _initEngine();
    void _deallocEngine();
    void _reloadResources(const std::filesystem::path& path);
    void _loadAPIResourceFile(const std::filesystem::path& path);
    void _startTypingSession(bool flag);
    void _cursorSelectionFrom(int from, int to);
    void tellClient(int errorCode);

    std::unique_ptr<VantleListenerImplC> apiListener_;
    std::unique_ptr<VantleAPI> api_; // declared after the listener it holds on to
    bool resourceLoaded_ = false;
    bool performingBatchEdit_ = false;
    bool pendingSessionRestart_ = false;
    std::string loadedLanguage_;
    bool hasWritableDirForEngine_ = false;
    VantleAPIManagerDelegate* fsClient_ = nullptr;
};
