#pragma once
// The one object through which the keyboard interface uses the engine. It
// owns the API manager and the usage counters, pushes the user's settings
// and the host field's traits into the engine, turns the keyboard's events
// into engine calls, writes the engine's text into the host field through
// its text document proxy, and decides when a new typing session starts.

#include "VantleAPIManager.h"
#include "VantleAPIManagerDelegate.h"
#include "VantleEngineManagerControlDelegate.h"
#include "VantleKeyboardExtensionInputVCDelegate.h"

#include <Error.h>
#include <NotificationCenter.h>
#include <RunLoop.h>
#include <TextInput.h>
#include <TextInputTraits.h>
#include <VantleEventManager.h>
#include <VantleSettingsManager.h>

#include <memory>
#include <optional>
#include <string>

class VantleEngineManager final : public VantleAPIManagerDelegate {
public:
    // The process's instance, created (and its language loaded) on the
    // first call. Every later call tears the previous control delegate down
    // first. Neither delegate is owned; clear them before they go away.
    static VantleEngineManager& sharedVantleEngineManagerWithControlDelegate(
        VantleEngineManagerControlDelegate* controlDelegate,
        VantleKeyboardExtensionInputVCDelegate* dataDelegate);

    ~VantleEngineManager() override;
    VantleEngineManager(const VantleEngineManager&) = delete;
    VantleEngineManager& operator=(const VantleEngineManager&) = delete;

    VantleAPIManager& apiManager() { return *apiManager_; }
    vantle::VantleEventManager& eventManager() { return eventManager_; }
    vantle::VantleSettingsManager& mySettingsManager() const;

    VantleEngineManagerControlDelegate* controlDelegate() const { return controlDelegate_; }
    void setControlDelegate(VantleEngineManagerControlDelegate* delegate) {
        controlDelegate_ = delegate;
    }
    VantleKeyboardExtensionInputVCDelegate* dataDelegate() const { return dataDelegate_; }
    void setDataDelegate(VantleKeyboardExtensionInputVCDelegate* delegate) {
        dataDelegate_ = delegate;
    }
    vantle::TextInput* textInput() const { return textInput_; }
    void setTextInput(vantle::TextInput* textInput) { textInput_ = textInput; }
    bool inExtensionMode() const { return inExtensionMode_; }
    void setInExtensionMode(bool on) { inExtensionMode_ = on; }

    const std::string& currentLanguage() const { return currentLanguage_; }
    const std::string& lastDocumentContext() const { return lastDocumentContext_; }
    vantle::TextRange composingRegion() const { return composingRegion_; }
    vantle::TextRange lastCursonPosition() const { return lastCursonPosition_; }
    bool pendingForceCursorMove() const { return pendingForceCursorMove_; }
    int cursorMoveDelta() const { return cursorMoveDelta_; }
    bool isShowingSuggestion() const { return isShowingSuggestion_; }
    void setIsShowingSuggestion(bool showing) { isShowingSuggestion_ = showing; }
    int suggestionSelectedIndex() const { return suggestionSelectedIndex_; }
    bool isLastActionSwipeRight() const { return isLastActionSwipeRight_; }
    bool isAlreadySpoken() const { return isAlreadySpoken_; }
    void setIsAlreadySpoken(bool spoken) { isAlreadySpoken_ = spoken; }

    // --- Set-up -----------------------------------------------------------
    // Finds the language's pack (falling back to the bundled "en-US" when
    // there is none) and loads it. True only when an engine is loaded; else
    // false with the error that kept it from loading.
    bool loadLanguage(const std::string& language, vantle::Error* error = nullptr);
    void setInitialStatesAndSettings();
    void _setInitialEngineSettings();
    void setVantleFastDelete(bool on);
    void setVantleVoiceFeedback(bool on);

    // --- Keyboard entry points ----------------------------------------------
    void handlePoint(CGPoint point);
    // A tap whose character is already chosen (an accent from the pop-up).
    void handlePoint(CGPoint point, const std::string& text);
    void handleEmoji(const std::string& text);
    void handleSpace(float velocity);
    void handleBackspace(float velocity);
    void handleNewline();
    void handlePreviousSuggestion();
    void handleNextSuggestion();
    void setActiveKeyboardID(VNKeyboardID keyboardID);
    void releaseCapsLock();
    void startTypingSession();
    bool isResourceLoaded() const { return apiManager_->isResourceLoaded(); }
    void configureKeyboardTextInputTrait(const vantle::TextInputTraits& traits);
    VNKeyboard::KeyMap getPointToCharVectorMapForKeyboardSize(CGSize size, VNKeyboardID keyboardID);
    void deleteBackwards();

    // --- Host change notices ----------------------------------------------
    void textWillChange(vantle::TextInput* textInput);
    // Whether a new typing session was started.
    bool textDidChange(vantle::TextInput* textInput);
    void selectionWillChange(vantle::TextInput* textInput);
    void selectionDidChange(vantle::TextInput* textInput);
    void forceMoveCursor();

    // --- The API manager's client ---------------------------------------------
    void setSelection(vantle::TextRange range) override;
    VNExternalEditorState getKeyboardState() override;
    bool replaceComposingText(const VNUnicodeString& text) override;
    void storeComposingRangeStart(int start, int end) override;
    void messageReceivedFromAPI(VNMessageType type, const std::string& message) override;
    void dictionaryModifiedFromAPIWithEvent(VNDictionaryChangeEvent event,
                                            const std::string& word) override;
    void suggestionsFromAPI(const std::vector<std::string>& suggestions, int selectedIndex,
                            VNSuggestionsType suggestionType) override;
    void selectedSuggestionsChangedFromAPI(int index) override;
    void sendSpeakFromAPI(const std::string& text) override;
    void respondToAPIError(int code) override;

    // --- Text access --------------------------------------------------------
    std::string getText();
    std::string getTextDocumentProxyText();
    vantle::TextRange getSelection();
    vantle::TextRange getSelectionTextDocumentProxy();
    vantle::TextRange _getCursorPosition();
    // Writes text over a region of the host field (UTF-16 offsets) with
    // delete-backward and insert.
    void replaceTextInRange(vantle::TextRange region, const std::string& text);
    std::string removeOverlap(const std::string& text, int delta);
    bool isInMiddleOfFirstWord();

    // --- Mappings and text helpers ------------------------------------------
    static VNCapitalizationMode capitalizationModeForType(vantle::AutocapitalizationType type);
    static VNFieldAction fieldActionForReturnKeyType(vantle::ReturnKeyType type);
    static bool textFieldTypeForSecureText(bool secure) { return secure; }
    // Length of the common prefix, in whole composed character sequences.
    static int countUntilDifferent(const VNUnicodeString& a, const VNUnicodeString& b);
    static int numberOfGraphemes(const VNUnicodeString& text);

private:
    VantleEngineManager();

    vantle::TextDocumentProxy* proxy() const;
    void _settingsChanged(const vantle::Notification& notification);
    void _appleSettings(const vantle::Dictionary& changed);
    void applyTextInputTraits(const vantle::TextInputTraits& traits);
    bool inSecureField() const;
    bool _potentialNewFieldDetected();
    bool _cursorMovementBeyondKnownContex();
    bool _cursorMovementWithinKnownContext();
    vantle::TextRange rangeFromTextRange(const std::optional<vantle::TextRange>& range) const;
    vantle::TextRange textRangeFromRange(vantle::TextRange range) const;
    void regionOutOfReach();

    std::unique_ptr<VantleAPIManager> apiManager_;
    vantle::VantleEventManager eventManager_;
    VantleEngineManagerControlDelegate* controlDelegate_ = nullptr;
    VantleKeyboardExtensionInputVCDelegate* dataDelegate_ = nullptr;
    vantle::TextInput* textInput_ = nullptr;
    bool inExtensionMode_ = false;
    std::string currentLanguage_;
    std::string lastDocumentContext_;
    std::optional<std::string> textAfterCursorOnWillChange_;
    vantle::TextRange composingRegion_;
    vantle::TextRange lastCursonPosition_;
    bool pendingForceCursorMove_ = false;
    int cursorMoveDelta_ = 0;
    vantle::RunLoop::TaskHandle forceMove_;
    bool isShowingSuggestion_ = false;
    int suggestionSelectedIndex_ = 0;
    bool isLastActionSwipeRight_ = false;
    bool isAlreadySpoken_ = false;
    // The field the keyboard was last configured for.
    std::optional<vantle::TextInputTraits> fieldTraits_;
};
