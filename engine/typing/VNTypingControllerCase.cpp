// Case of the next letter, the space-bar state and spoken feedback.

#include "VNDataCollector.h"
#include "VNLanguageData.h"
#include "VNLocale.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VNTypingController.h"
#include "VantleListenerInterface.h"

bool VNTypingController::isInPunctuation(const VNUnicodeString& text) const {
    for (const VNUnicodeString& mark : languageData.punctuations)
        if (mark.length() == 1 && mark == text) return true;
    return false;
}

void VNTypingController::updateShiftState(bool force) {
    if (!languageData.usesCaps) {
        if (shifted) {
            shifted = false;
            userPressedShift = false;
            listener.onCaseChanged(false);
        }
        return;
    }
    bool old = shifted;
    shifted = false;
    bool notify = force;
    const VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
    int index = textBlockCursor->getIndexOfCurrentTextBlockInVector();
    if (current && current->getLength() == 0) {
        const VNTextBlock* previous = index > 0 ? blockAt(index - 1) : nullptr;
        if (index == 0 || previous == nullptr ||
            (previous->isEndSentence() && previous->getIsSpaceEnabled()) ||
            previous->isBeginSentence() || previous->isNewLineTextBlock()) {
            shifted = true;
            notify = true;
        }
    }
    switch (capitalizationMode) {
    case VNCapitalizationMode_WORDS:
        if (current && !current->getIsPunctuationInside() &&
            textBlockCursor->getIndexInTextBlock() == 0)
            shifted = true;
        break;
    case VNCapitalizationMode_ALL_CHARACTERS:
        shifted = true;
        break;
    case VNCapitalizationMode_NONE:
        shifted = false;
        break;
    default:
        break;
    }
    if (notify || shifted != old) {
        listener.onCaseChanged(shifted);
        userPressedShift = false;
    }
}

void VNTypingController::shiftPressed(const std::string& /*reason*/, bool byUser) {
    lastInputTime = vn_get_time();
    shifted = !shifted;
    if (byUser) {
        if (dataCollector) dataCollector->processEvent(VNEventType::SH, {shifted});
        userPressedShift = true;
    }
    listener.onCaseChanged(shifted);
}

void VNTypingController::sendSpacebarState(bool force) {
    int state = getSpaceBarState();
    if (state != lastSpacebarState || force) {
        lastSpacebarState = state;
        listener.onMessageReceived(static_cast<VNMessageType>(state), VNUnicodeString());
    }
}

void VNTypingController::speak(VNUnicodeString text, bool deleted) {
    if (correctionMode != VNCorrectionMode_NORMAL || !voiceFeedback) return;
    static const std::pair<const char*, const char*> kNames[] = {
        {".", "period"},
        {",", "comma"},
        {"?", "question mark"},
        {"!", "exclamation mark"},
        {"'s", "apostrophe s"},
        {":", "colon"},
        {";", "semicolon"},
        {"\n", "new line"},
        {")", "right parenthesis"},
        {"(", "left parenthesis"},
        {"'", "single quote"},
        {"\"", "quote"},
        {"\\", "back slash"},
        {" ", "space"},
        {"¥", "yen"},
        {"£", "pound"},
        {"·", "middle dot"},
    };
    for (const auto& [mark, name] : kNames) {
        if (text == VNUnicodeString(mark)) {
            text = VNUnicodeString(name);
            break;
        }
    }
    if (deleted) text = VNUnicodeString("deleted ") + text;
    listener.onSpeak(text);
}

void VNTypingController::speak(const VNTextBlock* block, bool deleted, bool force) {
    // A block is spoken when the user chose its candidate by cycling.
    if (block && (force || block->getUserSelectedSuggestion())) speak(block->getText(), deleted);
}
