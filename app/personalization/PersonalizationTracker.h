#pragma once
// The word counter of personalization: every word of the texts a fetch
// brings, with how often it came, plus the three dictionaries the cloud
// backup keeps. It takes no lock of its own: PersonalizationManager holds
// its lock around every use.

#include "CountedSet.h"

#include <Value.h>

#include <optional>
#include <string_view>

namespace vantle {

class PersonalizationTracker {
public:
    PersonalizationTracker();

    // A new empty count and new empty backup dictionaries; the
    // personalization dictionary is left as it is (it is never made).
    void reset();

    // Counts every word of the text: Unicode word segments (UAX #29) that
    // hold a letter or a digit, exactly as written ("The" and "the" are
    // two words, "don't" is one, numbers count).
    void tokenizeContent(std::string_view text);

    // {word: count} of everything counted since the last reset.
    Dictionary keywordsDictionary() const { return countedKeywordSet_.dictionary(); }

    const CountedSet& countedKeywordSet() const { return countedKeywordSet_; }
    Dictionary& achievements() { return achievements_; }
    Dictionary& userDictionaryWords() { return userDictionaryWords_; }
    Dictionary& autoDictionaryWords() { return autoDictionaryWords_; }
    const std::optional<Dictionary>& personalizationDictionary() const {
        return personalizationDictionary_;
    }

    // Per key the larger whole number of the stored and the given value.
    void mergeAchievementsDictionary(const Dictionary& achievements);
    // Backups of these are read but not merged.
    void mergeUserDictionary(const Dictionary&) {}
    void mergeAutoDictionary(const Dictionary&) {}
    void mergePersonalizationDictionary(const Dictionary&) {}

private:
    CountedSet countedKeywordSet_;
    Dictionary achievements_;
    Dictionary userDictionaryWords_;
    Dictionary autoDictionaryWords_;
    std::optional<Dictionary> personalizationDictionary_;
};

} // namespace vantle
