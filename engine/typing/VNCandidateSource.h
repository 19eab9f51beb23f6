#pragma once
// What the typing controller needs from word recognition and the keyboard:
// the candidates for one word, dictionary questions, the keyboard pages and
// the noise estimate. The engine hands the controller an adapter over its
// systems integrator; tests hand it scripted answers.

#include <memory>
#include <vector>

#include "VNFacadeEnumerations.h"
#include "VNGeometry.h"
#include "VNUnicodeString.h"

class VNKeyboard;

class VNCandidateSource {
public:
    virtual ~VNCandidateSource() = default;

    // Ranked candidate texts for one word, best first. previous1 is the
    // farther and previous2 the nearer context token; either may be empty.
    virtual std::vector<VNUnicodeString> getCandidates(const std::vector<CGPoint>& points,
                                                       const VNUnicodeString& previous1,
                                                       const VNUnicodeString& previous2,
                                                       const VNUnicodeString& text) = 0;

    // 0: in the main word graph, 1: only in the user's, 2: in neither.
    virtual int getDictionaryWordType(const VNUnicodeString& word, bool ignoreCase) = 0;
    bool wordExists(const VNUnicodeString& word, bool ignoreCase) {
        return getDictionaryWordType(word, ignoreCase) != 2;
    }

    virtual std::shared_ptr<VNKeyboard> getKeyboard() = 0;
    virtual bool hasKeyboard(VNKeyboardID id) = 0;
    virtual VNKeyboardID getActiveKeyboardID() = 0;
    virtual void setActiveKeyboardID(VNKeyboardID id) = 0;
    // The nearest key's character on the current page; empty when none.
    virtual VNUnicodeString getNearestChar(CGPoint point) = 0;

    virtual bool getSpaceBreaksEnabled() = 0;
    virtual bool getMissingTapsEnabled() = 0;

    // Feeds a finished word's touch points to the key-tap noise estimate.
    virtual void updateNoiseEstimation(const std::vector<CGPoint>& points,
                                       const VNUnicodeString& text, int limit) = 0;
};
