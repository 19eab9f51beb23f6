/*
 * Builds each tag once as an engine string from its Format constant, so that callers such as the
 * facade pass a ready string instead of converting a literal at every lookup.
 */
#include "VNNGramLookupIfc.h"

namespace VNNGrams {

const VNUnicodeString VNContextMapTags::unigramSumTag{Format::kUnigramSumTag};
const VNUnicodeString VNContextMapTags::targetSumTag{Format::kTargetSumTag};
const VNUnicodeString VNContextMapTags::targetContinuationTag{Format::kTargetContinuationTag};
const VNUnicodeString VNContextMapTags::prefixN1PlusTag{Format::kPrefixN1PlusTag};
const VNUnicodeString VNContextMapTags::uniqueGramsTag{Format::kUniqueGramsTag};
const VNUnicodeString VNContextMapTags::singleGramCntTag{Format::kSingleGramCountTag};
const VNUnicodeString VNContextMapTags::frequencySumOfAllTag{Format::kFrequencySumOfAllTag};

} // namespace VNNGrams
