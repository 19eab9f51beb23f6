#pragma once
// The one object through which the typing controller and the engine facade
// reach word recognition: turns a request into the ranked suggestion texts,
// answers whether a word is known and carries the search's switches.
//
// The operations the typing controller relies on are virtual so that its
// tests can put scripted candidates in place of real recognition.

#include <memory>
#include <unordered_map>
#include <vector>

#include "VNFoundWord.h"
#include "VNLanguageData.h"
#include "VNRequest.h"
#include "VNUnicodeString.h"
#include "VantleUtilities.h"

class VNFile;
class VNKeyboard;
class VNTapsToWords;

class SystemsIntegrator {
public:
    // Most candidates a request returns.
    static constexpr size_t kMaxCandidates = 20;

    explicit SystemsIntegrator(VNLanguageData& data);
    virtual ~SystemsIntegrator();
    SystemsIntegrator(const SystemsIntegrator&) = delete;
    SystemsIntegrator& operator=(const SystemsIntegrator&) = delete;

    static const char* getVersion() { return "SystemsIntegrator v2.53"; }

    // Loads the keyboard layout (common may be empty), then refreshes the
    // blind-mode words for the loaded language.
    void loadKeyboardData(std::shared_ptr<VNFile>& layout, std::shared_ptr<VNFile>& common);
    // Every line of the enciphered member becomes a secondary user word; a
    // missing or empty file leaves the list empty.
    void initSecondaryUserWords(std::shared_ptr<VNFile> file);

    void setBlindMode(bool blind);
    bool getBlindMode() const { return blindMode_; }
    bool setSpaceBreaksEnabled(bool enabled);
    bool getSpaceBreaksEnabled() const;
    bool setMissingTapsEnabled(bool enabled);
    bool getMissingTapsEnabled() const;
    void postload() { utilities_.postload(); }

    // The ranked suggestion texts for the request, best first, at most
    // kMaxCandidates. The search must be linked first.
    virtual std::vector<VNUnicodeString> getCandidatesForRequest(VNRequest& request);
    virtual bool wordExists(const VNUnicodeString& word, bool ignoreCase);
    virtual std::shared_ptr<VNKeyboard> getKeyboard();

    // The integrator's own rules over the search's found words, for the
    // letters typed: secondary-user-word demotion, the cap, and the
    // blind-mode preference.
    std::vector<VNUnicodeString> orderCandidates(std::vector<VNFoundWord>& found,
                                                 const VNUnicodeString& typed) const;

    void setTapsToWords(std::shared_ptr<VNTapsToWords> tapsToWords) {
        tapsToWords_ = std::move(tapsToWords);
    }
    const std::shared_ptr<VNTapsToWords>& getTapsToWords() const { return tapsToWords_; }
    VantleUtilities& getUtilities() { return utilities_; }
    const std::vector<VNUnicodeString>& getBlindModeWords() const { return blindModeWords_; }
    // The found words of the last request.
    const std::vector<VNFoundWord>& getFoundWords() const { return foundWords_; }
    bool isSecondaryUserWord(const VNUnicodeString& word) const {
        return secondaryUserWords_.contains(word);
    }

private:
    bool isInUserSlang(const VNUnicodeString& word) const;

    VNLanguageData& data_;
    bool blindMode_ = false;
    std::vector<VNFoundWord> foundWords_;
    std::unordered_map<VNUnicodeString, bool, VNUnicodeStringHash, VNUnicodeStringEqual>
        secondaryUserWords_;
    VantleUtilities utilities_;
    std::vector<VNUnicodeString> blindModeWords_;
    std::shared_ptr<VNTapsToWords> tapsToWords_;
};
