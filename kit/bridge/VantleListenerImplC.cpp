#include "VantleListenerImplC.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Checked in every build, not only in debug ones: carrying on without the
// instance would only fail later and less clearly.
void require(const void* pointer, const char* what) {
    if (pointer) return;
    std::fprintf(stderr, "Assertion failed: %s\n", what);
    std::abort();
}

} // namespace

void VantleListenerImplC::setObjInstance(void* instance) {
    require(instance, "objInstance != NULL");
    keyboardInstance_ = instance;
}

void* VantleListenerImplC::instance() const {
    require(keyboardInstance_, "keyboardInstance != NULL");
    return keyboardInstance_;
}

void VantleListenerImplC::sendComposingText(void* instance, const VNUnicodeString& text) {
    require(instance, "objInstance != NULL");
    sendComposingTextToClient(instance, text);
}

void VantleListenerImplC::sendComposingRegion(void* instance, int start, int end) {
    require(instance, "objInstance != NULL");
    sendComposingRegionToClient(instance, start, end);
}

void VantleListenerImplC::onSetComposingText(VNUnicodeString text) {
    sendComposingText(instance(), text);
}

void VantleListenerImplC::onSetComposingRegion(int start, int end) {
    sendComposingRegion(instance(), start, end);
}

void VantleListenerImplC::onChangeSelection(int start, int end) {
    sendChangeSelectionToClient(instance(), start, end);
}

VNExternalEditorState VantleListenerImplC::onRequestEditorState() {
    return getStateFromClient(instance());
}

void VantleListenerImplC::onSpeak(const VNUnicodeString& text) {
    sendSpeakToClient(instance(), text);
}

void VantleListenerImplC::onBeginBatchEdit() {
    sendBeginBatchEditToClient(instance());
}

void VantleListenerImplC::onEndBatchEdit() {
    sendEndBatchEditToClient(instance());
}

void VantleListenerImplC::onCaseChanged(bool upperCase) {
    sendCaseChangeToClient(instance(), upperCase);
}

void VantleListenerImplC::onCapitalizationModeChanged(VNCapitalizationMode mode) {
    sendCapsChangeToClient(instance(), mode);
}

void VantleListenerImplC::onMessageReceived(VNMessageType type, const VNUnicodeString& text) {
    sendMessageReceivedToClient(instance(), type, text);
}

void VantleListenerImplC::onDictionaryModified(VNDictionaryChangeEvent event,
                                               const VNUnicodeString& word) {
    sendOnDictionaryModifiedToClient(instance(), event, word);
}

void VantleListenerImplC::onReceiveSuggestions(const std::vector<VNUnicodeString>& words,
                                               int selectedIndex, VNSuggestionsType type) {
    sendSuggestionsToClient(instance(), words, selectedIndex, type);
}

void VantleListenerImplC::onSelectedSuggestionChanged(int index) {
    sendSelectedSuggestionsChangedToClient(instance(), index);
}
