/*
 * Answers the engine's candidate, word-type and key queries from tables the test fills, and logs
 * candidate requests and noise texts for it to read back.
 */
#include "ScriptedCandidates.h"

namespace vantle::test {

std::vector<VNUnicodeString> ScriptedCandidates::getCandidates(const std::vector<CGPoint>& points,
                                                               const VNUnicodeString& previous1,
                                                               const VNUnicodeString& previous2,
                                                               const VNUnicodeString& text) {
    // Logged before the lookup, so a request that falls through to the default answer is kept too.
    requests.push_back({points, previous1, previous2, text});
    // script() stores its keys in lower case, so "Teh" finds the answer scripted for "teh".
    auto found = answers.find(text.lowerCaseString());
    return found == answers.end() ? defaultAnswer : found->second;
}

int ScriptedCandidates::getDictionaryWordType(const VNUnicodeString& word, bool ignoreCase) {
    auto in = [&](const std::set<VNUnicodeString>& words) {
        if (words.count(word)) return true;
        if (!ignoreCase) return false;
        for (const VNUnicodeString& w : words)
            if (w.lowerCaseString() == word.lowerCaseString()) return true;
        return false;
    };
    // The main dictionary is asked first: a word in both sets is type 0, and one in neither is
    // type 2.
    if (in(mainWords)) return 0;
    if (in(userWords)) return 1;
    return 2;
}

VNUnicodeString ScriptedCandidates::getNearestChar(CGPoint point) {
    auto found = keys.find({point.x, point.y});
    return found == keys.end() ? VNUnicodeString() : found->second;
}

void ScriptedCandidates::updateNoiseEstimation(const std::vector<CGPoint>&,
                                               const VNUnicodeString& text, int) {
    noiseUpdates.push_back(text);
}

} // namespace vantle::test
