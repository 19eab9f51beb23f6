// A language pack whose text members are arbitrary, loaded through the
// engine facade as the keyboard loads one: loading may fail only with an
// engine exception, and a pack that loads must type a word.
//
// The input is cut at each 0xFF byte into, in order: the keyboard list, the
// layout of the keyboard named "QWERTY", the common layout, the legacy
// layout, the settings and the word list (one word a line). A part that is
// not there leaves its member out of the pack.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "PackWriter.h"
#include "VNException.h"
#include "VantleAPI.h"
#include "VantleListenerInterface.h"

namespace {

class QuietHost : public VantleListenerInterface {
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

const char* const kMembers[] = {"keyboards/keyboard_list.txt.xxx",
                                "keyboards/keyboard-Android-QWERTY.txt.xxx",
                                "keyboards/keyboard-Android-common.txt.xxx",
                                "keyboards/keyboard-ASCII.txt.xxx", "engine/settings.json.xxx"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }

    std::string bytes;
    try {
        vantle::pack::PackWriter writer;
        writer.setInfo("fuzz", "en-US");
        for (size_t i = 0; i < std::size(kMembers) && i < parts.size(); ++i)
            writer.addMember(kMembers[i], parts[i]);
        if (parts.size() > std::size(kMembers)) {
            std::vector<std::string> words;
            const std::string& list = parts[std::size(kMembers)];
            for (size_t start = 0; start < list.size();) {
                size_t end = list.find('\n', start);
                if (end == std::string::npos) end = list.size();
                if (end > start) words.push_back(list.substr(start, end - start));
                start = end + 1;
            }
            writer.addWordGraph("wordlists/wordlist-master-ASCII.dawg", words);
        }
        bytes = writer.bytes();
    } catch (const std::exception&) {
        return 0; // not a pack the writer can make
    }

    std::string path = fuzzInputPath(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    QuietHost host;
    VantleAPI api(host);
    try {
        api.setResourceFile(path.c_str(), "");
        api.loadResources();
    } catch (const Vantle::Exception&) {
        return 0;
    }
    api.setPlatformKeyboardSize(320, 216);
    api.startTypingSession(false);
    for (const auto& [character, point] : api.getKeymapForKeyboard(kVNKeyboardIDQWERTY, false)) {
        api.sendTap(static_cast<float>(point.x), static_cast<float>(point.y), 0, 0, "");
        if (character.length() > 3) break;
    }
    api.space(1.0f);
    api.backspace(1.0f);
    api.endTypingSession();
    return 0;
}
