#include "VNUserDictionary.h"

#include "VNAsyncDawgManager.h"

namespace {

class SharedUserWordGraph : public VNUserDictionary {
public:
    bool addWord(const VNUnicodeString& word) override {
        return VNAsyncDawgManager::shared().addWord(word);
    }

    std::vector<VNUnicodeString> removeWord(const VNUnicodeString& word, bool ignoreCase) override {
        VNAsyncDawgManager& manager = VNAsyncDawgManager::shared();
        std::vector<VNUnicodeString> stored;
        if (!ignoreCase) {
            if (manager.builder().containsWord(word.utf8String())) stored.push_back(word);
        } else {
            // The lookup that found the word ignored case, so the stored form
            // may differ from the one the user sees ("Vantle" for "vantle").
            const VNUnicodeString wanted = word.lowerCaseString();
            for (const std::string& entry : manager.builder().words()) {
                VNUnicodeString form(entry);
                if (form.lowerCaseString() == wanted) stored.push_back(form);
            }
        }
        std::vector<VNUnicodeString> removed;
        for (const VNUnicodeString& form : stored)
            if (manager.removeWord(form)) removed.push_back(form);
        return removed;
    }
};

} // namespace

VNUserDictionary& VNUserDictionary::shared() {
    static SharedUserWordGraph dictionary;
    return dictionary;
}
