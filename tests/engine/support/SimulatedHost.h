#pragma once
// A host text field for the typing controller's tests. It holds the text, the
// selection and the composing region in `editorState`, applies the engine's
// edits to them as a host does, records every callback (RecordingListener)
// and reports its selection changes back to the controller the way the test
// chooses: not at all, after each input event (as a real host posts them),
// or at once, from inside the callback that moved the cursor.

#include <functional>

#include "RecordingListener.h"

namespace vantle::test {

class SimulatedHost : public RecordingListener {
public:
    enum class Echo { None, AfterEvent, Immediate };

    // Where selection changes go; usually the controller's
    // cursorSelectionChanged.
    std::function<void(int start, int end)> selectionObserver;
    Echo echo = Echo::AfterEvent;

    // The composing region is replaced literally by the new text. The cursor
    // keeps its place after the same text when it stood after the region, and
    // its distance from the region's end when it stood inside it (unless the
    // new text ends with a space, which the cursor then follows).
    void onSetComposingText(VNUnicodeString text) override;
    void onSetComposingRegion(int start, int end) override;
    void onChangeSelection(int start, int end) override;
    // BACKSPACE: the host deletes the grapheme before its cursor.
    void onMessageReceived(VNMessageType type, const VNUnicodeString& text) override;

    // --- What the user or the application does to the field --------------
    // Puts text and cursor in place without telling anyone.
    void reset(const VNUnicodeString& text, int cursor);
    void userMovesCursor(int position) { userSelects(position, position); }
    void userSelects(int start, int end);
    // The application replaces [start, start + length) by text; the cursor
    // follows as a host's does.
    void outsideEdit(int start, int length, const VNUnicodeString& text);

    // Delivers the selection change the host still owes (AfterEvent mode).
    void deliverNotices();

    const VNUnicodeString& text() const { return editorState.text; }
    int cursor() const { return editorState.selectionStart; }
    // Every position where a host cursor can stand: the grapheme boundaries.
    std::vector<int> boundaries() const;

private:
    void selectionMoved();
    void clampRegion();

    bool owesNotice = false;
};

} // namespace vantle::test
