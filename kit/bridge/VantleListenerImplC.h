#pragma once
// The listener the engine calls back through. Each callback goes to a plain
// function that takes the API manager as an untyped instance and passes the
// call on to the manager's client.

#include <VantleListenerInterface.h>

#include <vector>

class VantleListenerImplC : public VantleListenerInterface {
public:
    VantleListenerImplC() = default;
    ~VantleListenerImplC() override = default;

    void setObjInstance(void* instance);
    void* objInstance() const { return keyboardInstance_; }

    void sendComposingText(void* instance, const VNUnicodeString& text);
    void sendComposingRegion(void* instance, int start, int end);

    void onSetComposingText(VNUnicodeString text) override;
    void onSetComposingRegion(int start, int end) override;
    void onChangeSelection(int start, int end) override;
    VNExternalEditorState onRequestEditorState() override;
    void onSpeak(const VNUnicodeString& text) override;
    void onBeginBatchEdit() override;
    void onEndBatchEdit() override;
    void onCaseChanged(bool upperCase) override;
    void onCapitalizationModeChanged(VNCapitalizationMode mode) override;
    void onMessageReceived(VNMessageType type, const VNUnicodeString& text) override;
    void onDictionaryModified(VNDictionaryChangeEvent event, const VNUnicodeString& word) override;
    using VantleListenerInterface::onReceiveSuggestions;
    void onReceiveSuggestions(const std::vector<VNUnicodeString>& words, int selectedIndex,
                              VNSuggestionsType type) override;
    void onSelectedSuggestionChanged(int index) override;

private:
    // The instance as the callbacks need it; a callback without one is a
    // programming error and stops the process.
    void* instance() const;

    void* keyboardInstance_ = nullptr;
};

// The callback functions (the instance is the VantleAPIManager).
void sendComposingTextToClient(void* instance, const VNUnicodeString& text);
void sendComposingRegionToClient(void* instance, int start, int end);
void sendChangeSelectionToClient(void* instance, int start, int end);
VNExternalEditorState getStateFromClient(void* instance);
void sendSpeakToClient(void* instance, const VNUnicodeString& text);
void sendBeginBatchEditToClient(void* instance);
void sendEndBatchEditToClient(void* instance);
void sendCaseChangeToClient(void* instance, bool upperCase);
void sendCapsChangeToClient(void* instance, VNCapitalizationMode mode);
void sendMessageReceivedToClient(void* instance, VNMessageType type, const VNUnicodeString& text);
void sendOnDictionaryModifiedToClient(void* instance, VNDictionaryChangeEvent event,
                                      const VNUnicodeString& word);
void sendSuggestionsToClient(void* instance, const std::vector<VNUnicodeString>& words,
                             int selectedIndex, VNSuggestionsType type);
void sendSelectedSuggestionsChangedToClient(void* instance, int index);
