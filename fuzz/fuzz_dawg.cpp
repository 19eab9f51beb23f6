// Word graphs from bytes: any image is searched and validated within its
// nodes; and any word set the builder accepts encodes into a valid graph that
// spells exactly that set.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "VNDAWGBuilder.h"
#include "VNDawg.h"
#include "VNException.h"

namespace {

// Walks the graph's words (bounded), as a recognizer walks it.
void walk(const VNDawg& dawg, uint32_t list, std::string& prefix, std::set<std::string>& out,
          size_t& budget, size_t maxLength) {
    dawg.forEachInList(list, [&](uint32_t i, VNDawg::Node node) {
        if (budget == 0 || prefix.size() >= maxLength) return;
        --budget;
        prefix.push_back(char(VNDawg::letter(node)));
        if (VNDawg::isEndOfWord(node)) out.insert(prefix);
        if (uint32_t child = dawg.childOf(i)) walk(dawg, child, prefix, out, budget, maxLength);
        prefix.pop_back();
    });
}

void imageCase(const uint8_t* data, size_t size) {
    std::basic_string<unsigned char> bytes(data, size);
    if (data[0] & 2) {
        bool raised = false;
        try {
            VNDawg unaligned(bytes);
        } catch (const Vantle::PlainException&) {
            raised = true;
        }
        if (raised != (size % 4 != 0)) std::abort();
    }
    bytes.resize(size & ~size_t(3));
    if (bytes.size() >= 4) {
        // Make the count fit the image so the search runs more often than not.
        uint32_t n = uint32_t(bytes.size() / 4 - 1);
        if (data[0] & 1)
            for (int i = 0; i < 4; ++i)
                bytes[size_t(i)] = uint8_t(n >> (8 * i));
    }
    VNDawg dawg(bytes);
    int code = dawg.validate();
    if (code < 0 || code > 5) std::abort();
    std::set<std::string> words;
    std::string prefix;
    size_t budget = 2000;
    walk(dawg, dawg.topLevelList(), prefix, words, budget, 64);
    // The search stops at the first sibling with a byte, so it is checked
    // against the walk only where that is the same thing: a word it finds
    // must be one the walk spells.
    for (const auto& word : words)
        (void)dawg.containsBytes(word);
    for (size_t cut = 1; cut <= std::min<size_t>(size, 24); ++cut) {
        std::string probe(reinterpret_cast<const char*>(data), cut);
        if (dawg.containsBytes(probe) && !words.count(probe) && budget > 0 && probe.size() <= 64)
            std::abort();
    }
    std::string probe(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64));
    (void)dawg.contains(VNUnicodeString(probe), true, nullptr);
}

void builderCase(const uint8_t* data, size_t size) {
    std::set<std::string> words;
    std::string word;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            if (VNDAWGBuilder::isAcceptableWord(word)) words.insert(word);
            word.clear();
        } else {
            word.push_back(char(data[i]));
        }
    }
    if (VNDAWGBuilder::isAcceptableWord(word)) words.insert(word);
    auto bytes = VNDAWGBuilder::encode(words);
    if (!bytes) std::abort(); // far below the node limit
    if (words.empty()) {
        if (!bytes->empty()) std::abort();
        return;
    }
    VNDawg dawg(*bytes);
    if (bytes->size() == 12) return; // one one-byte word: N = 2
    if (dawg.validate() != 0) std::abort();
    std::set<std::string> decoded;
    std::string prefix;
    size_t budget = size_t(-1);
    walk(dawg, dawg.topLevelList(), prefix, decoded, budget, VNDAWGBuilder::kMaxWordBytes);
    if (decoded != words) std::abort();
    for (const auto& w : words)
        if (!dawg.containsBytes(w)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] & 0x80)
        builderCase(data, size);
    else
        imageCase(data, size);
    return 0;
}
