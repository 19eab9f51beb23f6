// The enter gesture, the emoticon it types in some fields, and the user
// dictionary edit made by settling on a word as typed.

#include "SystemsIntegrator.h"
#include "VNAssert.h"
#include "VNAsyncDawgManager.h"
#include "VNDataCollector.h"
#include "VNLocale.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VNTypingController.h"
#include "VantleListenerInterface.h"

namespace {

// Removes the stored forms that a lookup without regard to case finds for
// the word: the word itself and its lower-case form ("vantle" for "Vantle").
// True when something was removed.
bool removeUserWordForms(const VNUnicodeString& word) {
    VNAsyncDawgManager& manager = VNAsyncDawgManager::shared();
    bool removed = manager.removeWord(word);
    const VNUnicodeString lower = word.lowerCaseString();
    if (!(lower == word)) removed = manager.removeWord(lower) || removed;
    return removed;
}

} // namespace

void VNTypingController::enterSwipe(float velocity) {
    if (!typingSessionActive) startTypingSession(false);
    if (dataCollector)
        dataCollector->processEvent(VNEventType::NL, {static_cast<double>(velocity)});
    editBatch("enterSwipe", [&] {
        // A selection is replaced by the gesture: it goes from the host too,
        // or the blocks would lose text the host still shows.
        selectedTextAndConsistencyCheck(false, true);
        // The line starts at the cursor: a word it stands inside is cut there
        // first, so the model and the host agree on where the break goes.
        splitTextBlockAtCursor();
        stepOverTrailingSpace();
        VNTextBlock* b = openBlockBeforeOwnSpace();
        VNUnicodeString spoken;
        if (b->getLength() > 0 || b->getIsSpaceEnabled()) {
            if (textBlockCursor->getIndexInTextBlock() == 0 && b->getLength() > 0) {
                // Before a word: the break gets a block of its own there.
                insertEmptyBlockAt(textBlockCursor->getIndexOfCurrentTextBlockInVector());
            } else if (correctionMode == VNCorrectionMode_NORMAL &&
                       (fieldAction == VNFieldAction_DEFAULT_OR_SEND ||
                        fieldAction == VNFieldAction_EMOTICON)) {
                swipeRight(VNUnicodeString(), -1);
            } else {
                textBlockCursor->closeBlockAndAssignNew();
            }
            spoken = textBlockCursor->getPreviousTextBlock()->getText() + ", ";
        }
        VNTextBlock* line = openBlockBeforeOwnSpace();
        composingRegion.collapseAtCursor();
        if (fieldAction == VNFieldAction_EMOTICON) {
            createEmoticonTextBlock();
        } else {
            line->setTextEntered("\n");
            line->setCorrectedText("\n");
            composingRegion.setComposingText("\n");
            userCursorPos += 1;
            expectCursorUpdates("enterSwipe", 1);
            spoken += "new line";
        }
        textBlockCursor->closeBlockAndAssignNew();
        updateShiftState(false);
        clearCandidates();
        if (fieldAction == VNFieldAction_DEFAULT_OR_SEND) speak(spoken, false);
        sendSpacebarState(false);
        printTextBlocks(false);
    });
}

VNTextBlock* VNTypingController::openBlockBeforeOwnSpace() {
    VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
    if (current->getLength() > 0 || !current->getIsSpaceEnabled()) return current;
    // An empty block's space is after the cursor: what is typed goes into a
    // block of its own before it.
    return insertEmptyBlockAt(textBlockCursor->getIndexOfCurrentTextBlockInVector());
}

void VNTypingController::createEmoticonTextBlock() {
    VN_ASSERT(inBatchEdit);
    VNTextBlock* b = textBlockCursor->getCurrentTextBlock();
    b->setTextEntered(emoticons.front());
    // The other smileys are reached by cycling the suggestions.
    b->setSuggestionList(emoticons);
    correctEnteredText(b, true);
    const int n = b->getLength();
    userCursorPos += n + 1;
    composingRegion.setComposingRegionForTextBlock(b, userCursorPos, false);
    expectCursorUpdates("enterSwipe-emoticon", n + 1);
}

void VNTypingController::addRemoveFromDictionary(VNTextBlock* block) {
    if (block == nullptr || block->getLength() == 0 || block->getIsSymbolsTextBlock() ||
        block->getSuggestionIndex() != 0)
        return;
    const VNUnicodeString typed = block->getTextEntered();
    const VNUnicodeString w = (block->getUserSetCapitalization() ||
                               capitalizationMode == VNCapitalizationMode_ALL_CHARACTERS)
                                  ? typed
                                  : typed.lowerCaseString();
    if (w.empty()) return;
    if (isInPunctuation(w.gCharAt(0)) || w.isGraphemeAtIndexPictograph(0)) return;
    if (systemsIntegrator == nullptr) return;
    switch (systemsIntegrator->getUtilities().getDictionaryWordType(w, true)) {
    case 1: {
        // The lookup ignored case: every stored form it stands for goes.
        if (!removeUserWordForms(w)) return;
        listener.onDictionaryModified(VNDictionaryChangeEvent_REMOVED_BY_USER, w);
        if (dataCollector) dataCollector->processEvent(VNEventType::RW, {w});
        break;
    }
    case 2:
        VNAsyncDawgManager::shared().addWord(w);
        listener.onDictionaryModified(VNDictionaryChangeEvent_ADDED_BY_USER, w);
        if (dataCollector) dataCollector->processEvent(VNEventType::AW, {typed});
        break;
    default:
        break;
    }
}

// --- Auto-learn and the user dictionary ----------------------------------------

void VNTypingController::setAutoLeaning(bool on) {
    autoLearn->setEnabled(on);
}

std::vector<VNUnicodeString> VNTypingController::getWordsInTemporaryDictionary() {
    return autoLearn->getWordsInTemporaryDictionary();
}

void VNTypingController::setWordsInTemporaryDictionary(std::vector<VNUnicodeString> words) {
    autoLearn->setWordsInTemporaryDictionary(words);
}

void VNTypingController::suggestionSettled(VNTextBlock* block) {
    if (block == nullptr) return;
    autoLearn->setLastSelectedWord(block->getText(), !block->getUserSetCapitalization());
    autoLearn->sendEvent(VNEventType::WORD_SELECTED);
    if (block->getSuggestionIndex() == 0) addRemoveFromDictionary(block);
}
