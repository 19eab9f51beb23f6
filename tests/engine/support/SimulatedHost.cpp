/*
 * Plays the host text field: engine callbacks are first recorded by the base class, then applied
 * to `editorState`. User and application edits change the same state directly. Both routes end in
 * selectionMoved(), which reports at once, notes a debt for deliverNotices(), or does nothing,
 * depending on `echo`. Positions are UTF-16 unit offsets into the text.
 */
#include "SimulatedHost.h"

#include <algorithm>

namespace vantle::test {

namespace {

// Works on raw UTF-16 units and expects 0 <= start <= end <= length; outsideEdit clamps its range
// before calling.
VNUnicodeString replaced(const VNUnicodeString& text, int start, int end,
                         const VNUnicodeString& with) {
    std::u16string units = text.units();
    units.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), with.units());
    return VNUnicodeString(std::move(units));
}

} // namespace

void SimulatedHost::clampRegion() {
    const int length = static_cast<int>(editorState.text.length());
    // A negative start means there is no region, and clamping it would turn that into a region at
    // 0.
    if (editorState.composingStart < 0) return;
    editorState.composingStart = std::clamp(editorState.composingStart, 0, length);
    editorState.composingEnd =
        std::clamp(editorState.composingEnd, editorState.composingStart, length);
}

void SimulatedHost::onSetComposingText(VNUnicodeString text) {
    RecordingListener::onSetComposingText(text);
    editorState.replaceComposingText(text);
    selectionMoved();
}

void SimulatedHost::onSetComposingRegion(int start, int end) {
    RecordingListener::onSetComposingRegion(start, end);
    // The ends may come in either order; (5,3) becomes 3..5 before it is clamped to the text.
    editorState.composingStart = std::min(start, end);
    editorState.composingEnd = std::max(start, end);
    clampRegion();
}

void SimulatedHost::onChangeSelection(int start, int end) {
    RecordingListener::onChangeSelection(start, end);
    const int length = static_cast<int>(editorState.text.length());
    editorState.selectionStart = std::clamp(start, 0, length);
    // The end is held at or after the start, so (5,3) gives a bare cursor at 5, whereas
    // userSelects(5,3) selects 3..5.
    editorState.selectionEnd = std::clamp(end, editorState.selectionStart, length);
    selectionMoved();
}

void SimulatedHost::onMessageReceived(VNMessageType type, const VNUnicodeString& text) {
    RecordingListener::onMessageReceived(type, text);
    if (type != VNMessageType_BACKSPACE) return;
    VNExternalEditorState& s = editorState;
    if (s.selectionStart != s.selectionEnd) {
        // With a selection, backspace removes just the selected text and no grapheme before it.
        outsideEdit(s.selectionStart, s.selectionEnd - s.selectionStart, VNUnicodeString());
        return;
    }
    if (s.selectionStart <= 0) return;
    int length = s.text.lengthOfPreviousGraphemeAt(s.selectionStart);
    outsideEdit(s.selectionStart - length, length, VNUnicodeString());
}

void SimulatedHost::reset(const VNUnicodeString& text, int cursor) {
    editorState = VNExternalEditorState();
    editorState.text = text;
    editorState.selectionStart = editorState.selectionEnd = cursor;
    // A notice owed from the previous text would report a selection the test did not make.
    owesNotice = false;
}

void SimulatedHost::userSelects(int start, int end) {
    const int length = static_cast<int>(editorState.text.length());
    editorState.selectionStart = std::clamp(std::min(start, end), 0, length);
    editorState.selectionEnd = std::clamp(std::max(start, end), 0, length);
    // A cursor the user places ends the engine's composing region.
    editorState.composingStart = editorState.composingEnd = -1;
    selectionMoved();
}

void SimulatedHost::outsideEdit(int start, int length, const VNUnicodeString& text) {
    VNExternalEditorState& s = editorState;
    const int size = static_cast<int>(s.text.length());
    start = std::clamp(start, 0, size);
    int end = std::clamp(start + length, start, size);
    s.text = replaced(s.text, start, end, text);
    const int grow = static_cast<int>(text.length()) - (end - start);
    // Moves a position along with the edit. Replacing [2,5) by one unit gives grow = -2: 7 becomes
    // 5, 4 lands after the new text at 3, and 2 stays. A cursor exactly at an insertion point has
    // position == end, so it ends up after the inserted text.
    auto follow = [&](int position) {
        if (position >= end) return position + grow;
        if (position > start) return start + static_cast<int>(text.length());
        return position;
    };
    s.selectionStart = follow(s.selectionStart);
    s.selectionEnd = follow(s.selectionEnd);
    s.composingStart = s.composingEnd = -1;
    selectionMoved();
}

void SimulatedHost::selectionMoved() {
    if (echo == Echo::Immediate) {
        if (selectionObserver)
            selectionObserver(editorState.selectionStart, editorState.selectionEnd);
        return;
    }
    // Only a flag is kept, so several moves within one event lead to a single notice carrying the
    // final selection.
    if (echo == Echo::AfterEvent) owesNotice = true;
}

void SimulatedHost::deliverNotices() {
    if (!owesNotice) return;
    // Cleared before the observer runs: if the observer moves the cursor again, that new debt
    // survives for the next delivery.
    owesNotice = false;
    if (selectionObserver) selectionObserver(editorState.selectionStart, editorState.selectionEnd);
}

std::vector<int> SimulatedHost::boundaries() const {
    // Position 0 is there even for empty text, so callers can pick from the list without checking.
    // For "a😊b" the result is 0, 1, 3, 4.
    std::vector<int> out{0};
    const VNUnicodeString& t = editorState.text;
    for (int i = 0; i < static_cast<int>(t.length());) {
        i += t.lengthOfNextGraphemeAt(i);
        out.push_back(i);
    }
    return out;
}

} // namespace vantle::test
