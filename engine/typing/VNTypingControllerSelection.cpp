// Host cursor moves and selections, the composing region, and the echoes of
// the controller's own edits.

#include <algorithm>

#include "VNAssert.h"
#include "VNConsistencyChecker.h"
#include "VNDataCollector.h"
#include "VNException.h"
#include "VNLocale.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VNTypingController.h"
#include "VantleListenerInterface.h"

// --- Composing region and cursor -------------------------------------------

std::pair<int, int> VNTypingController::regionForTB(const VNTextBlock* block,
                                                    bool withSpace) const {
    int start = 0;
    for (const VNTextBlock* b : textBlocks) {
        if (b == block) {
            int end = start + b->getLength() + ((withSpace && b->getIsSpaceEnabled()) ? 1 : 0);
            return {start, end};
        }
        start += b->getLengthWithSpace();
    }
    printTextBlocks(false);
    VN_THROW(PlainException, "Text block was not in the vector.");
}

void VNTypingController::moveCursorToPosition(int position) {
    userCursorPos = position;
    listener.onChangeSelection(position, position);
}

void VNTypingController::setUserCursor(int position, const std::string& /*reason*/) {
    userCursorPos = position;
}

void VNTypingController::expectCursorUpdates(const std::string& /*reason*/, int n) {
    echoTracker.expectCursorUpdates(n, userCursorPos, vn_get_time());
}

void VNTypingController::underlineCurrentTextBlock(bool flag) {
    if (correctionMode != VNCorrectionMode_NORMAL) {
        composingRegion.collapseAtCursor();
        return;
    }
    VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
    int k = textBlockCursor->getIndexInTextBlock();
    if (current && k >= 1 && current->getLength() > 0) {
        int start = userCursorPos - k;
        composingRegion.set(start, start + current->getLength());
        return;
    }
    VNTextBlock* previous = textBlockCursor->getPreviousTextBlock();
    int i = textBlockCursor->getIndexOfCurrentTextBlockInVector();
    if (previous == nullptr || previous == current || previous->getIsSymbolsTextBlock() ||
        previous->isNewLineTextBlock()) {
        composingRegion.collapseAtCursor();
        return;
    }
    VNTextBlock* twoBack = blockAt(i - 2);
    if (!previous->getIsPunctuationInside() || i < 2 || previous->getIsSpaceEnabled() ||
        (twoBack && twoBack->getIsSpaceEnabled()) || flag || twoBack == nullptr) {
        int end = userCursorPos - (previous->getIsSpaceEnabled() ? 1 : 0);
        composingRegion.set(end - previous->getLength(), end);
        return;
    }
    // A punctuation mark glued to the word before it: that word composes.
    int end = userCursorPos - previous->getLength();
    composingRegion.set(end - twoBack->getLength(), end);
}

// --- Selection -------------------------------------------------------------

void VNTypingController::updateTextBlockCursorBasedOnCursorPosition(int position) {
    if (position < 0) position = listener.onRequestEditorState().selectionStart;
    bool changed = position != userCursorPos;
    userCursorPos = position;
    textBlockCursor->updateToPosition(position, listener);
    if (changed || echoTracker.hasPendingHostSelection()) {
        updateShiftState(false);
        lastDeletedTextBlock = nullptr;
        clearCandidates();
    }
}

int VNTypingController::deleteAnySelectedText(VNExternalEditorState& state, bool sendToHost) {
    VN_ASSERT(!sendToHost || inBatchEdit);
    int a = state.selectionStart;
    int b = state.selectionEnd;
    if (a == b) return 0;
    if (a > b) std::swap(a, b);
    int length = static_cast<int>(state.text.length());
    a = std::clamp(a, 0, length);
    b = std::clamp(b, 0, length);
    expectCursorUpdates("deleteAnySelectedText", a - b);
    state.selectionStart = a;
    state.selectionEnd = a;
    std::u16string units = state.text.units();
    units.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
    state.text = VNUnicodeString(std::move(units));
    if (sendToHost) {
        // The host's selection is the composing region since it was reported.
        composingRegion.set(a, b);
        composingRegion.setComposingText(VNUnicodeString());
        userCursorPos = a;
    }
    if (dataCollector) dataCollector->processEvent(VNEventType::SEL_DEL, {a, b});
    return b - a;
}

bool VNTypingController::selectedTextAndConsistencyCheck(bool checkOnly, bool deleteInHost) {
    if (!echoTracker.hasPendingHostSelection()) return false;
    echoTracker.setPendingHostSelection(checkOnly);
    bool wasShifted = shifted;
    VNExternalEditorState state = listener.onRequestEditorState();
    if (checkOnly) {
        if (state.selectionStart != state.selectionEnd) return true;
        shifted = wasShifted;
        return false;
    }
    int removed = deleteAnySelectedText(state, deleteInHost);
    parseExistingText(state.text, std::max(state.selectionStart, 0), false);
    if (removed > 0) return true;
    shifted = wasShifted;
    return false;
}

void VNTypingController::cursorSelectionChanged(int start, int end) {
    if (inBatchEdit) {
        echoTracker.deferSelectionChange(start, end);
        return;
    }
    if (!typingSessionActive) {
        echoTracker.noteSelection(start, end);
        return;
    }
    if (absorbEcho(start, end)) return;
    editBatch("cursorSelectionChanged", [&] { applySelectionChange(start, end); });
}

bool VNTypingController::absorbEcho(int start, int end) {
    // A host reports every cursor move, the controller's own ones included. A
    // cursor where the controller put it is such an echo: nothing changes,
    // not even the composing region the edit left. The host's text is not
    // read for this; what the host can give of it may be cut short, and edits
    // from outside arrive as new typing sessions.
    if (!echoTracker.isEcho(start, end, userCursorPos) ||
        textBlockCursor->lostIntegrity(&textBlocks))
        return false;
    echoTracker.absorbEcho(start, end);
    return true;
}

void VNTypingController::applySelectionChange(int start, int end) {
    const auto [oldStart, oldEnd] = echoTracker.noteSelection(start, end);

    try {
        textBlockCursor->testIntegrity(&textBlocks);
    } catch (const Vantle::TBCursorIntegrityError& error) {
        VNUnicodeString report("Generated at cursorSelectionChanged\n");
        report += error.message().c_str();
        consistencyChecker->sendErrorReport(report);
        VNExternalEditorState state = listener.onRequestEditorState();
        parseExistingText(state.text, std::max(state.selectionStart, 0), true);
        if (dataCollector)
            dataCollector->processEvent(VNEventType::REPARSE, {state.text, userCursorPos});
        echoTracker.resetIgnoreNextCursorUpdateCount();
        return;
    }
    if (!consistencyChecker->areSelectionPositionsValid(std::max(oldStart, 0), std::max(oldEnd, 0),
                                                        start, end))
        return;

    VNExternalEditorState state = listener.onRequestEditorState();
    // A position past the host's text stands for its end.
    const int length = static_cast<int>(state.text.length());
    start = std::min(start, length);
    end = std::min(end, length);
    const bool selection = start != end;
    if (!consistencyChecker->isTextBlockTextEqualsToScreenText(state.text)) {
        // The host text changed behind the keyboard's back.
        textChangedOutside = true;
        parseExistingText(state.text, start, false);
        echoTracker.setPendingHostSelection(selection);
        if (selection) composingRegion.set(std::min(start, end), std::max(start, end));
        return;
    }
    echoTracker.setPendingHostSelection(selection);
    if (start != userCursorPos || selection) cursorMovedByUser = true;
    updateTextBlockCursorBasedOnCursorPosition(start);
    if (selection) {
        // The next edit replaces the selection: it becomes the composing
        // region, so deleting it in the host removes exactly the selected text.
        composingRegion.set(std::min(start, end), std::max(start, end));
    } else {
        // With the cursor at rest, a word left in two pieces by an earlier
        // edit joins up again, as does a word with a following "'s".
        if (!mergeTextBlocksCheck()) apostropheSmergeCheck();
        underlineCurrentTextBlock(false);
    }
    echoTracker.resetIgnoreNextCursorUpdateCount();
}
