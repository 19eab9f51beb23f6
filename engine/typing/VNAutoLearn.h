#pragma once
// Learns words the user keeps typing although the engine does not know them.
// A word accepted once goes into a small temporary dictionary; accepted again
// while it is there, it is promoted to the user dictionary. What "accepted"
// means is read from a short history of gesture events.

#include <deque>
#include <memory>
#include <vector>

#include "VNEventType.h"
#include "VNUnicodeString.h"

class VantleListenerInterface;
class VNDataCollector;
class SystemsIntegrator;

class VNAutoLearn {
public:
    static constexpr size_t kMaxEvents = 5;
    static constexpr size_t kMaxTemporaryWords = 30;
    // Learned words are longer than kMinWordLength and shorter than
    // kMaxWordLength UTF-16 units.
    static constexpr size_t kMinWordLength = 2;
    static constexpr size_t kMaxWordLength = 20;

    VNAutoLearn(SystemsIntegrator* systemsIntegrator,
                std::shared_ptr<VNDataCollector> dataCollector, VantleListenerInterface& listener);

    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }

    // Records the event and acts on the history; nothing while disabled.
    void sendEvent(VNEventType event);
    void addEvent(VNEventType event);
    void processEvents();

    void setLastSelectedWord(const VNUnicodeString& word, bool lowerCase);
    const VNUnicodeString& getLastSelectedWord() const { return lastSelectedWord; }

    bool isWordInTempDictionary(const VNUnicodeString& word, bool lowerCase) const;
    bool addWordToTempDictionary(const VNUnicodeString& word);
    void addWordToVantleDictionary(const VNUnicodeString& word);

    // n < 0: the newest event; 0: the oldest; otherwise the event at n - 1.
    // Throws when n reaches beyond the history.
    VNEventType getPreviousEvent(int n) const;
    size_t eventCount() const { return events.size(); }

    std::vector<VNUnicodeString> getWordsInTemporaryDictionary() const;
    void setWordsInTemporaryDictionary(const std::vector<VNUnicodeString>& words);

private:
    std::deque<VNUnicodeString> temporaryDictionary;
    VNUnicodeString lastSelectedWord;
    SystemsIntegrator* systemsIntegrator;
    std::shared_ptr<VNDataCollector> dataCollector;
    VantleListenerInterface& listener;
    std::deque<VNEventType> events;
    bool enabled = true;
};
