#pragma once
// Turns every input event of the keyboard into edits of a text-block model of
// the host field, and reports those edits to the host through the listener.
// Every edit runs inside one batch edit; host selection changes that arrive
// during a batch are applied once, after it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "TokenCommunicator.h"
#include "TokenGrammar.h"
#include "VNAutoLearn.h"
#include "VNExternalEditorState.h"
#include "VNGeometry.h"
#include "VNTCUpdater.h"
#include "VNTypingControllerIfc.h"
#include "VNUnicodeString.h"

class VantleListenerInterface;
class VNConsistencyChecker;
class VNDataCollector;
class VNTextBlock;
class VNTextBlockCursor;
class SystemsIntegrator;
struct VNLanguageData;

class VNTypingController : public VNTypingControllerIfc {
public:
    using GrammarMap = std::map<VNUnicodeString, TextProc::TokenGrammar>;

    VNTypingController(VantleListenerInterface& listener, SystemsIntegrator* systemsIntegrator,
                       VNLanguageData& languageData,
                       std::shared_ptr<VNDataCollector> dataCollector);
    ~VNTypingController() override;
    VNTypingController(const VNTypingController&) = delete;
    VNTypingController& operator=(const VNTypingController&) = delete;

    // Debug dumps of the blocks hold typed text, which is private: they are
    // written only while this process-wide switch is on (off by default).
    static void setDebugOutput(bool on);
    static bool debugOutput();

    // --- Core -------------------------------------------------------------
    void GCtextBlocks();
    // Runs the edit between onBeginBatchEdit and onEndBatchEdit. An exception
    // of the edit ends the batch, is logged and propagates unchanged.
    void batchEditWithBlock(const char* name, const std::function<void()>& edit);
    void onEndBatchEdit();
    void populateSpecialVectors();
    void initializeGrammarRules(const Json::Value& settings) override;

    // The grammar of a symbol under a punctuation-space mode; null when none.
    const TextProc::TokenGrammar* getGrammar(VNPunctuationSpaceMode mode,
                                             const VNUnicodeString& symbol) const;
    const std::map<VNPunctuationSpaceMode, GrammarMap>& getGrammarsByMode() const {
        return grammarsByMode;
    }
    const std::shared_ptr<TextProc::TokenCommunicator>& getCommunicator() const {
        return communicator;
    }
    VNTCUpdater& getUpdater() { return updater; }

    // --- Modes (VNTypingControllerIfc) --------------------------------------
    void setCorrectionMode(VNCorrectionMode mode) override;
    VNCorrectionMode getCorrectionMode() override { return correctionMode; }
    VNCorrectionMode getCorrectionMode() const override { return correctionMode; }
    void setDeleteMode(VNDeleteMode mode) override { deleteMode = mode; }
    VNDeleteMode getDeleteMode() const { return deleteMode; }
    void setVoiceFeedback(bool on) override { voiceFeedback = on; }
    void setUpdateNoiseEstimation(bool on) override { updateNoiseEstimation = on; }
    void setInvertedVerticalSwipe(bool inverted) override { verticalSwipeInverted = inverted; }
    bool isVerticalSwipeInverted() override { return verticalSwipeInverted; }
    void setFieldAction(VNFieldAction action) override;
    VNFieldAction getCurrentFieldAction() override { return fieldAction; }
    void setPunctuationSpaceMode(VNPunctuationSpaceMode mode) override;
    VNPunctuationSpaceMode getPunctuationSpaceMode() const { return punctuationSpaceMode; }
    void setTextFieldType(VNTextFieldType type) override;
    VNTextFieldType getTextFieldType() const override { return textFieldType; }
    void setMaxNumberOfSuggestions(int n) override;
    int getMaxNumberOfSuggestions() const { return maxNumberOfSuggestions; }
    void enableGoatMode() override { goatMode = true; }
    void longPress(VNLongPressType type, float x, float y) override;
    VNLongPressType getLastLongPressType() const { return lastLongPressType; }
    void postLoadSetup() override { postLoadSetupDone = true; }
    bool isPostLoadSetupDone() const { return postLoadSetupDone; }
    bool setActiveKeyboard(VNKeyboardID id, bool b) override;
    VNKeyboardID getActiveKeyboardID() override;
    void setCapitalizationMode(VNCapitalizationMode mode) override;
    VNCapitalizationMode getCapitalizationMode() override { return capitalizationMode; }

    // --- Queries ------------------------------------------------------------
    VNUnicodeString getTextFromTextBlocks() const override;
    std::string getTextBlockInfos() const;
    std::vector<VNTextBlock*> getTextBlocks() const override { return textBlocks; }
    VNTextBlockCursor* getTextBlockCursor() override { return textBlockCursor.get(); }
    int getUserCursorPos() const override { return userCursorPos; }
    VNUnicodeString getVersionNumber() override;
    int getSpaceBarState() const;
    void testTBIntegrity() const override;
    std::string displayString(bool withPoints, bool withBlockLines) const override;
    void printfTextBlocks(bool withPoints) const override;
    void printTextBlocks(bool withPoints) const override;
    long long getComposingRegionStart() const { return composingRegionStart; }
    long long getComposingRegionEnd() const { return composingRegionEnd; }
    bool isTypingSessionActive() const { return typingSessionActive; }
    bool isInBatchEdit() const { return inBatchEdit; }
    int getIgnoreNextCursorUpdateCount() const { return ignoreNextCursorUpdateCount; }
    VNTextBlock* getLastSuggestionsTextBlock() const { return lastSuggestionsTextBlock; }
    VNTextBlock* getLastDeletedTextBlock() const { return lastDeletedTextBlock; }
    void setLastDeletedTextBlock(VNTextBlock* block) { lastDeletedTextBlock = block; }
    const std::vector<VNUnicodeString>& getUrlPrefixes() const { return urlPrefixes; }
    const std::vector<VNUnicodeString>& getEmoticons() const { return emoticons; }
    const std::map<VNUnicodeString, VNUnicodeString>& getWordToEmoji() const { return wordToEmoji; }
    VNLanguageData& getLanguageData() { return languageData; }
    VantleListenerInterface& getListener() { return listener; }
    SystemsIntegrator* getSystemsIntegrator() { return systemsIntegrator; }
    const std::shared_ptr<VNDataCollector>& getDataCollector() const { return dataCollector; }
    VNConsistencyChecker& getConsistencyChecker() { return *consistencyChecker; }

    // --- Test switches ------------------------------------------------------
    void testOnlyDoFakeCorrections(bool on) override { doFakeCorrections = on; }
    void testOnlySetOldSchoolSplittage(bool on) override { oldSchoolSplittage = on; }
    bool testOnlyJustDeletedTB() override { return justDeletedTB; }
    void testOnlyResetJustDeletedTB() override { justDeletedTB = false; }
    bool testOnlyJustSplitWithSpace() override { return justSplitWithSpace; }
    void testOnlyResetJustSplitWithSpace() override { justSplitWithSpace = false; }

    // --- Sessions -----------------------------------------------------------
    void startTypingSessionWithExtra(bool trackCursorUpdates, VNFieldAction action,
                                     VNKeyboardSize size, VNKeyboardLayout layout,
                                     VNKeyboardAlpha alpha) override;
    // What the facade's startTypingSession(bool) does.
    void startTypingSession(bool trackCursorUpdates);
    void endTypingSession() override;
    void reset();

    // --- Block ownership ----------------------------------------------------
    // A block kept across code that may free blocks. The end of a batch
    // applies the selection change the host reported during it, which can
    // merge the block with a neighbour or rebuild every block from the host
    // text; so can a cursor move or a re-parse inside an edit. A held block
    // reads null once it has left the model, and code after such a step
    // goes through it rather than through the pointer it started with.
    class HeldBlock {
    public:
        HeldBlock(VNTypingController& controller, VNTextBlock* block);
        ~HeldBlock();
        HeldBlock(const HeldBlock&) = delete;
        HeldBlock& operator=(const HeldBlock&) = delete;
        VNTextBlock* get() const { return block; }

    private:
        friend class VNTypingController;
        VNTypingController& controller;
        VNTextBlock* block;
    };
    // Frees a block of the model. Every reference the controller keeps to it
    // (cursor, last-suggestions block, last-deleted block, split memos) is
    // dropped here first, so nothing is left pointing at freed memory.
    void destroyTextBlock(VNTextBlock* block);
    // Replaces the cursor by a new one on a block of the vector.
    void resetTextBlockCursor(VNTextBlock* block, int indexInVector, int indexInBlock);
    int indexOfTextBlock(const VNTextBlock* block) const;

    // --- Host text and cursor -----------------------------------------------
    void cursorSelectionChanged(int start, int end) override;
    // Rebuilds the blocks from host text, unless (without force) the text is
    // what the blocks already hold, in which case only the cursor moves. A
    // negative position reads text and selection from the host.
    void parseExistingText(const VNUnicodeString& text, int position, bool force);
    bool selectedTextAndConsistencyCheck(bool checkOnly, bool deleteInHost);
    void updateTextBlockCursorBasedOnCursorPosition(int position);
    int deleteAnySelectedText(VNExternalEditorState& state, bool sendToHost);
    void underlineCurrentTextBlock(bool flag);
    bool hasPendingHostSelection() const { return hasSelectedText; }
    bool isCursorMovedByUser() const { return cursorMovedByUser; }
    void setCursorMovedByUser(bool moved) { cursorMovedByUser = moved; }
    bool isTextChangedOutside() const { return textChangedOutside; }
    void setTextChangedOutside(bool changed) { textChangedOutside = changed; }

    // --- Composing text, region and cursor ----------------------------------
    void setComposingText(const VNUnicodeString& text);
    // Stores the region and sends it to the host.
    void setComposingRegion(long long start, long long end);
    void setComposingRegionForTextBlock(VNTextBlock* block, int position, bool includeSpace);
    // The block's range in the host text; throws when it is not in the vector.
    std::pair<int, int> regionForTB(const VNTextBlock* block, bool withSpace) const;
    void moveCursorToPosition(int position);
    void setUserCursor(int position, const std::string& reason);
    void accountForLenghthDiffWhenCorrectingWords(int diff) { userCursorPos += diff; }
    void expectCursorUpdates(const std::string& reason, int n);
    void resetIgnoreNextCursorUpdateCount() { ignoreNextCursorUpdateCount = 0; }

    // --- Case, space bar and speech -----------------------------------------
    void updateShiftState(bool force);
    void shiftPressed(const std::string& reason, bool byUser);
    bool isShifted() override { return shifted; }
    void sendSpacebarState(bool force);
    void speak(VNUnicodeString text, bool deleted);
    void speak(const VNTextBlock* block, bool deleted, bool force);
    bool isInPunctuation(const VNUnicodeString& text) const;

    // --- Suggestions --------------------------------------------------------
    // Runs word recognition for the block and stores at most 20 candidates
    // (fewer when maxCount is positive) as its suggestions.
    void getSuggestionsForTextBlock(VNTextBlock* block, int maxCount);
    // Sends the block's suggestions to the host; with no block, clears them.
    void updateCandidatesView(VNTextBlock* block);
    void clearCandidatesView();
    // Gives a punctuation block the language's punctuation marks to cycle.
    void setPunctuationSuggestions(VNTextBlock* block);
    // The two context tokens before the block: (farther, nearer).
    std::pair<VNUnicodeString, VNUnicodeString>
    getTwoPreviousTokens(const VNTextBlock* block) const;
    void insertEmojiForWord(VNTextBlock* block);
    void updateTextBlockSuggestions(VNTextBlock* block,
                                    std::vector<VNUnicodeString> suggestions) override;
    VNTextBlock* findTBMatchingSuggestions(const std::vector<VNUnicodeString>& list) override;
    // Shows the block's candidate at index in the host. False (and a message
    // to the host) when there is no such candidate.
    bool changeSuggestion(VNTextBlock* block, int index);
    // Moves the shown candidate of the word at the cursor; returns the index
    // of the block that changed, or -1.
    int handleVerticalSwipe(bool up);
    void swipeUp(float velocity) override;
    void swipeDown(float velocity) override;

    // === Editing gestures: taps, symbols, space, deletion, enter ===========
    // --- Taps, symbols and case ---------------------------------------------
    void sendPoint(float x, float y, long long time, int unused,
                   VNUnicodeString character) override;
    VNUnicodeString getNearestChar(CGPoint point);
    bool canAddSymbolToTextBlock(const VNUnicodeString& symbol,
                                 const VNUnicodeString& enteredText) const;
    bool isSymbolAllowedToCorrect(const VNUnicodeString& symbol) const;
    void handleNonQWERTYCharacter(const VNUnicodeString& symbol, CGPoint point);
    struct PuncBlocks {
        VNTextBlock* first = nullptr;
        VNTextBlock* punc = nullptr;
        VNTextBlock* next = nullptr;
    };
    PuncBlocks getPuncBlocksFromCursor() const;
    void prepareTextBlockToRecieveOrRemoveCharacters(VNTextBlock* block);
    void addSymbolsTextBlock(bool keepSpaceOnNew);

    // --- Space and correction -----------------------------------------------
    void swipeRight(const VNUnicodeString& text, float velocity) override;
    bool canSwipeRight();
    void correctTextBlockOnSwipeRight(VNTextBlock* block);
    void correctEnteredText(VNTextBlock* block, bool withSpace);
    // +1 when a space was typed, -1 when one was deleted, 0 when unchanged.
    int setSpaceFlagOnTextBlock(VNTextBlock* block, bool on);
    void splitTextBlockWithSpace(VNTextBlock* block, int indexInBlock, int indexInVector);
    bool checkTextBlockForSplittage(int indexInVector);
    bool mergeTextBlocksCheck();
    void apostropheSmergeCheck();
    void mergeTextBlocks(VNTextBlock* first, VNTextBlock* second, int indexInVector,
                         int cursorOffset);
    int calculateEndOfTextBlock(const VNTextBlock* block) const;

    // --- Deletion -----------------------------------------------------------
    void swipeLeft(float velocity) override;
    void backAndForthSwipe(float velocity) override;
    void backspace(float velocity);
    bool deleteSpaceAtCursor();
    void deleteTextBlock();
    void deleteCurrentTextBlock();
    void deleteCharacterAtCursor();
    void setLastDeletedWord(const VNTextBlock* block);
    const VNUnicodeString& getLastDeletedWord() const { return lastDeletedWord; }
    const VNUnicodeString& getLastDeletedWordEntered() const { return lastDeletedWordEntered; }

    // --- Enter, emoticons and dictionary edits ------------------------------
    void enterSwipe(float velocity) override;
    void createEmoticonTextBlock();
    void addRemoveFromDictionary(VNTextBlock* block);

    // --- Auto-learn and the user dictionary ---------------------------------
    void setAutoLeaning(bool on) override;
    std::vector<VNUnicodeString> getWordsInTemporaryDictionary() override;
    void setWordsInTemporaryDictionary(std::vector<VNUnicodeString> words) override;
    VNAutoLearn& getAutoLearn() { return *autoLearn; }
    // A shown candidate the user settled on by cycling feeds auto-learn and,
    // when it is the word as typed, toggles it in the user dictionary.
    void suggestionSettled(VNTextBlock* block);
    // === End of editing gestures ============================================

private:
    friend class VNTCUpdater;

    void installBuiltInGrammars();
    VNTextBlock* newEmptyModel();
    bool absorbEcho(int start, int end);
    void applySelectionChange(int start, int end);
    void retireTextBlock(VNTextBlock* block);
    VNTextBlock* blockAt(int index) const;
    VNTextBlock* verticalSwipeTarget();

    VNTCUpdater updater;
    std::string batchEditName;
    VantleListenerInterface& listener;
    VNLanguageData& languageData;
    std::vector<VNUnicodeString> urlPrefixes;
    std::vector<VNUnicodeString> emoticons;
    std::vector<VNTextBlock*> textBlocks;
    std::map<VNUnicodeString, VNUnicodeString> wordToEmoji;
    std::map<VNPunctuationSpaceMode, GrammarMap> grammarsByMode;
    std::shared_ptr<TextProc::TokenCommunicator> communicator;
    VNUnicodeString versionNumber;
    int userCursorPos = 0;
    int lastSelectionStart = 0;
    int lastSelectionEnd = 0;
    int ignoreNextCursorUpdateCount = 0;
    double lastExpectedUpdateTime = 0;
    int expectedSelectionStart = 0;
    int expectedSelectionEnd = 0;
    int maxNumberOfSuggestions = 7;
    bool shifted = true;
    bool skipCursorUpdateExpectation = true;
    bool textChangedOutside = false;
    VNCorrectionMode correctionMode = VNCorrectionMode_NORMAL;
    bool hasSelectedText = false;
    bool verticalSwipeInverted = false;
    bool userPressedShift = false;
    bool postLoadSetupDone = false;
    bool voiceFeedback = false;
    bool typingSessionActive = false;
    bool inBatchEdit = false;
    bool goatMode = false;
    bool updateNoiseEstimation = true;
    bool oldSchoolSplittage = false;
    bool justDeletedTB = false;
    bool justSplitWithSpace = false;
    bool cursorMovedByUser = false;
    bool pendingSelectionChange = false;
    int pendingSelectionStart = 0;
    int pendingSelectionEnd = 0;
    VNCapitalizationMode capitalizationMode = VNCapitalizationMode_SENTENCES;
    VNDeleteMode deleteMode = VNDeleteMode_NORMAL;
    VNFieldAction fieldAction = VNFieldAction_DEFAULT_OR_SEND;
    VNPunctuationSpaceMode punctuationSpaceMode = VNPunctuationSpaceMode_0;
    VNTextFieldType textFieldType = VNTextFieldType_TEXT;
    VNLongPressType lastLongPressType = VNLongPressType_NONE;
    int lastSpacebarState = VNMessageType_SPACEBAR_STATE_CLEAR;
    VNUnicodeString lastDeletedWord;
    VNUnicodeString lastDeletedWordEntered;
    double lastInputTime = 0;
    std::unique_ptr<VNTextBlockCursor> textBlockCursor;
    std::unique_ptr<VNConsistencyChecker> consistencyChecker;
    SystemsIntegrator* systemsIntegrator = nullptr;
    VNTextBlock* lastSuggestionsTextBlock = nullptr;
    VNTextBlock* lastDeletedTextBlock = nullptr;
    std::vector<HeldBlock*> heldBlocks;
    std::shared_ptr<VNDataCollector> dataCollector;
    long long composingRegionStart = 0;
    long long composingRegionEnd = 0;
    bool doFakeCorrections = false;

    // === Editing gestures: private ==========================================
    // Runs the edit as a batch, or inside the batch already open: the host
    // never sees nested batches.
    void editBatch(const char* name, const std::function<void()>& edit);
    // Reports a broken text-block cursor and rebuilds the blocks from the host.
    void repairCursorIntegrity(const char* gesture, float velocity, bool withEvents);
    // Cuts the current block at the cursor without typing anything; the
    // cursor stays at the end of the first half.
    void splitTextBlockAtCursor();
    // The cursor stands after a word but before its space: it moves over
    // the space in the model and the host, to where the next block starts.
    void stepOverTrailingSpace();
    // The current block when it can take text at the cursor; for an empty
    // block whose space follows the cursor, a new block before it.
    VNTextBlock* openBlockBeforeOwnSpace();
    void applySymbol(const VNUnicodeString& symbol, CGPoint point);
    std::unique_ptr<VNAutoLearn> autoLearn;
    // === End of editing gestures: private ===================================
};
