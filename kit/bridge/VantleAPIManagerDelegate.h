#pragma once
// The API manager's client: where every engine callback ends up.

#include <TextInput.h>
#include <VNExternalEditorState.h>
#include <VNFacadeEnumerations.h>
#include <VNUnicodeString.h>

#include <string>
#include <vector>

class VantleAPIManagerDelegate {
public:
    virtual ~VantleAPIManagerDelegate() = default;

    virtual void setSelection(vantle::TextRange range) = 0;
    virtual VNExternalEditorState getKeyboardState() = 0;
    virtual bool replaceComposingText(const VNUnicodeString& text) = 0;
    virtual void storeComposingRangeStart(int start, int end) = 0;
    virtual void messageReceivedFromAPI(VNMessageType type, const std::string& message) = 0;
    virtual void dictionaryModifiedFromAPIWithEvent(VNDictionaryChangeEvent event,
                                                    const std::string& word) = 0;
    virtual void suggestionsFromAPI(const std::vector<std::string>& suggestions, int selectedIndex,
                                    VNSuggestionsType suggestionType) = 0;
    virtual void selectedSuggestionsChangedFromAPI(int index) = 0;
    virtual void sendSpeakFromAPI(const std::string& text) = 0;
    // 0 session start without a loaded pack, 1 long press failed, 2 shift
    // toggle or session end failed.
    virtual void respondToAPIError(int code) = 0;
};
