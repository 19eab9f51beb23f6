#pragma once
// What the context facade needs of an n-gram table: whether a file was
// loaded, and the count stored under a key; and the tag prefixes of the keys
// that hold a table's statistics beside its plain counts. The tables of
// engine/PatternRecognizer answer the interface and their file format takes
// the tags from here, so this folder stands on the engine's string alone and
// recognition, which builds on the facade, is not linked back into.

#include <cstdint>
#include <string_view>

#include "VNUnicodeString.h"

namespace VNNGrams {

namespace Format {
// A statistics key is its tag followed directly by the phrase (the words
// joined by single spaces).
inline constexpr const char* kUnigramSumTag = "_unigramContextSum";
inline constexpr const char* kTargetSumTag = "targetSum_";
inline constexpr const char* kTargetContinuationTag = "targetContinuation_";
inline constexpr const char* kPrefixN1PlusTag = "prefixN1PlusTag_";
inline constexpr const char* kUniqueGramsTag = "uniqueGramTag_";
inline constexpr const char* kSingleGramCountTag = "singleGramCntTag_";
inline constexpr const char* kFrequencySumOfAllTag = "freqSumOfAllTag_";
} // namespace Format

// The same tags as engine strings.
struct VNContextMapTags {
    static const VNUnicodeString unigramSumTag;
    static const VNUnicodeString targetSumTag;
    static const VNUnicodeString targetContinuationTag;
    static const VNUnicodeString prefixN1PlusTag;
    static const VNUnicodeString uniqueGramsTag;
    static const VNUnicodeString singleGramCntTag;
    static const VNUnicodeString frequencySumOfAllTag;
};

class VNNGramLookupIfc {
public:
    virtual ~VNNGramLookupIfc() = default;
    // Whether a file was loaded: a table whose file is missing stays empty.
    virtual bool isLoaded() const = 0;
    // true and the stored value, or false and 0.
    virtual bool getValueForKey(std::string_view utf8Key, uint64_t& value) const = 0;
};

} // namespace VNNGrams
