#pragma once
// A listener that does nothing and answers an empty host field, for tests
// that need one but look at none of its calls. It overrides only what the
// interface requires, so the interface's own defaults stay in force.

#include "VantleListenerInterface.h"

namespace vantle::test {

class NullListener : public VantleListenerInterface {
public:
    void onSetComposingText(VNUnicodeString) override {}
    void onSetComposingRegion(int, int) override {}
    void onChangeSelection(int, int) override {}
    VNExternalEditorState onRequestEditorState() override { return {}; }
    void onSpeak(const VNUnicodeString&) override {}
    void onBeginBatchEdit() override {}
    void onEndBatchEdit() override {}
    void onCaseChanged(bool) override {}
    void onCapitalizationModeChanged(VNCapitalizationMode) override {}
    void onMessageReceived(VNMessageType, const VNUnicodeString&) override {}
    void onDictionaryModified(VNDictionaryChangeEvent, const VNUnicodeString&) override {}
    void onReceiveSuggestions(const std::vector<VNUnicodeString>&, int,
                              VNSuggestionsType) override {}
    void onSelectedSuggestionChanged(int) override {}
};

} // namespace vantle::test
