// The context-map reader on arbitrary bytes: loading either refuses the file
// or yields a map whose every lookup stays inside the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "VNException.h"
#include "VNKneserNey.h"
#include "VNNGramContextMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input, so that any read past it is caught.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    auto shared = std::make_shared<VNNGrams::VNNGramContextMap>();
    VNNGrams::VNNGramContextMap& map = *shared;
    try {
        map.load(bytes.data(), bytes.size());
    } catch (const Vantle::PlainException&) {
        return 0;
    }
    uint64_t value = 0;
    const std::string_view keys[] = {"", "the", "uniqueGramTag_", "_unigramContextSum",
                                     "targetContinuation_of the"};
    for (std::string_view key : keys)
        map.getValueForKey(key, value);
    // Keys drawn from the input reach other slots of the same blocks.
    for (size_t i = 0; i + 4 <= size && i < 64 * 4; i += 4)
        map.getValueForKey(std::string_view(bytes).substr(i, 4), value);

    // Whatever counts the map holds, the models give numbers, never NaN.
    VNKneserNey<3> trigram(0.75);
    trigram.setVocabularySize(size % 7);
    try {
        trigram.setContextMap(shared);
    } catch (const Vantle::PlainException&) {
        return 0; // no count of distinct n-grams
    }
    const std::vector<VNUnicodeString> words = {VNUnicodeString("of"), VNUnicodeString("the"),
                                                VNUnicodeString("cat")};
    if (std::isnan(trigram.prob(words)) || std::isnan(trigram.probOfUnseen())) std::abort();
    return 0;
}
