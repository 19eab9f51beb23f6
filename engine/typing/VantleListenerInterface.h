#pragma once
// Everything the engine wants the host field to do, and everything it must
// learn from it, passes through this interface. The embedding side implements
// it and owns it; it must outlive the facade built over it. Callbacks arrive
// synchronously, inside the facade call that caused them.

#include <vector>

#include "VNExternalEditorState.h"
#include "VNFacadeEnumerations.h"
#include "VNUnicodeString.h"

class VantleListenerInterface {
public:
    // The slot order below is part of the interface: implementations override
    // in place, and nothing may be inserted between existing slots.
    virtual void onSetComposingText(VNUnicodeString text) = 0;
    virtual void onSetComposingRegion(int start, int end) = 0;
    virtual void onChangeSelection(int start, int end) = 0;
    virtual VNExternalEditorState onRequestEditorState() = 0;
    // The engine never asks for this; an implementation need not answer.
    virtual VNUnicodeString onRequestTextBeforeCursor(unsigned long count) {
        (void)count;
        return {};
    }
    virtual void onSpeak(const VNUnicodeString& text) = 0;
    virtual void onBeginBatchEdit() = 0;
    virtual void onEndBatchEdit() = 0;
    virtual void onCaseChanged(bool upperCase) = 0;
    virtual void onCapitalizationModeChanged(VNCapitalizationMode mode) = 0;
    virtual void onMessageReceived(VNMessageType type, const VNUnicodeString& text) = 0;
    virtual void onDictionaryModified(VNDictionaryChangeEvent event,
                                      const VNUnicodeString& word) = 0;
    virtual void onRequestAdditionalSuggestions(const VNUnicodeString& word) { (void)word; }
    virtual void onReceiveSuggestions(const std::vector<VNUnicodeString>& words,
                                      int selectedIndex) {
        (void)words;
        (void)selectedIndex;
    }
    virtual void onReceiveSuggestions(const std::vector<VNUnicodeString>& words, int selectedIndex,
                                      VNSuggestionsType type) = 0;
    virtual void onSelectedSuggestionChanged(int index) = 0;
    virtual void onChangeKeyboardLayout(VNKeyboardID keyboard) { (void)keyboard; }
    virtual ~VantleListenerInterface() = default;

protected:
    VantleListenerInterface() = default;
    VantleListenerInterface(const VantleListenerInterface&) = default;
    VantleListenerInterface& operator=(const VantleListenerInterface&) = default;
};

namespace StaticVariables {
// The listener of the most recently built facade; kept for diagnostics only.
inline VantleListenerInterface* listener = nullptr;
} // namespace StaticVariables
