/*
 * Answers count queries by building a key string for each attempt and passing it to the attached
 * map. frequency(), uniquePrefix() and uniqueTarget() differ only in the tag they give
 * lookupNGram(), which calls lookup() once or twice. Until setContextMap() has attached a map,
 * queries and totals give 0.
 */
#include "VNNGramContextMapFascade.h"

#include "VNException.h"

using VNNGrams::VNContextMapTags;

VNNGramContextMapFascade::VNNGramContextMapFascade(
    std::shared_ptr<VNNGrams::VNNGramLookupIfc> map) {
    setContextMap(std::move(map));
}

void VNNGramContextMapFascade::setContextMap(std::shared_ptr<VNNGrams::VNNGramLookupIfc> map) {
    // Thrown before map_ changes, so a refused call keeps the earlier map and its totals.
    if (!map) VN_THROW(PlainException, "context map argument is NULL.");
    map_ = std::move(map);
    const VNUnicodeString empty;
    // These reads go through map_, so it has to be assigned first; a total the map lacks becomes
    // 0.
    unigramSum_ = lookupNGram(VNContextMapTags::unigramSumTag, empty).second;
    singleGramCount_ = lookupNGram(VNContextMapTags::singleGramCntTag, empty).second;
    uniqueGrams_ = lookupNGram(VNContextMapTags::uniqueGramsTag, empty).second;
}

bool VNNGramContextMapFascade::lookup(const std::string& tag, const VNUnicodeString& phrase,
                                      uint64_t& value) const {
    value = 0;
    if (!map_) return false;
    // The key goes to the map as UTF-8 anyway, so it is put together there.
    std::string key = tag;
    key += phrase.utf8String();
    return map_->getValueForKey(std::string_view(key), value);
}

std::pair<bool, uint64_t>
VNNGramContextMapFascade::lookupNGram(const VNUnicodeString& tag,
                                      const VNUnicodeString& phrase) const {
    uint64_t value = 0;
    const std::string tagBytes = tag.utf8String();
    if (lookup(tagBytes, phrase, value)) return {true, value};
    if (!lowerCaseRetry_) return {false, 0};
    VNUnicodeString lower = phrase.lowerCaseString();
    // An unchanged phrase would only repeat the same key. The tag keeps its case:
    // "prefixN1PlusTag_The" is retried as "prefixN1PlusTag_the".
    if (lower == phrase) return {false, 0};
    bool found = lookup(tagBytes, lower, value);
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
