/*
 * Records what the engine manager shows or changes as one formatted line per call, and passes word
 * changes and the user's stored words on through a VNDictionaryManager.
 */
#include "BridgeFakes.h"

#include <algorithm>

namespace vantle::test {

void RecordingControlDelegate::showSuggestions(const std::vector<std::string>& words,
                                               int selectedIndex, VNSuggestionsType type) {
    suggestions = words;
    if (!words.empty()) offered = words;
    calls.push_back("showSuggestions " + std::to_string(words.size()) + " " +
                    std::to_string(selectedIndex) + " " + std::to_string(static_cast<int>(type)));
}

void RecordingControlDelegate::dictionaryModifiedWithEvent(VNDictionaryChangeEvent event,
                                                           const std::string& word) {
    calls.push_back("dictionaryModifiedWithEvent " + std::to_string(static_cast<int>(event)) + " " +
                    word);
    // The event is reduced to a yes or no: learn the word or drop it.
    if (wordLists) wordLists->dictionaryModifiedWithWord(word, learnsWordForEvent(event));
}

std::size_t RecordingControlDelegate::count(const std::string& call) const {
    // Whole lines are compared, so arguments must be part of the text asked for.
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

void HostedInputViewController::addUserWordsToEngine() {
    if (!manager_) return;
    // A second call keeps the existing word lists and loads them again.
    if (!wordLists) wordLists = std::make_unique<VNDictionaryManager>();
    wordLists->setApiManager(&manager_->apiManager());
    wordLists->loadDictionary();
}

} // namespace vantle::test
