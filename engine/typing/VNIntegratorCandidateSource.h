#pragma once
// The typing controller's view of word recognition in a loaded engine: every
// question goes to the systems integrator, its keyboard and its key-tap
// recognizer. Before a language is loaded there is no keyboard and no search;
// the questions then get the answers of an empty engine (no candidates, no
// keyboard, nothing known) instead of failing.

#include "VNCandidateSource.h"

class SystemsIntegrator;

class VNIntegratorCandidateSource : public VNCandidateSource {
public:
    explicit VNIntegratorCandidateSource(SystemsIntegrator& integrator) : integrator_(integrator) {}

    std::vector<VNUnicodeString> getCandidates(const std::vector<CGPoint>& points,
                                               const VNUnicodeString& previous1,
                                               const VNUnicodeString& previous2,
                                               const VNUnicodeString& text) override;
    int getDictionaryWordType(const VNUnicodeString& word, bool ignoreCase) override;
    std::shared_ptr<VNKeyboard> getKeyboard() override;
    bool hasKeyboard(VNKeyboardID id) override;
    VNKeyboardID getActiveKeyboardID() override;
    void setActiveKeyboardID(VNKeyboardID id) override;
    VNUnicodeString getNearestChar(CGPoint point) override;
    bool getSpaceBreaksEnabled() override;
    bool getMissingTapsEnabled() override;
    void updateNoiseEstimation(const std::vector<CGPoint>& points, const VNUnicodeString& text,
                               int limit) override;

private:
    SystemsIntegrator& integrator_;
};
