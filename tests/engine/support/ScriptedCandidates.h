#pragma once
// Candidates scripted by the test in place of word recognition: the answer
// for a typed text is what the test put there (matched without regard to
// case), else the default answer. Every request is kept.

#include <map>
#include <set>
#include <vector>

#include "VNCandidateSource.h"
#include "VNKeyboardID.h"

namespace vantle::test {

class ScriptedCandidates : public VNCandidateSource {
public:
    struct Request {
        std::vector<CGPoint> points;
        VNUnicodeString previous1;
        VNUnicodeString previous2;
        VNUnicodeString text;
    };

    void script(const VNUnicodeString& typed, std::vector<VNUnicodeString> candidates) {
        answers[typed.lowerCaseString()] = std::move(candidates);
    }
    std::vector<VNUnicodeString> defaultAnswer;

    std::vector<VNUnicodeString> getCandidates(const std::vector<CGPoint>& points,
                                               const VNUnicodeString& previous1,
                                               const VNUnicodeString& previous2,
                                               const VNUnicodeString& text) override;

    // Words of the main dictionary (type 0) and of the user's (type 1).
    std::set<VNUnicodeString> mainWords;
    std::set<VNUnicodeString> userWords;
    int getDictionaryWordType(const VNUnicodeString& word, bool ignoreCase) override;

    std::shared_ptr<VNKeyboard> getKeyboard() override { return nullptr; }
    bool hasKeyboard(VNKeyboardID id) override { return keyboards.count(id) > 0; }
    VNKeyboardID getActiveKeyboardID() override { return activeKeyboard; }
    void setActiveKeyboardID(VNKeyboardID id) override { activeKeyboard = id; }
    // The character of each scripted key point; empty elsewhere.
    VNUnicodeString getNearestChar(CGPoint point) override;
    std::map<std::pair<double, double>, VNUnicodeString> keys;

    bool getSpaceBreaksEnabled() override { return false; }
    bool getMissingTapsEnabled() override { return true; }
    void updateNoiseEstimation(const std::vector<CGPoint>& points, const VNUnicodeString& text,
                               int limit) override;

    std::set<VNKeyboardID> keyboards{kVNKeyboardIDQWERTY, kVNKeyboardIDNumbers,
                                     kVNKeyboardIDSymbols, kVNKeyboardIDEmojis};
    VNKeyboardID activeKeyboard = kVNKeyboardIDQWERTY;

    std::vector<Request> requests;
    std::vector<VNUnicodeString> noiseUpdates;

private:
    std::map<VNUnicodeString, std::vector<VNUnicodeString>> answers;
};

} // namespace vantle::test
