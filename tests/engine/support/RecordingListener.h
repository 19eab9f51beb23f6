#pragma once
// A listener that records every callback, in order, as one readable line, and
// answers the engine's questions from an editor state the test sets. Lines
// look like: onSetComposingRegion(3,5), onSetComposingText("abc"),
// onMessageReceived(3,"..."), onReceiveSuggestions(["a","b"],0,0).

#include <string>
#include <utility>
#include <vector>

#include "VantleListenerInterface.h"

namespace vantle::test {

class RecordingListener : public VantleListenerInterface {
public:
    // Messages as (type, UTF-8 text), as messages() gives them.
    using Message = std::pair<int, std::string>;
    using Messages = std::vector<Message>;

    void onSetComposingText(VNUnicodeString text) override;
    void onSetComposingRegion(int start, int end) override;
    void onChangeSelection(int start, int end) override;
    VNExternalEditorState onRequestEditorState() override;
    VNUnicodeString onRequestTextBeforeCursor(unsigned long count) override;
    void onSpeak(const VNUnicodeString& text) override;
    void onBeginBatchEdit() override;
    void onEndBatchEdit() override;
    void onCaseChanged(bool upperCase) override;
    void onCapitalizationModeChanged(VNCapitalizationMode mode) override;
    void onMessageReceived(VNMessageType type, const VNUnicodeString& text) override;
    void onDictionaryModified(VNDictionaryChangeEvent event, const VNUnicodeString& word) override;
    void onRequestAdditionalSuggestions(const VNUnicodeString& word) override;
    void onReceiveSuggestions(const std::vector<VNUnicodeString>& words,
                              int selectedIndex) override;
    void onReceiveSuggestions(const std::vector<VNUnicodeString>& words, int selectedIndex,
                              VNSuggestionsType type) override;
    void onSelectedSuggestionChanged(int index) override;
    void onChangeKeyboardLayout(VNKeyboardID keyboard) override;

    // What onRequestEditorState answers (and onRequestTextBeforeCursor reads).
    VNExternalEditorState editorState;

    const std::vector<std::string>& calls() const { return calls_; }
    // The recorded lines of one callback, by name ("onMessageReceived").
    std::vector<std::string> callsNamed(const std::string& name) const;
    // Every onMessageReceived, as (type, UTF-8 text).
    const Messages& messages() const { return messages_; }
    // Current nesting of begin/end batch; unbalanced ends drive it negative.
    int batchDepth() const { return batchDepth_; }
    int maxBatchDepth() const { return maxBatchDepth_; }
    void clear();

private:
    void record(std::string line) { calls_.push_back(std::move(line)); }

    std::vector<std::string> calls_;
    Messages messages_;
    int batchDepth_ = 0;
    int maxBatchDepth_ = 0;
};

} // namespace vantle::test
