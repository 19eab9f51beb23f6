#pragma once
// A text field for the tools that type through the engine: it holds the
// text, the selection and the composing region, applies the engine's edits
// as a host field does, and reports its
// selection changes back after each input event, as a host posts them after
// the keyboard's event.

#include <functional>
#include <vector>

#include "VantleListenerInterface.h"

namespace vantle::tools {

class TypingHost : public VantleListenerInterface {
public:
    // Where selection changes go: the engine's cursorSelectionChanged.
    std::function<void(int start, int end)> selectionObserver;

    void onSetComposingText(VNUnicodeString text) override;
    void onSetComposingRegion(int start, int end) override;
    void onChangeSelection(int start, int end) override;
    VNExternalEditorState onRequestEditorState() override { return state_; }
    void onSpeak(const VNUnicodeString&) override {}
    void onBeginBatchEdit() override { ++batchDepth_; }
    void onEndBatchEdit() override { --batchDepth_; }
    void onCaseChanged(bool) override {}
    void onCapitalizationModeChanged(VNCapitalizationMode) override {}
    void onMessageReceived(VNMessageType type, const VNUnicodeString& text) override;
    void onDictionaryModified(VNDictionaryChangeEvent, const VNUnicodeString&) override {}
    void onReceiveSuggestions(const std::vector<VNUnicodeString>&, int,
                              VNSuggestionsType) override {}
    void onSelectedSuggestionChanged(int) override {}

    // Empties the field (the start of a new text).
    void clear();
    // Delivers the selection change the field still owes the engine.
    void deliverNotices();

    const VNUnicodeString& text() const { return state_.text; }
    int cursor() const { return state_.selectionStart; }
    int batchDepth() const { return batchDepth_; }

private:
    void replace(int start, int end, const VNUnicodeString& with);

    VNExternalEditorState state_;
    int batchDepth_ = 0;
    bool owesNotice_ = false;
};

} // namespace vantle::tools
