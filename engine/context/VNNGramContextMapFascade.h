#pragma once
// The probability models' view of a context map: it forms the keys (a tag
// followed by the phrase), retries a phrase in lower case, and keeps the
// three corpus totals read when the map is attached. It reads the map only
// through its lookup (VNNGramLookupIfc.h).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "VNNGramLookupIfc.h"
#include "VNUnicodeString.h"

class VNNGramContextMapFascade {
public:
    VNNGramContextMapFascade() = default;
    // Throws PlainException "context map argument is NULL." for an empty pointer.
    explicit VNNGramContextMapFascade(std::shared_ptr<VNNGrams::VNNGramLookupIfc> map);

    void setContextMap(std::shared_ptr<VNNGrams::VNNGramLookupIfc> map);
    const std::shared_ptr<VNNGrams::VNNGramLookupIfc>& contextMap() const { return map_; }
    // A map is attached and its file was loaded.
    bool hasLoadedMap() const { return map_ && map_->isLoaded(); }

    // (found, count) for tag + phrase, or for tag + the phrase in lower case
    // when the phrase itself is absent and lower-casing changes it.
    std::pair<bool, uint64_t> lookupNGram(const VNUnicodeString& tag,
                                          const VNUnicodeString& phrase) const;
    uint64_t frequency(const VNUnicodeString& phrase) const;
    // Number of distinct words seen after the phrase.
    uint64_t uniquePrefix(const VNUnicodeString& phrase) const;
    // Number of distinct words seen before the phrase.
    uint64_t uniqueTarget(const VNUnicodeString& phrase) const;

    uint64_t unigramSum() const { return unigramSum_; }
    uint64_t singleGramCount() const { return singleGramCount_; }
    uint64_t uniqueGrams() const { return uniqueGrams_; }

private:
    bool lookup(const std::string& tag, const VNUnicodeString& phrase, uint64_t& value) const;

    // Always on; phrases typed at a sentence start are capitalised while the
    // counts are mostly kept in lower case.
    bool lowerCaseRetry_ = true;
    std::shared_ptr<VNNGrams::VNNGramLookupIfc> map_;
    uint64_t unigramSum_ = 0;
    uint64_t singleGramCount_ = 0;
    uint64_t uniqueGrams_ = 0;
};
