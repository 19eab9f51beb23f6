#pragma once
// Loads the keyboard layout from the language pack and answers dictionary
// questions for the systems integrator.

#include <memory>
#include <vector>

#include "VNUnicodeString.h"

class VNFile;
class VNKeyboard;
class VNTapsToWords;

class VantleUtilities {
public:
    VantleUtilities();
    ~VantleUtilities();

    // Reads the layout lines (and the common lines when the pack has the
    // common layout file, else the legacy format is used), then builds a new
    // keyboard from them. Deciphering and layout errors propagate.
    void loadKeyboardData(std::shared_ptr<VNFile>& layout, std::shared_ptr<VNFile>& common);
    // Rebuilds the current keyboard from the lines read last; nothing happens
    // before a layout was loaded.
    void rebuildKeyboard();
    void setUseAppleSymbols(bool useAppleSymbols);
    bool getUseAppleSymbols() const { return useAppleSymbols_; }

    // 0: in the pack's main word graph; 1: only in the user's word graph;
    // 2: in neither.
    int getDictionaryWordType(const VNUnicodeString& word, bool ignoreCase) const;
    bool isWordInDictionary(const VNUnicodeString& word, bool ignoreCase) const;

    void postload() { loaded_ = true; }
    bool isLoaded() const { return loaded_; }

    void setTapsToWords(std::shared_ptr<VNTapsToWords> tapsToWords) {
        tapsToWords_ = std::move(tapsToWords);
    }
    const std::shared_ptr<VNKeyboard>& getKeyboard() const { return keyboard_; }

private:
    bool loaded_ = false;
    bool useAllAccents_ = false;
    bool useAppleSymbols_ = false;
    bool legacy_ = false;
    std::vector<VNUnicodeString> layoutLines_;
    std::vector<VNUnicodeString> commonLines_;
    std::shared_ptr<VNTapsToWords> tapsToWords_;
    std::shared_ptr<VNKeyboard> keyboard_;
};
