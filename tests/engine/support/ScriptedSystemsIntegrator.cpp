/*
 * Stands in for word recognition with a table of scripted candidates and a set of known words,
 * logging each request before answering it.
 */
#include "ScriptedSystemsIntegrator.h"

#include "VNKeyboard.h"

namespace vantle::test {

ScriptedSystemsIntegrator::ScriptedSystemsIntegrator(VNLanguageData& data)
    : SystemsIntegrator(data), keyboard_(makeQwertyKeyboard()) {}

void ScriptedSystemsIntegrator::script(const VNUnicodeString& typed,
                                       std::vector<VNUnicodeString> candidates) {
    scripted_[typed] = std::move(candidates);
}

std::vector<VNUnicodeString>
ScriptedSystemsIntegrator::getCandidatesForRequest(VNRequest& request) {
    requests_.push_back(request);
    // The typed text is looked up as given, without lower-casing. This comes before the empty
    // check, so a test can script an answer for empty text as well.
    if (auto it = scripted_.find(request.text); it != scripted_.end()) return it->second;
    if (request.text.empty()) return {};
    return {request.text};
}

bool ScriptedSystemsIntegrator::wordExists(const VNUnicodeString& word, bool ignoreCase) {
    if (known_.contains(word)) return true;
    if (!ignoreCase) return false;
    const VNUnicodeString lower = word.lowerCaseString();
    // The set is ordered by the exact spelling, so a match that ignores case has to walk it.
    for (const VNUnicodeString& known : known_)
        if (known.lowerCaseString() == lower) return true;
    return false;
}

} // namespace vantle::test
