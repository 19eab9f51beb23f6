#pragma once
// A systems integrator whose recognition is scripted: tests of the typing
// controller say which candidates a word's typed text yields and which words
// are known, and read back every request the controller made. The keyboard is
// a plain QWERTY layout unless the test sets another.

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "SystemsIntegrator.h"
#include "TinyRecognition.h"

namespace vantle::test {

class ScriptedSystemsIntegrator : public SystemsIntegrator {
public:
    explicit ScriptedSystemsIntegrator(VNLanguageData& data);

    // The candidates, best first, answered for a request whose typed text is
    // `typed`. Unscripted requests answer the typed text alone (nothing to
    // correct), or nothing when it is empty.
    void script(const VNUnicodeString& typed, std::vector<VNUnicodeString> candidates);
    // Words that wordExists knows; matched exactly, or in lower case when the
    // caller ignores case.
    void addKnownWord(const VNUnicodeString& word) { known_.insert(word); }
    void setKeyboard(std::shared_ptr<VNKeyboard> keyboard) { keyboard_ = std::move(keyboard); }

    std::vector<VNUnicodeString> getCandidatesForRequest(VNRequest& request) override;
    bool wordExists(const VNUnicodeString& word, bool ignoreCase) override;
    std::shared_ptr<VNKeyboard> getKeyboard() override { return keyboard_; }

    // Every request made so far, in order.
    const std::vector<VNRequest>& requests() const { return requests_; }

private:
    std::map<VNUnicodeString, std::vector<VNUnicodeString>> scripted_;
    std::set<VNUnicodeString> known_;
    std::shared_ptr<VNKeyboard> keyboard_;
    std::vector<VNRequest> requests_;
};

} // namespace vantle::test
