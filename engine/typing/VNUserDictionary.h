#pragma once
// The user's own word list as the typing controller and auto-learn change
// it. The engine hands them an adapter over its user-word graph; tests hand
// them a recording one.

#include <vector>

#include "VNUnicodeString.h"

class VNUserDictionary {
public:
    virtual ~VNUserDictionary() = default;

    // True when the word was not there before.
    virtual bool addWord(const VNUnicodeString& word) = 0;
    // Removes every stored form of the word (every form that equals it
    // without regard to case when ignoreCase) and returns the forms removed.
    virtual std::vector<VNUnicodeString> removeWord(const VNUnicodeString& word,
                                                    bool ignoreCase) = 0;

    // The process's user-word graph (VNAsyncDawgManager::shared()).
    static VNUserDictionary& shared();
};
