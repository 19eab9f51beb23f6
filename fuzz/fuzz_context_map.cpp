// The context-map reader on arbitrary bytes: loading either refuses the file
// or yields a map whose every lookup stays inside the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "VNException.h"
#include "VNNGramContextMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input, so that any read past it is caught.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    VNNGrams::VNNGramContextMap map;
    try {
        map.load(bytes.data(), bytes.size());
    } catch (const Vantle::PlainException&) {
        return 0;
    }
    uint64_t value = 0;
    const std::string_view keys[] = {"", "the", "uniqueGramTag_", "_unigramContextSum",
                                     "targetContinuation_of the"};
    for (std::string_view key : keys) map.getValueForKey(key, value);
    // Keys drawn from the input reach other slots of the same blocks.
    for (size_t i = 0; i + 4 <= size && i < 64 * 4; i += 4)
        map.getValueForKey(std::string_view(bytes).substr(i, 4), value);
    return 0;
}
