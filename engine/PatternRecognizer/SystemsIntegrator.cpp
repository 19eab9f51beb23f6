#include "SystemsIntegrator.h"

#include <algorithm>
#include <utility>

#include "VNAsyncDawgManager.h"
#include "VNDawg.h"
#include "VNException.h"
#include "VNFile.h"
#include "VNKeyboard.h"
#include "VNKeys.h"
#include "VNTapsToWords.h"

namespace {
// Index of "en-US" in the archive's language-tag table.
constexpr int kEnglishUS = 13;
} // namespace

SystemsIntegrator::SystemsIntegrator(VNLanguageData& data) : data_(data) {}

SystemsIntegrator::~SystemsIntegrator() = default;

void SystemsIntegrator::loadKeyboardData(std::shared_ptr<VNFile>& layout,
                                         std::shared_ptr<VNFile>& common) {
    utilities_.loadKeyboardData(layout, common);
    setBlindMode(false);
}

void SystemsIntegrator::initSecondaryUserWords(std::shared_ptr<VNFile> file) {
    if (!file || !file->good()) return;
    for (VNUnicodeString& line : file->getLines(true, false, kVNPackMemberKey))
        secondaryUserWords_.emplace(std::move(line), true);
}

void SystemsIntegrator::setBlindMode(bool blind) {
    blindMode_ = blind;
    blindModeWords_.clear();
    // Typed exactly, these two short words are almost always meant as typed,
    // though their taps decode just as well to neighbours ("in", "me").
    if (data_.languageIndex == kEnglishUS && !blind) {
        blindModeWords_.emplace_back("on");
        blindModeWords_.emplace_back("mr");
    }
}

bool SystemsIntegrator::setSpaceBreaksEnabled(bool enabled) {
    return tapsToWords_ && tapsToWords_->setSpaceBreaksEnabled(enabled);
}

bool SystemsIntegrator::getSpaceBreaksEnabled() const {
    return tapsToWords_ && tapsToWords_->getSpaceBreaksEnabled();
}

bool SystemsIntegrator::setMissingTapsEnabled(bool enabled) {
    return tapsToWords_ && tapsToWords_->setMissingTapsEnabled(enabled);
}

bool SystemsIntegrator::getMissingTapsEnabled() const {
    return tapsToWords_ && tapsToWords_->getMissingTapsEnabled();
}

bool SystemsIntegrator::wordExists(const VNUnicodeString& word, bool ignoreCase) {
    return utilities_.isWordInDictionary(word, ignoreCase);
}

std::shared_ptr<VNKeyboard> SystemsIntegrator::getKeyboard() {
    return utilities_.getKeyboard();
}

bool SystemsIntegrator::isInUserSlang(const VNUnicodeString& word) const {
    if (secondaryUserWords_.empty()) return false;
    std::shared_ptr<const VNDawg> userGraph = VNAsyncDawgManager::shared().getDawg();
    for (const VNUnicodeString& piece : word.split(" ", -1)) {
        if (secondaryUserWords_.contains(piece) &&
            !(userGraph && userGraph->contains(piece, false, nullptr)))
            return true;
    }
    return false;
}

std::vector<VNUnicodeString> SystemsIntegrator::getCandidatesForRequest(VNRequest& request) {
    if (!tapsToWords_)
        VN_THROW(PlainException, "No taps-to-words search is linked to the systems integrator.");
    const CGPoint* points = request.points.data();
    const size_t count = request.points.size();
    std::shared_ptr<VNKeyboard> keyboard = utilities_.getKeyboard();
    VNUnicodeString typed =
        keyboard ? keyboard->lettersFromPoints(points, count) : VNUnicodeString();

    foundWords_.clear();
    const VNUnicodeString* previous1 =
        request.firstPreviousToken.empty() ? nullptr : &request.firstPreviousToken;
    const VNUnicodeString* previous2 =
        request.secondPreviousToken.empty() ? nullptr : &request.secondPreviousToken;
    tapsToWords_->findBestWordForTaps(points, count, foundWords_, previous1, previous2,
                                      &request.text);
    return orderCandidates(foundWords_, typed);
}

std::vector<VNUnicodeString>
SystemsIntegrator::orderCandidates(std::vector<VNFoundWord>& found,
                                   const VNUnicodeString& typed) const {
    // A top word that only the pack's secondary list offers, and that the
    // user never adopted, gives way to the best ordinary word.
    if (found.size() >= 2 && isInUserSlang(found[0].word)) {
        auto ordinary = std::find_if(found.begin() + 1, found.end(),
                                     [&](const VNFoundWord& f) { return !isInUserSlang(f.word); });
        if (ordinary != found.end()) std::rotate(found.begin(), ordinary, ordinary + 1);
    }

    std::vector<VNUnicodeString> result;
    result.reserve(std::min(found.size(), kMaxCandidates));
    for (size_t i = 0; i < found.size() && i < kMaxCandidates; ++i)
        result.push_back(found[i].word);

    if (!blindMode_) {
        const VNUnicodeString lower = typed.lowerCaseString();
        auto entry = std::find(blindModeWords_.begin(), blindModeWords_.end(), lower);
        if (entry != blindModeWords_.end()) {
            for (size_t j = 1; j < result.size(); ++j) {
                if (result[j].onlyLettersString().lowerCaseString() == *entry) {
                    std::swap(result[0], result[j]);
                    break;
                }
            }
        }
    }
    return result;
}
