/*
 * Applies the engine's edits to an in-memory editor state and holds back the selection report
 * until deliverNotices runs. Several edits within one event therefore give a single report,
 * carrying the final selection. Setting only the composing region owes no report.
 */
#include "TypingHost.h"

#include <algorithm>

namespace vantle::tools {

void TypingHost::replace(int start, int end, const VNUnicodeString& with) {
    state_.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), with);
}

void TypingHost::onSetComposingText(VNUnicodeString text) {
    state_.replaceComposingText(text);
    owesNotice_ = true;
}

void TypingHost::onSetComposingRegion(int start, int end) {
    const int length = static_cast<int>(state_.text.length());
    // The ends may come in either order: with 5 units of text, (9, 2) becomes 2 to 5.
    state_.composingStart = std::clamp(std::min(start, end), 0, length);
    state_.composingEnd = std::clamp(std::max(start, end), state_.composingStart, length);
}

void TypingHost::onChangeSelection(int start, int end) {
    const int length = static_cast<int>(state_.text.length());
    state_.selectionStart = std::clamp(start, 0, length);
    state_.selectionEnd = std::clamp(end, state_.selectionStart, length);
    owesNotice_ = true;
}

void TypingHost::onMessageReceived(VNMessageType type, const VNUnicodeString&) {
    if (type != VNMessageType_BACKSPACE) return;
    VNExternalEditorState& s = state_;
    int start = s.selectionStart;
    int end = s.selectionEnd;
    if (start == end) {
        if (start <= 0) return;
        start -= s.text.lengthOfPreviousGraphemeAt(start);
    }
    replace(start, end, VNUnicodeString());
    s.selectionStart = s.selectionEnd = start;
    s.composingStart = s.composingEnd = -1;
    owesNotice_ = true;
}

void TypingHost::clear() {
    state_ = VNExternalEditorState();
    owesNotice_ = false;
}

void TypingHost::deliverNotices() {
    if (!owesNotice_) return;
    // Cleared before the call, so an edit the observer causes owes a new notice that is not wiped
    // out afterwards.
    owesNotice_ = false;
    if (selectionObserver) selectionObserver(state_.selectionStart, state_.selectionEnd);
}

} // namespace vantle::tools
