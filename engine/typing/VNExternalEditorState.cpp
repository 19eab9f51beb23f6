#include "VNExternalEditorState.h"

#include <algorithm>
#include <string>

VNUnicodeString VNExternalEditorState::displayString() const {
    return "SCREEN: <" + text + ">[" + std::to_string(composingStart).c_str() + "," +
           std::to_string(composingEnd).c_str() + "] [" + std::to_string(selectionStart).c_str() +
           "," + std::to_string(selectionEnd).c_str() + "] ";
}

void VNExternalEditorState::replaceComposingText(const VNUnicodeString& with) {
    const int length = static_cast<int>(text.length());
    if (composingStart < 0) composingStart = composingEnd = selectionStart;
    const int start = std::clamp(composingStart, 0, length);
    const int end = std::clamp(composingEnd, start, length);
    const int newLength = static_cast<int>(with.length());
    int cursor = selectionStart;
    if (cursor >= end) {
        cursor += newLength - (end - start);
    } else if (cursor >= start) {
        const bool endsWithSpace = newLength > 0 && with[with.length() - 1] == u' ';
        cursor =
            endsWithSpace ? start + newLength : std::max(start, start + newLength - (end - cursor));
    }
    text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), with);
    composingStart = start;
    composingEnd = start + newLength;
    selectionStart = selectionEnd = cursor;
}
