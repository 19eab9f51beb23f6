#include "RecordingListener.h"

#include <algorithm>

namespace vantle::test {

namespace {

std::string quoted(const VNUnicodeString& text) {
    return "\"" + text.utf8String() + "\"";
}

std::string numbers(std::initializer_list<long long> values) {
    std::string out;
    for (long long v : values) {
        if (!out.empty()) out += ",";
        out += std::to_string(v);
    }
    return out;
}

std::string list(const std::vector<VNUnicodeString>& words) {
    std::string out = "[";
    for (size_t i = 0; i < words.size(); ++i)
        out += (i ? "," : "") + quoted(words[i]);
    return out + "]";
}

} // namespace

void RecordingListener::onSetComposingText(VNUnicodeString text) {
    record("onSetComposingText(" + quoted(text) + ")");
}

void RecordingListener::onSetComposingRegion(int start, int end) {
    record("onSetComposingRegion(" + numbers({start, end}) + ")");
}

void RecordingListener::onChangeSelection(int start, int end) {
    record("onChangeSelection(" + numbers({start, end}) + ")");
}

VNExternalEditorState RecordingListener::onRequestEditorState() {
    record("onRequestEditorState()");
    return editorState;
}

VNUnicodeString RecordingListener::onRequestTextBeforeCursor(unsigned long count) {
    record("onRequestTextBeforeCursor(" + std::to_string(count) + ")");
    size_t end =
        std::min<size_t>(std::max(editorState.selectionStart, 0), editorState.text.length());
    size_t start = end > count ? end - count : 0;
    return editorState.text.takeFromTo(start, end);
}

void RecordingListener::onSpeak(const VNUnicodeString& text) {
    record("onSpeak(" + quoted(text) + ")");
}

void RecordingListener::onBeginBatchEdit() {
    record("onBeginBatchEdit()");
    maxBatchDepth_ = std::max(maxBatchDepth_, ++batchDepth_);
}

void RecordingListener::onEndBatchEdit() {
    record("onEndBatchEdit()");
    --batchDepth_;
}

void RecordingListener::onCaseChanged(bool upperCase) {
    record(std::string("onCaseChanged(") + (upperCase ? "true" : "false") + ")");
}

void RecordingListener::onCapitalizationModeChanged(VNCapitalizationMode mode) {
    record("onCapitalizationModeChanged(" + numbers({mode}) + ")");
}

void RecordingListener::onMessageReceived(VNMessageType type, const VNUnicodeString& text) {
    record("onMessageReceived(" + numbers({type}) + "," + quoted(text) + ")");
    messages_.emplace_back(static_cast<int>(type), text.utf8String());
}

void RecordingListener::onDictionaryModified(VNDictionaryChangeEvent event,
                                             const VNUnicodeString& word) {
    record("onDictionaryModified(" + numbers({event}) + "," + quoted(word) + ")");
}

void RecordingListener::onRequestAdditionalSuggestions(const VNUnicodeString& word) {
    record("onRequestAdditionalSuggestions(" + quoted(word) + ")");
}

void RecordingListener::onReceiveSuggestions(const std::vector<VNUnicodeString>& words,
                                             int selectedIndex) {
    record("onReceiveSuggestions(" + list(words) + "," + numbers({selectedIndex}) + ")");
}

void RecordingListener::onReceiveSuggestions(const std::vector<VNUnicodeString>& words,
                                             int selectedIndex, VNSuggestionsType type) {
    record("onReceiveSuggestions(" + list(words) + "," + numbers({selectedIndex, type}) + ")");
}

void RecordingListener::onSelectedSuggestionChanged(int index) {
    record("onSelectedSuggestionChanged(" + numbers({index}) + ")");
}

void RecordingListener::onChangeKeyboardLayout(VNKeyboardID keyboard) {
    record("onChangeKeyboardLayout(" + numbers({static_cast<long long>(keyboard)}) + ")");
}

std::vector<std::string> RecordingListener::callsNamed(const std::string& name) const {
    std::vector<std::string> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [&](const std::string& line) { return line.starts_with(name + "("); });
    return out;
}

void RecordingListener::clear() {
    calls_.clear();
    messages_.clear();
    batchDepth_ = maxBatchDepth_ = 0;
}

} // namespace vantle::test
