#include "VantleUtilities.h"

#include "VNAsyncDawgManager.h"
#include "VNDawg.h"
#include "VNFile.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"
#include "VNKeys.h"
#include "VNTapsToWords.h"

VantleUtilities::VantleUtilities() = default;
VantleUtilities::~VantleUtilities() = default;

void VantleUtilities::loadKeyboardData(std::shared_ptr<VNFile>& layout,
                                       std::shared_ptr<VNFile>& common) {
    layoutLines_ =
        layout ? layout->getLines(true, false, kVNPackMemberKey) : std::vector<VNUnicodeString>{};
    // Packs without the common layout file carry the older single-file format.
    legacy_ = !common;
    commonLines_ =
        common ? common->getLines(true, false, kVNPackMemberKey) : std::vector<VNUnicodeString>{};
    keyboard_ = std::make_shared<VNKeyboard>();
    rebuildKeyboard();
}

void VantleUtilities::rebuildKeyboard() {
    if (layoutLines_.empty() || !keyboard_) return;
    // The keyboard expects exactly this order on every (re)build.
    keyboard_->reset();
    if (legacy_) {
        keyboard_->setLegacyData(layoutLines_);
    } else {
        keyboard_->setData(layoutLines_);
        keyboard_->setData(commonLines_);
    }
    keyboard_->setUseAllAccents(useAllAccents_);
    keyboard_->setUseAppleSymbols(useAppleSymbols_);
    keyboard_->setUseLegacyKeyboard(legacy_);
    keyboard_->initialize();
}

void VantleUtilities::setUseAppleSymbols(bool useAppleSymbols) {
    useAppleSymbols_ = useAppleSymbols;
    rebuildKeyboard();
}

int VantleUtilities::getDictionaryWordType(const VNUnicodeString& word, bool ignoreCase) const {
    if (tapsToWords_ &&
        tapsToWords_->getKeyTapRecognizer()->containsString(word, ignoreCase, nullptr))
        return 0;
    auto userGraph = VNAsyncDawgManager::shared().getDawg();
    if (userGraph && userGraph->contains(word, ignoreCase, nullptr)) return 1;
    return 2;
}

bool VantleUtilities::isWordInDictionary(const VNUnicodeString& word, bool ignoreCase) const {
    return getDictionaryWordType(word, ignoreCase) != 2;
}
