#pragma once
// The loaded language's settings: filled from the language pack's settings
// when a language loads, read by word recognition, the typing controller and
// the grammar conditions.

#include <vector>

#include "VNUnicodeString.h"

struct VNLanguageData {
    bool tallCandies = false;
    bool rightToLeft = false;
    bool usesCaps = true;
    // Position of the language tag in the archive's tag table; 13 is "en-US",
    // the language the engine assumes until a pack says otherwise.
    int languageIndex = 13;
    // Used until a pack brings its own lists; the first punctuation mark is
    // the one a double space types.
    std::vector<VNUnicodeString> punctuations{".", ",", "?", "!", ";", ":"};
    // A context word equal to one of these ends the sentence before the word
    // being recognised.
    std::vector<VNUnicodeString> fullStops{".", "?", "!", ":", ";"};
};
