#include "VNAutoLearn.h"

#include <algorithm>

#include "SystemsIntegrator.h"
#include "VNAsyncDawgManager.h"
#include "VNDataCollector.h"
#include "VNException.h"
#include "VantleListenerInterface.h"

VNAutoLearn::VNAutoLearn(SystemsIntegrator* integrator, std::shared_ptr<VNDataCollector> collector,
                         VantleListenerInterface& l)
    : systemsIntegrator(integrator), dataCollector(std::move(collector)), listener(l) {}

void VNAutoLearn::sendEvent(VNEventType event) {
    if (!enabled) return;
    addEvent(event);
    processEvents();
}

void VNAutoLearn::addEvent(VNEventType event) {
    if (events.size() >= kMaxEvents) events.pop_front();
    events.push_back(event);
}

void VNAutoLearn::processEvents() {
    if (events.empty()) return;
    const VNEventType last = getPreviousEvent(-1);
    const VNEventType before = getPreviousEvent(static_cast<int>(events.size()) - 1);
    // Only moving on to the next word settles the one before it.
    if (last != VNEventType::SR && last != VNEventType::NEW_WORD_TAP) return;
    if (before == VNEventType::WORD_SELECTED) {
        if (isWordInTempDictionary(lastSelectedWord, false)) {
            addWordToVantleDictionary(lastSelectedWord);
        } else {
            addWordToTempDictionary(lastSelectedWord);
        }
    } else if (before == VNEventType::SU || before == VNEventType::SD) {
        // Reached by cycling: it only confirms a word seen before.
        if (isWordInTempDictionary(lastSelectedWord, false))
            addWordToVantleDictionary(lastSelectedWord);
    }
}

void VNAutoLearn::setLastSelectedWord(const VNUnicodeString& word, bool lowerCase) {
    lastSelectedWord = lowerCase ? word.lowerCaseString() : word;
}

bool VNAutoLearn::isWordInTempDictionary(const VNUnicodeString& word, bool lowerCase) const {
    const VNUnicodeString wanted = lowerCase ? word.lowerCaseString() : word;
    return std::find(temporaryDictionary.begin(), temporaryDictionary.end(), wanted) !=
           temporaryDictionary.end();
}

bool VNAutoLearn::addWordToTempDictionary(const VNUnicodeString& word) {
    if (word.length() <= kMinWordLength || word.length() >= kMaxWordLength) return false;
    if (systemsIntegrator && systemsIntegrator->wordExists(word, true)) return false;
    if (temporaryDictionary.size() >= kMaxTemporaryWords) temporaryDictionary.pop_front();
    if (dataCollector) dataCollector->processEvent(VNEventType::ATW, {word});
    temporaryDictionary.push_back(word);
    return true;
}

void VNAutoLearn::addWordToVantleDictionary(const VNUnicodeString& word) {
    auto found = std::find(temporaryDictionary.begin(), temporaryDictionary.end(), word);
    if (found == temporaryDictionary.end()) return;
    // The argument may be the entry itself.
    const VNUnicodeString learned = *found;
    temporaryDictionary.erase(found);
    if (systemsIntegrator && systemsIntegrator->wordExists(learned, false)) return;
    VNAsyncDawgManager::shared().addWord(learned);
    listener.onDictionaryModified(VNDictionaryChangeEvent_AUTO_LEARNED, learned);
    if (dataCollector) dataCollector->processEvent(VNEventType::ALW, {learned});
}

VNEventType VNAutoLearn::getPreviousEvent(int n) const {
    if (events.empty() || n > static_cast<int>(events.size()))
        VN_THROW(PlainException, "No event %d in an auto-learn history of %zu.", n, events.size());
    if (n < 0) return events.back();
    if (n == 0) return events.front();
    return events[static_cast<size_t>(n - 1)];
}

std::vector<VNUnicodeString> VNAutoLearn::getWordsInTemporaryDictionary() const {
    return {temporaryDictionary.begin(), temporaryDictionary.end()};
}

void VNAutoLearn::setWordsInTemporaryDictionary(const std::vector<VNUnicodeString>& words) {
    temporaryDictionary.assign(words.begin(), words.end());
    // A restored list keeps its newest entries within the limit.
    while (temporaryDictionary.size() > kMaxTemporaryWords)
        temporaryDictionary.pop_front();
}
