#pragma once
// Turns every input event of the keyboard into edits of a text-block model of
// the host field, and reports those edits to the host through the listener.
// Every edit runs inside one batch edit; host selection changes that arrive
// during a batch are applied once, after it.
//
// The class spans several files, one per concern: VNTypingController.cpp
// (construction, batches, modes, sessions, queries), ...Taps.cpp (taps and
// symbols), ...Case.cpp (case, space bar, speech), ...Space.cpp (space and
// correction), ...Deletion.cpp, ...Enter.cpp (enter and dictionary edits),
// ...Suggestions.cpp, ...Selection.cpp (host cursor and selection) and
// ...Parser.cpp (host text into blocks). "REQUIRES: inside a batch edit" marks
// the edits that write to the host without opening a batch of their own;
// they assert it.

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
#include "VNComposingRegion.h"
#include "VNCursorEchoTracker.h"
#include "VNExternalEditorState.h"
#include "VNGeometry.h"
#include "VNTCUpdater.h"
#include "VNTypingControllerIfc.h"
#include "VNUnicodeString.h"

class VantleListenerInterface;
class VNConsistencyChecker;
class VNDataCollector;
class VNKeyboard;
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

    // --- Batch edits and grammar rules ----------------------------------------
    // Runs the edit between onBeginBatchEdit and onEndBatchEdit. An exception
    // of the edit ends the batch, is logged and propagates unchanged.
    void batchEditWithBlock(const char* name, const std::function<void()>& edit);
    void initializeGrammarRules(const Json::Value& settings) override;
    // The grammar of a symbol under a punctuation-space mode; null when none.
    const TextProc::TokenGrammar* getGrammar(VNPunctuationSpaceMode mode,
                                             const VNUnicodeString& symbol) const;
    const std::map<VNPunctuationSpaceMode, GrammarMap>& getGrammarsByMode() const {
        return grammarsByMode;
    }
    VNTCUpdater& getUpdater() { return updater; }

    // --- Modes -----------------------------------------------------------------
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
    void setAutoLeaning(bool on) override;
    std::vector<VNUnicodeString> getWordsInTemporaryDictionary() override;
    void setWordsInTemporaryDictionary(std::vector<VNUnicodeString> words) override;

    // --- Sessions ----------------------------------------------------------------
    void startTypingSessionWithExtra(bool trackCursorUpdates, VNFieldAction action,
                                     VNKeyboardSize size, VNKeyboardLayout layout,
                                     VNKeyboardAlpha alpha) override;
    // What the facade's startTypingSession(bool) does.
    void startTypingSession(bool trackCursorUpdates);
    void endTypingSession() override;
    bool isTypingSessionActive() const { return typingSessionActive; }

    // --- Input gestures ------------------------------------------------------------
    void sendPoint(float x, float y, long long time, int unused,
                   VNUnicodeString character) override;
    void shiftPressed(const std::string& reason, bool byUser);
    bool isShifted() override { return shifted; }
    void swipeRight(const VNUnicodeString& text, float velocity) override;
    void swipeLeft(float velocity) override;
    void backAndForthSwipe(float velocity) override;
    void enterSwipe(float velocity) override;
    void swipeUp(float velocity) override;
    void swipeDown(float velocity) override;
    // Moves the shown candidate of the word at the cursor; returns the index
    // of the block that changed, or -1.
    int handleVerticalSwipe(bool up);

    // --- Edits the gestures are made of ----------------------------------------------
    // +1 when a space was typed, -1 when one was deleted, 0 when unchanged.
    // REQUIRES: inside a batch edit.
    int setSpaceFlagOnTextBlock(VNTextBlock* block, bool on);
    void splitTextBlockWithSpace(VNTextBlock* block, int indexInBlock, int indexInVector);
    bool mergeTextBlocksCheck();
    void apostropheSmergeCheck();
    // REQUIRES: inside a batch edit.
    void backspace(float velocity);
    void deleteCharacterAtCursor();
    void addRemoveFromDictionary(VNTextBlock* block);
    void sendSpacebarState(bool force);

    // --- Suggestions -----------------------------------------------------------------
    void updateTextBlockSuggestions(VNTextBlock* block,
                                    std::vector<VNUnicodeString> suggestions) override;
    VNTextBlock* findTBMatchingSuggestions(const std::vector<VNUnicodeString>& list) override;

    // --- Host text, cursor and selection ---------------------------------------------
    void cursorSelectionChanged(int start, int end) override;
    // Rebuilds the blocks from host text, unless (without force) the text is
    // what the blocks already hold, in which case only the cursor moves. A
    // negative position reads text and selection from the host.
    void parseExistingText(const VNUnicodeString& text, int position, bool force);
    bool selectedTextAndConsistencyCheck(bool checkOnly, bool deleteInHost);
    void underlineCurrentTextBlock(bool flag);
    void setUserCursor(int position, const std::string& reason);
    void resetIgnoreNextCursorUpdateCount() { echoTracker.resetIgnoreNextCursorUpdateCount(); }
    // The block's range in the host text; throws when it is not in the vector.
    std::pair<int, int> regionForTB(const VNTextBlock* block, bool withSpace) const;
    VNComposingRegion& getComposingRegion() { return composingRegion; }
    const VNCursorEchoTracker& getCursorEchoTracker() const { return echoTracker; }
    bool isCursorMovedByUser() const { return cursorMovedByUser; }
    bool isInBatchEdit() const { return inBatchEdit; }

    // --- Queries -----------------------------------------------------------------------
    VNUnicodeString getTextFromTextBlocks() const override;
    std::vector<VNTextBlock*> getTextBlocks() const override { return textBlocks; }
    VNTextBlockCursor* getTextBlockCursor() override { return textBlockCursor.get(); }
    int getUserCursorPos() const override { return userCursorPos; }
    VNUnicodeString getVersionNumber() override;
    int getSpaceBarState() const;
    void testTBIntegrity() const override;
    std::string displayString(bool withPoints, bool withBlockLines) const override;
    void printfTextBlocks(bool withPoints) const override;
    void printTextBlocks(bool withPoints) const override;
    VNTextBlock* getLastSuggestionsTextBlock() const { return lastSuggestionsTextBlock; }
    VNTextBlock* getLastDeletedTextBlock() const { return lastDeletedTextBlock; }
    void setLastDeletedTextBlock(VNTextBlock* block) { lastDeletedTextBlock = block; }
    const VNUnicodeString& getLastDeletedWord() const { return lastDeletedWord; }
    const VNUnicodeString& getLastDeletedWordEntered() const { return lastDeletedWordEntered; }
    const std::vector<VNUnicodeString>& getUrlPrefixes() const { return urlPrefixes; }
    const std::vector<VNUnicodeString>& getEmoticons() const { return emoticons; }
    const std::map<VNUnicodeString, VNUnicodeString>& getWordToEmoji() const { return wordToEmoji; }
    const std::shared_ptr<VNDataCollector>& getDataCollector() const { return dataCollector; }
    VNConsistencyChecker& getConsistencyChecker() { return *consistencyChecker; }
    // The two context tokens before the block: (farther, nearer).
    std::pair<VNUnicodeString, VNUnicodeString>
    getTwoPreviousTokens(const VNTextBlock* block) const;

    // --- Test switches -------------------------------------------------------------------
    void testOnlyDoFakeCorrections(bool on) override { doFakeCorrections = on; }
    void testOnlySetOldSchoolSplittage(bool on) override { oldSchoolSplittage = on; }
    bool testOnlyJustDeletedTB() override { return justDeletedTB; }
    void testOnlyResetJustDeletedTB() override { justDeletedTB = false; }
    bool testOnlyJustSplitWithSpace() override { return justSplitWithSpace; }
    void testOnlyResetJustSplitWithSpace() override { justSplitWithSpace = false; }

private:
    friend class VNTCUpdater;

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
    struct PuncBlocks {
        VNTextBlock* first = nullptr;
        VNTextBlock* punc = nullptr;
        VNTextBlock* next = nullptr;
    };

    // --- Construction, batches and blocks (VNTypingController.cpp) ---------------------
    static bool debugOutput();
    void populateSpecialVectors();
    void installBuiltInGrammars();
    // The edit as a batch, or as part of the batch already open: the host
    // never sees nested batches. Every gesture runs through it.
    void editBatch(const char* name, const std::function<void()>& edit);
    void onEndBatchEdit();
    void reset();
    void GCtextBlocks();
    VNTextBlock* newEmptyModel();
    // Frees a block of the model. Every reference the controller keeps to it
    // (cursor, last-suggestions block, last-deleted block, split memos) is
    // dropped here first, so nothing is left pointing at freed memory.
    void destroyTextBlock(VNTextBlock* block);
    void retireTextBlock(VNTextBlock* block);
    // Replaces the cursor by a new one on a block of the vector.
    void resetTextBlockCursor(VNTextBlock* block, int indexInVector, int indexInBlock);
    int indexOfTextBlock(const VNTextBlock* block) const;
    // The block at index, or null outside the vector: callers that may stand
    // at either end test the result, callers that know better assert it.
    VNTextBlock* blockAt(int index) const;
    // A new empty block put into the vector at index; the cursor moves to it.
    VNTextBlock* insertEmptyBlockAt(int index);
    // The keyboard of the systems integrator; null before a pack is loaded.
    std::shared_ptr<VNKeyboard> keyboard() const;
    std::string getTextBlockInfos() const;

    // --- Host cursor and selection (VNTypingControllerSelection.cpp) ---------------------
    bool absorbEcho(int start, int end);
    void applySelectionChange(int start, int end);
    void updateTextBlockCursorBasedOnCursorPosition(int position);
    // REQUIRES: inside a batch edit when sendToHost.
    int deleteAnySelectedText(VNExternalEditorState& state, bool sendToHost);
    void moveCursorToPosition(int position);
    void accountForLenghthDiffWhenCorrectingWords(int diff) { userCursorPos += diff; }
    void expectCursorUpdates(const std::string& reason, int n);

    // --- Case, space bar and speech (VNTypingControllerCase.cpp) --------------------------
    void updateShiftState(bool force);
    void speak(VNUnicodeString text, bool deleted);
    void speak(const VNTextBlock* block, bool deleted, bool force);
    bool isInPunctuation(const VNUnicodeString& text) const;

    // --- Suggestions (VNTypingControllerSuggestions.cpp) -----------------------------------
    // Runs word recognition for the block and stores at most 20 candidates
    // (fewer when maxCount is positive) as its suggestions.
    void getSuggestionsForTextBlock(VNTextBlock* block, int maxCount);
    // Sends the block's suggestions to the host; with no block, clears them.
    void updateCandidatesView(VNTextBlock* block);
    void clearCandidatesView();
    // Forgets which block's suggestions were sent last and clears the list.
    void clearCandidates();
    // Gives a punctuation block the language's punctuation marks to cycle.
    void setPunctuationSuggestions(VNTextBlock* block);
    void insertEmojiForWord(VNTextBlock* block);
    // Shows the block's candidate at index in the host. False (and a message
    // to the host) when there is no such candidate.
    // REQUIRES: inside a batch edit.
    bool changeSuggestion(VNTextBlock* block, int index);
    VNTextBlock* verticalSwipeTarget();
    // A shown candidate the user settled on by cycling feeds auto-learn and,
    // when it is the word as typed, toggles it in the user dictionary.
    void suggestionSettled(VNTextBlock* block);

    // --- Taps and symbols (VNTypingControllerTaps.cpp) ------------------------------------
    VNUnicodeString getNearestChar(CGPoint point);
    bool canAddSymbolToTextBlock(const VNUnicodeString& symbol,
                                 const VNUnicodeString& enteredText) const;
    bool isSymbolAllowedToCorrect(const VNUnicodeString& symbol) const;
    // The letter joins the block at the cursor.
    // REQUIRES: inside a batch edit.
    void addLetter(VNTextBlock* block, CGPoint point, const VNUnicodeString& character);
    void handleNonQWERTYCharacter(const VNUnicodeString& symbol, CGPoint point);
    // The symbol path: the word the symbol closes, the block the symbol goes
    // into, then one of three kinds (plain, grammar, emoji).
    // REQUIRES: inside a batch edit.
    void applySymbol(const VNUnicodeString& symbol, CGPoint point);
    // The word the cursor ends gets its best candidate before a symbol that
    // closes it; the cursor stays at its end.
    void correctWordClosedBySymbol(VNTextBlock* word, const VNUnicodeString& symbol, bool emoji);
    // Each kind returns the block that holds the symbol; text is what the
    // host is sent and n how far its cursor moves, where the kind changes
    // them.
    VNTextBlock* applyPlainSymbol(const VNUnicodeString& symbol, CGPoint point, VNTextBlock* punc);
    VNTextBlock* applyGrammarSymbol(const VNUnicodeString& symbol, CGPoint point,
                                    const TextProc::TokenGrammar& grammar, VNUnicodeString& text,
                                    int& n);
    VNTextBlock* applyEmoji(const VNUnicodeString& symbol, CGPoint point, VNTextBlock* first,
                            VNTextBlock* punc, VNUnicodeString& text, int& n);
    // After the symbol: what stays composing, the expected echoes, the list.
    void finishSymbol(const VNUnicodeString& symbol, VNTextBlock* punc, int n);
    PuncBlocks getPuncBlocksFromCursor() const;
    void prepareTextBlockToRecieveOrRemoveCharacters(VNTextBlock* block);
    void addSymbolsTextBlock(bool keepSpaceOnNew);

    // --- Space and correction (VNTypingControllerSpace.cpp) -------------------------------
    bool canSwipeRight();
    // The branches of the space gesture: a deliberate space inside a word
    // splits it; without auto-correction a space is only typed; else the
    // block at the cursor's start or the word it ends gets its space.
    // REQUIRES: inside a batch edit.
    void splitWordOnSwipeRight(VNTextBlock* block, int indexInBlock, bool autoCorrectOff,
                               bool numbersPage);
    // REQUIRES: inside a batch edit.
    void spaceWithoutCorrection(VNTextBlock* block, int indexInBlock, bool numbersPage);
    // These two return what is left to speak: " " when a space alone was
    // typed, else nothing (the ended word is spoken).
    // REQUIRES: inside a batch edit.
    VNUnicodeString spaceAtBlockStart(VNTextBlock* block, VNTextBlock* previous);
    // REQUIRES: inside a batch edit.
    VNUnicodeString spaceAfterWord(VNTextBlock* block);
    void correctTextBlockOnSwipeRight(VNTextBlock* block);
    // The two branches of a correction: a space on an empty block types
    // punctuation (true when the symbol path typed it, and the block is not
    // to be closed); a block with text is corrected or kept as typed. n
    // counts the host cursor's moves.
    // REQUIRES: inside a batch edit.
    bool typePunctuationOnEmptyBlock(VNTextBlock* block, VNTextBlock* previous, int& n);
    // REQUIRES: inside a batch edit.
    void correctOrKeepWord(VNTextBlock* block, int& n);
    // REQUIRES: inside a batch edit.
    void correctEnteredText(VNTextBlock* block, bool withSpace);
    bool checkTextBlockForSplittage(int indexInVector);
    void mergeTextBlocks(VNTextBlock* first, VNTextBlock* second, int indexInVector,
                         int cursorOffset);
    int calculateEndOfTextBlock(const VNTextBlock* block) const;
    // Cuts the current block at the cursor without typing anything; the
    // cursor stays at the end of the first half.
    void splitTextBlockAtCursor();
    // The cursor stands after a word but before its space: it moves over
    // the space in the model and the host, to where the next block starts.
    void stepOverTrailingSpace();

    // --- Deletion (VNTypingControllerDeletion.cpp) ------------------------------------------
    // Reports a broken text-block cursor and rebuilds the blocks from the host.
    void repairCursorIntegrity(const char* gesture, float velocity, bool withEvents);
    bool deleteSpaceAtCursor();
    // The cursor stands at the start of its block; the block before goes.
    void deleteTextBlock();
    // The cursor stands inside or at the end of the block that goes.
    void deleteCurrentTextBlock();
    void setLastDeletedWord(const VNTextBlock* block);

    // --- Enter and emoticons (VNTypingControllerEnter.cpp) ----------------------------------
    // The current block when it can take text at the cursor; for an empty
    // block whose space follows the cursor, a new block before it.
    VNTextBlock* openBlockBeforeOwnSpace();
    // REQUIRES: inside a batch edit.
    void createEmoticonTextBlock();

    // --- Data ---------------------------------------------------------------------------
    VNTCUpdater updater;
    // The name of the last batch begun; kept for diagnostics, nothing reads
    // it yet.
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
    // What the host reported of its cursor and selection, and the echoes the
    // controller's own edits will cause.
    VNCursorEchoTracker echoTracker;
    int maxNumberOfSuggestions = 7;
    bool shifted = true;
    // Set when the host text was found changed behind the keyboard's back;
    // nothing reads it yet.
    bool textChangedOutside = false;
    VNCorrectionMode correctionMode = VNCorrectionMode_NORMAL;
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
    VNCapitalizationMode capitalizationMode = VNCapitalizationMode_SENTENCES;
    VNDeleteMode deleteMode = VNDeleteMode_NORMAL;
    VNFieldAction fieldAction = VNFieldAction_DEFAULT_OR_SEND;
    VNPunctuationSpaceMode punctuationSpaceMode = VNPunctuationSpaceMode_0;
    VNTextFieldType textFieldType = VNTextFieldType_TEXT;
    VNLongPressType lastLongPressType = VNLongPressType_NONE;
    int lastSpacebarState = VNMessageType_SPACEBAR_STATE_CLEAR;
    VNUnicodeString lastDeletedWord;
    VNUnicodeString lastDeletedWordEntered;
    // The time of the last tap, swipe or shift; nothing reads it yet.
    double lastInputTime = 0;
    std::unique_ptr<VNTextBlockCursor> textBlockCursor;
    std::unique_ptr<VNConsistencyChecker> consistencyChecker;
    std::unique_ptr<VNAutoLearn> autoLearn;
    SystemsIntegrator* systemsIntegrator = nullptr;
    VNTextBlock* lastSuggestionsTextBlock = nullptr;
    VNTextBlock* lastDeletedTextBlock = nullptr;
    std::vector<HeldBlock*> heldBlocks;
    std::shared_ptr<VNDataCollector> dataCollector;
    // The composing region last sent to the host.
    VNComposingRegion composingRegion{listener, userCursorPos};
    bool doFakeCorrections = false;
};
