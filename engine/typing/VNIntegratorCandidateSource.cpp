#include "VNIntegratorCandidateSource.h"

#include "SystemsIntegrator.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"
#include "VNRequest.h"
#include "VNTapsToWords.h"

std::vector<VNUnicodeString> VNIntegratorCandidateSource::getCandidates(
    const std::vector<CGPoint>& points, const VNUnicodeString& previous1,
    const VNUnicodeString& previous2, const VNUnicodeString& text) {
    if (!integrator_.getTapsToWords()) return {};
    VNRequest request(points, previous1, previous2, text, false);
    return integrator_.getCandidatesForRequest(request);
}

int VNIntegratorCandidateSource::getDictionaryWordType(const VNUnicodeString& word,
                                                       bool ignoreCase) {
    if (!integrator_.getTapsToWords()) return 2;
    return integrator_.getUtilities().getDictionaryWordType(word, ignoreCase);
}

std::shared_ptr<VNKeyboard> VNIntegratorCandidateSource::getKeyboard() {
    return integrator_.getKeyboard();
}

bool VNIntegratorCandidateSource::hasKeyboard(VNKeyboardID id) {
    std::shared_ptr<VNKeyboard> keyboard = integrator_.getKeyboard();
    return keyboard && keyboard->isValidKeyboardID(id);
}

VNKeyboardID VNIntegratorCandidateSource::getActiveKeyboardID() {
    std::shared_ptr<VNKeyboard> keyboard = integrator_.getKeyboard();
    return keyboard ? keyboard->getCurrentKeyboardID() : kVNKeyboardIDQWERTY;
}

void VNIntegratorCandidateSource::setActiveKeyboardID(VNKeyboardID id) {
    if (std::shared_ptr<VNKeyboard> keyboard = integrator_.getKeyboard())
        keyboard->setCurrentKeyboardID(id);
}

VNUnicodeString VNIntegratorCandidateSource::getNearestChar(CGPoint point) {
    std::shared_ptr<VNKeyboard> keyboard = integrator_.getKeyboard();
    return keyboard ? keyboard->getNearestChar(point) : VNUnicodeString();
}

bool VNIntegratorCandidateSource::getSpaceBreaksEnabled() {
    return integrator_.getSpaceBreaksEnabled();
}

bool VNIntegratorCandidateSource::getMissingTapsEnabled() {
    return integrator_.getMissingTapsEnabled();
}

void VNIntegratorCandidateSource::updateNoiseEstimation(const std::vector<CGPoint>& points,
                                                        const VNUnicodeString& text, int limit) {
    const std::shared_ptr<VNTapsToWords>& search = integrator_.getTapsToWords();
    if (!search || !search->getKeyTapRecognizer() || points.empty()) return;
    // The recognizer's last argument is an age limit for its windows; the
    // controller passes its own (9999), which the windows read as "keep".
    search->getKeyTapRecognizer()->updateNoiseEstimation(points.data(), points.size(), text,
                                                         static_cast<double>(limit));
}
