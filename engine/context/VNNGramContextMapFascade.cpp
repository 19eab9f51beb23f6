#include "VNNGramContextMapFascade.h"

#include "VNException.h"

using VNNGrams::VNContextMapTags;

VNNGramContextMapFascade::VNNGramContextMapFascade(
    std::shared_ptr<VNNGrams::VNNGramContextMap> map) {
    setContextMap(std::move(map));
}

void VNNGramContextMapFascade::setContextMap(std::shared_ptr<VNNGrams::VNNGramContextMap> map) {
    if (!map) VN_THROW(PlainException, "context map argument is NULL.");
    map_ = std::move(map);
    const VNUnicodeString empty;
    unigramSum_ = lookupNGram(VNContextMapTags::unigramSumTag, empty).second;
    singleGramCount_ = lookupNGram(VNContextMapTags::singleGramCntTag, empty).second;
    uniqueGrams_ = lookupNGram(VNContextMapTags::uniqueGramsTag, empty).second;
}

bool VNNGramContextMapFascade::lookup(const VNUnicodeString& key, uint64_t& value) const {
    value = 0;
    return map_ && map_->getValueForKey(key, value);
}

std::pair<bool, uint64_t> VNNGramContextMapFascade::lookupNGram(
    const VNUnicodeString& tag, const VNUnicodeString& phrase) const {
    uint64_t value = 0;
    if (lookup(tag + phrase, value)) return {true, value};
    if (!lowerCaseRetry_) return {false, 0};
    VNUnicodeString lower = phrase.lowerCaseString();
    if (lower == phrase) return {false, 0};
    bool found = lookup(tag + lower, value);
    return {found, found ? value : 0};
}

uint64_t VNNGramContextMapFascade::frequency(const VNUnicodeString& phrase) const {
    return lookupNGram(VNUnicodeString(), phrase).second;
}

uint64_t VNNGramContextMapFascade::uniquePrefix(const VNUnicodeString& phrase) const {
    return lookupNGram(VNContextMapTags::prefixN1PlusTag, phrase).second;
}

uint64_t VNNGramContextMapFascade::uniqueTarget(const VNUnicodeString& phrase) const {
    return lookupNGram(VNContextMapTags::targetContinuationTag, phrase).second;
}
