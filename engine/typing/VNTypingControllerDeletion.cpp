// The delete gestures: one grapheme inside a word, the whole word before the
// cursor at a word's start, a space typed by a space gesture, or the whole
// current word at once in fast-delete mode.

#include <algorithm>

#include "TokenCommunicator.h"
#include "VNAssert.h"
#include "VNConsistencyChecker.h"
#include "VNDataCollector.h"
#include "VNException.h"
#include "VNLocale.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VNTypingController.h"
#include "VantleListenerInterface.h"

void VNTypingController::repairCursorIntegrity(const char* gesture, float velocity,
                                               bool withEvents) {
    try {
        textBlockCursor->testIntegrity(&textBlocks);
        return;
    } catch (const Vantle::TBCursorIntegrityError& error) {
        std::string report = std::string("Generated at ") + gesture + "(" +
                             std::to_string(velocity) + ")\n" + error.message() + "\n";
        // The block dump quotes typed text: it goes along only with debug
        // output on.
        if (debugOutput()) report += displayString(false, false);
        if (withEvents && dataCollector) {
            report += std::string("Data Collecting ? ") +
                      (dataCollector->isDataCollectionEnabled() ? "true" : "false") + "\n";
            report += "Last Events:\n" + dataCollector->getLastEvents(25).utf8String();
        }
        consistencyChecker->sendErrorReport(VNUnicodeString(report));
    }
    VNExternalEditorState state = listener.onRequestEditorState();
    parseExistingText(state.text, std::max(state.selectionStart, 0), true);
    if (dataCollector)
        dataCollector->processEvent(VNEventType::REPARSE, {state.text, userCursorPos});
    echoTracker.resetIgnoreNextCursorUpdateCount();
}

void VNTypingController::setLastDeletedWord(const VNTextBlock* block) {
    // Only a word shown with another candidate than the first is worth
    // remembering: lastDeletedWord keeps what was typed, lastDeletedWordEntered
    // what was shown.
    if (block->getSuggestionIndex() < 1) return;
    lastDeletedWord = block->getTextEntered();
    lastDeletedWordEntered = block->getText();
}

void VNTypingController::swipeLeft(float velocity) {
    repairCursorIntegrity("swipeLeft", velocity, false);
    lastInputTime = vn_get_time();
    if (dataCollector)
        dataCollector->processEvent(VNEventType::SL, {static_cast<double>(velocity)});
    autoLearn->sendEvent(VNEventType::SL);
    if (!typingSessionActive) startTypingSession(false);
    // The grammars' channels are told about every deletion itself, with the
    // text that really went.
    if (correctionMode == VNCorrectionMode_NO_AUTOCORRECTION ||
        textBlockCursor->getCurrentTextBlock()->getIsAccuratelyTyped()) {
        backAndForthSwipe(0);
        return;
    }
    editBatch("swipeLeft", [&] {
        if (selectedTextAndConsistencyCheck(false, true)) return;
        backspace(velocity);
        sendSpacebarState(false);
    });
}

void VNTypingController::backAndForthSwipe(float velocity) {
    repairCursorIntegrity("backAndForthSwipe", velocity, true);
    if (!typingSessionActive) startTypingSession(false);
    if (dataCollector)
        dataCollector->processEvent(VNEventType::SL, {static_cast<double>(velocity)});
    editBatch("backAndForthSwipe", [&] {
        if (selectedTextAndConsistencyCheck(false, true)) return;
        if (!oldSchoolSplittage)
            checkTextBlockForSplittage(textBlockCursor->getIndexOfCurrentTextBlockInVector());
        if (!deleteSpaceAtCursor()) {
            backspace(0);
            if (correctionMode != VNCorrectionMode_NORMAL) composingRegion.collapseAtCursor();
        }
        sendSpacebarState(false);
        printTextBlocks(false);
    });
}

void VNTypingController::backspace(float velocity) {
    VN_ASSERT(inBatchEdit);
    {
        VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
        const int i = textBlockCursor->getIndexOfCurrentTextBlockInVector();
        VNTextBlock* previous = blockAt(i - 1);
        if (current->isVirgin() && previous && !previous->getIsSpaceEnabled()) {
            textBlockCursor->updateTextBlockCursor(previous, previous->getLengthWithSpace());
            underlineCurrentTextBlock(false);
        }
    }
    if (!oldSchoolSplittage)
        checkTextBlockForSplittage(textBlockCursor->getIndexOfCurrentTextBlockInVector());

    if (textBlockCursor->getIndexInTextBlock() != 0) {
        if (deleteMode == VNDeleteMode_FAST && velocity != 0) {
            deleteCurrentTextBlock();
            updateShiftState(false);
        } else {
            deleteCharacterAtCursor();
        }
    } else {
        if (textBlockCursor->getCurrentTextBlock()->getLength() > 0) {
            textBlockCursor->updateToPosition(userCursorPos, listener);
            composingRegion.collapseAtCursor();
        }
        // The cursor may now stand inside a block: then there is a character
        // before it to delete, not the block before.
        if (textBlockCursor->getIndexInTextBlock() != 0) {
            deleteCharacterAtCursor();
        } else {
            deleteTextBlock();
        }
    }
    clearCandidates();
    printTextBlocks(false);
}

bool VNTypingController::deleteSpaceAtCursor() {
    VNTextBlock* p = textBlockCursor->getPreviousTextBlock();
    if (!(p->getIsSpaceEnabled() || p->getText() == VNUnicodeString(" ")) ||
        textBlockCursor->getIndexInTextBlock() != 0 || p == textBlockCursor->getCurrentTextBlock())
        return false;
    editBatch("deleteSpaceAtCursor", [&] {
        if (!p->getIsSpaceEnabled()) {
            // A block holding a lone space becomes an empty block with a space.
            p->setIsSpaceEnabled(true);
            p->setTextEntered(VNUnicodeString());
            p->setCorrectedText(VNUnicodeString());
        }
        setSpaceFlagOnTextBlock(p, false);
        speak(" ", true);
        expectCursorUpdates("operator()", -1);
        textBlockCursor->updateToPosition(userCursorPos, listener);
        VNTextBlock* previous = textBlockCursor->getPreviousTextBlock();
        if (correctionMode == VNCorrectionMode_NORMAL &&
            textBlockCursor->getCurrentTextBlock()->isVirgin() &&
            previous->getIsSymbolsTextBlock()) {
            composingRegion.collapseAtCursor();
        } else {
            underlineCurrentTextBlock(true);
        }
        updateShiftState(false);
    });
    return true;
}

void VNTypingController::deleteTextBlock() {
    if (textBlockCursor->getIndexOfCurrentTextBlockInVector() == 0) {
        // Nothing of ours before the cursor: the host deletes for itself.
        listener.onMessageReceived(VNMessageType_BACKSPACE, VNUnicodeString());
        VNExternalEditorState state = listener.onRequestEditorState();
        if (!consistencyChecker->isTextStillValid(state.text, &textBlocks, textBlockCursor.get())) {
            deleteAnySelectedText(state, false);
            // An emptied host field is rebuilt too, or the blocks would keep
            // text the host no longer has.
            parseExistingText(state.text, std::max(state.selectionStart, 0), false);
        }
        return;
    }
    // The cursor stands at the start of its block: the block before it goes.
    VN_ASSERT(textBlockCursor->getIndexInTextBlock() == 0);
    const int i = textBlockCursor->getIndexOfCurrentTextBlockInVector() - 1;
    VN_ASSERT(blockAt(i + 1) == textBlockCursor->getCurrentTextBlock());
    VNTextBlock* deleted = textBlocks[static_cast<size_t>(i)];
    int n = deleted->getLength() + (deleted->getIsSpaceEnabled() ? 1 : 0);
    if (!deleted->getIsPunctuationInside()) {
        if (dataCollector) dataCollector->processEvent(VNEventType::TD, {1});
        justDeletedTB = true;
    }
    const VNUnicodeString deletedText = deleted->getText();
    const bool hadSpace = deleted->getIsSpaceEnabled();

    editBatch("deleteTextBlock", [&] {
        composingRegion.setComposingRegionForTextBlock(deleted, userCursorPos, true);
        setLastDeletedWord(deleted);
        composingRegion.setComposingText(VNUnicodeString());
        textBlocks.erase(textBlocks.begin() + i);
        textBlockCursor->dectementVectorIndex();
        userCursorPos -= n;
        if (textBlockCursor->getIndexOfCurrentTextBlockInVector() > 0) {
            VNTextBlock* p = blockAt(textBlockCursor->getIndexOfCurrentTextBlockInVector() - 1);
            VN_ASSERT(p != nullptr);
            if (hadSpace && !p->isNewLineTextBlock()) n -= setSpaceFlagOnTextBlock(p, true);
        }
        VNTextBlock* c = textBlockCursor->getCurrentTextBlock();
        VNTextBlock* p = textBlockCursor->getIndexOfCurrentTextBlockInVector() > 0
                             ? blockAt(textBlockCursor->getIndexOfCurrentTextBlockInVector() - 1)
                             : nullptr;
        if (p && p->getIsSpaceEnabled() && c->getLength() == 0 && c->getIsSpaceEnabled()) {
            moveCursorToPosition(userCursorPos + 1);
            setSpaceFlagOnTextBlock(c, false);
        }
        if (p == nullptr || p->getIsSymbolsTextBlock() ||
            correctionMode != VNCorrectionMode_NORMAL) {
            composingRegion.collapseAtCursor();
        } else {
            composingRegion.setComposingRegionForTextBlock(p, userCursorPos, false);
        }
        expectCursorUpdates("DeleteTextBlock", -n);
    });
    communicator->markDeleted(deletedText);
    speak(deletedText, true);
    destroyTextBlock(deleted);
    textBlockCursor->updateToPosition(userCursorPos, listener);
    updateShiftState(false);
}

void VNTypingController::deleteCurrentTextBlock() {
    // Nothing before the cursor in the first block: nothing to delete.
    if (textBlockCursor->getIndexInTextBlock() == 0 &&
        textBlockCursor->getIndexOfCurrentTextBlockInVector() == 0)
        return;
    // Only the block the cursor stands inside or at the end of is deleted.
    VN_ASSERT(textBlockCursor->getIndexInTextBlock() > 0);
    if (!oldSchoolSplittage)
        checkTextBlockForSplittage(textBlockCursor->getIndexOfCurrentTextBlockInVector());
    VNTextBlock* b = textBlockCursor->getCurrentTextBlock();
    const int e = calculateEndOfTextBlock(b);
    const int k = std::min(textBlockCursor->getIndexInTextBlock(), b->getLength());
    if (b->getIsPunctuationInside()) {
        b->setIsPunctuationInside(false);
    } else {
        if (dataCollector) dataCollector->processEvent(VNEventType::TD, {1});
        justDeletedTB = true;
    }
    const VNUnicodeString deletedText = b->getText();
    composingRegion.setComposingRegionForTextBlock(b, e, true);
    textBlockCursor->setIndexInTextBlock(0);
    b->resetSuggestionIndex();
    editBatch("deleteCurrentTextBlock", [&] {
        composingRegion.setComposingText(VNUnicodeString());
        userCursorPos -= k;
        b->cleanTextBlock();
        if (correctionMode == VNCorrectionMode_NORMAL) {
            VNTextBlock* previous = textBlockCursor->getPreviousTextBlock();
            if (previous == b || previous->getIsSymbolsTextBlock()) {
                composingRegion.collapseAtCursor();
            } else {
                composingRegion.setComposingRegionForTextBlock(previous, userCursorPos, false);
            }
        }
        expectCursorUpdates("deleteCurrentTextBlock", -k);
    });
    communicator->markDeleted(deletedText);
}

void VNTypingController::deleteCharacterAtCursor() {
    VNUnicodeString removed;
    bool deletedSomething = false;
    editBatch("deleteCharacterAtCursor", [&] {
        if (!oldSchoolSplittage)
            checkTextBlockForSplittage(textBlockCursor->getIndexOfCurrentTextBlockInVector());
        VNTextBlock* b = textBlockCursor->getCurrentTextBlock();
        int k = textBlockCursor->getIndexInTextBlock();
        if (!b->isCorrected()) lastSuggestionsTextBlock = b;
        if (k > b->getLength()) {
            // The cursor stands after the block's own space: that goes first.
            setSpaceFlagOnTextBlock(b, false);
            textBlockCursor->setIndexInTextBlock(b->getLength());
            expectCursorUpdates("deleteCharacterAt", -1);
            removed = " ";
            deletedSomething = true;
            return;
        }
        if (k <= 0) {
            // No grapheme before the cursor: reported, and nothing is deleted.
            VNUnicodeString report("Error in VNTypingController::deleteCharacterAt, pertaining to "
                                   "lengthOfPreviousGraphemeAt.\n  Message = Still broken, man!\n");
            if (dataCollector) report += dataCollector->getLastSessionEvents();
            report += "\n";
            listener.onMessageReceived(VNMessageType_DELETION_ERROR, report);
            return;
        }
        const int g = b->getText().lengthOfPreviousGraphemeAt(k);
        VN_ASSERT(g > 0 && g <= k);
        if (b->isCorrected()) b->setIsUserEditedText(true);
        prepareTextBlockToRecieveOrRemoveCharacters(b);
        removed = b->deleteCharacter(k - g);
        deletedSomething = true;
        composingRegion.set(userCursorPos - static_cast<int>(removed.length()), userCursorPos);
        composingRegion.setComposingText(VNUnicodeString());
        textBlockCursor->decrementIndexInTextBlock(g);
        userCursorPos -= g;

        if (textBlockCursor->getIndexInTextBlock() == 0) {
            const int i = textBlockCursor->getIndexOfCurrentTextBlockInVector();
            VNTextBlock* p = blockAt(i - 1);
            if (b->getLength() == 0 && b->getIsSpaceEnabled()) {
                userCursorPos += 1;
                moveCursorToPosition(userCursorPos);
                setSpaceFlagOnTextBlock(b, false);
            } else if (p && b->getLength() == 0 && !b->getIsSpaceEnabled() &&
                       !p->getIsSpaceEnabled() && !p->isNewLineTextBlock() &&
                       ((!p->getIsSymbolsTextBlock() && !p->getIsPunctuationInside()) ||
                        p->isSmileyTextBlock())) {
                textBlockCursor->updateTextBlockCursor(p, p->getLength());
                if (p->isSmileyTextBlock()) {
                    p->setIsSymbolsTextBlock(false);
                    p->setIsEmojiTextBlock(false);
                    p->setIsPunctuationInside(false);
                }
            }
        }
        VNTextBlock* c = textBlockCursor->getCurrentTextBlock();
        if (textBlockCursor->getIndexInTextBlock() == 0) {
            c->setIsAccuratelyTyped(false);
            if (c->getLength() == 0) {
                c->setIsSymbolsTextBlock(false);
                c->setIsEmojiTextBlock(false);
                c->setIsPunctuationInside(false);
            }
            updateShiftState(true);
            clearCandidates();
            if (!c->getIsPunctuationInside()) {
                if (dataCollector) dataCollector->processEvent(VNEventType::TD, {0});
                justDeletedTB = true;
            }
        }
        const int idx = textBlockCursor->getIndexInTextBlock();
        const int s = userCursorPos - idx;
        const int e = userCursorPos + c->getLength() + (c->getIsSpaceEnabled() ? 1 : 0) - idx;
        // An empty block leaves the word before it composing.
        composingRegion.setComposingRegionForTextBlock(
            s == e ? textBlockCursor->getPreviousTextBlock() : c, e, false);
        expectCursorUpdates("deleteCharacterAt", -g);
    });
    if (!deletedSomething) return;
    communicator->markDeleted(removed);
    speak(removed, true);
}
