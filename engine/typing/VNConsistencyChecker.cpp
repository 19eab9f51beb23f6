#include "VNConsistencyChecker.h"

#include "VNDataCollector.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VNTypingController.h"
#include "VantleListenerInterface.h"

bool VNConsistencyChecker::isTextBlockTextEqualsToScreenText(
    const VNUnicodeString& screenText) const {
    return typingController.getTextFromTextBlocks() == screenText;
}

bool VNConsistencyChecker::isTextStillValid(const VNUnicodeString& screenText,
                                            const std::vector<VNTextBlock*>* blocks,
                                            VNTextBlockCursor* cursor) const {
    if (!isTextBlockTextEqualsToScreenText(screenText)) return false;
    return cursor != nullptr && !cursor->lostIntegrity(blocks);
}

void VNConsistencyChecker::checkTextForConsistencyAndUpdate(const std::string& /*reason*/) {
    VNExternalEditorState state = listener.onRequestEditorState();
    if (isTextBlockTextEqualsToScreenText(state.text)) {
        typingController.getTextBlockCursor()->updateToPosition(state.selectionStart, listener);
        typingController.setUserCursor(state.selectionStart, "checkTextForConsistencyAndUpdate");
        typingController.underlineCurrentTextBlock(false);
        typingController.resetIgnoreNextCursorUpdateCount();
        return;
    }
    typingController.parseExistingText(state.text, state.selectionStart, false);
    if (const auto& collector = typingController.getDataCollector())
        collector->processEvent(VNEventType::REPARSE,
                                {state.text, typingController.getUserCursorPos()});
}

bool VNConsistencyChecker::areSelectionPositionsValid(int oldStart, int oldEnd, int newStart,
                                                      int newEnd) {
    if (oldStart < 0 || oldEnd < 0) return false;
    if (newStart >= 0 && newEnd >= 0) return true;
    checkTextForConsistencyAndUpdate(
        "areSelectionPositionsValid()- newSelEnd/newSelStart is negative");
    return false;
}

void VNConsistencyChecker::checkCursorPositionVSnumOfTextBlocks(
    int position, const std::vector<VNTextBlock*>& blocks) {
    if (blocks.size() == 1 && blocks.front()->getLength() == 0 && position > 0) {
        checkTextForConsistencyAndUpdate(
            "On update selection, looks like there is text, but have no textBlocks");
        return;
    }
    if (position >= 0) {
        typingController.getTextBlockCursor()->updateToPosition(position, listener);
        typingController.underlineCurrentTextBlock(false);
        return;
    }
    if (blocks.size() == 1 && blocks.front()->isVirgin()) {
        typingController.setUserCursor(0, "checkCursorPositionVSnumOfTextBlocks");
        typingController.getTextBlockCursor()->updateToPosition(0, listener);
        return;
    }
    checkTextForConsistencyAndUpdate("On update selection, cursor moved to negative position");
}

void VNConsistencyChecker::sendErrorReport(const VNUnicodeString& text) {
    listener.onMessageReceived(VNMessageType_ERROR,
                               VNUnicodeString("VNConsistencyChecker:: ") + text);
}
