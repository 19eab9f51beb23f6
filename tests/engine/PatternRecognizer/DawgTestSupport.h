#pragma once
// Helpers of the word-graph tests: hand-made images and decoding a graph back
// into its words through the node-level operations.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "VNDawg.h"

namespace dawgtest {

using Bytes = std::basic_string<unsigned char>;

// An image of N = nodes.size() + 1 nodes: node 0, then the given nodes.
inline Bytes image(const std::vector<VNDawg::Node>& nodes) {
    Bytes out;
    auto put = [&](uint32_t w) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(w >> (8 * i)));
    };
    put(uint32_t(nodes.size() + 1));
    put(0);
    for (auto n : nodes)
        put(n);
    return out;
}

inline VNDawg::Node n(char c, uint32_t child, bool last, bool end) {
    return VNDawg::makeNode(static_cast<uint8_t>(c), child, last, end);
}

// A graph made to blow a search up, 220 bytes: its one sibling list is every
// node's child list and holds letters, the first bytes of four-byte
// characters and continuation bytes, so that every partial word meets all
// its letters again at each tap and every character of several bytes fans out
// through the whole list at each of its bytes.
inline Bytes fanOutGraph() {
    std::vector<VNDawg::Node> nodes;
    for (const char* c = "qwertyuiopasdfghjklzxcvbnm"; *c; ++c)
        nodes.push_back(n(*c, 1, false, true));
    for (int i = 0; i < 14; ++i)
        nodes.push_back(VNDawg::makeNode(0xF0, 1, false, false));
    for (int i = 0; i < 12; ++i)
        nodes.push_back(VNDawg::makeNode(static_cast<uint8_t>(0x80 + i), 1, false, false));
    nodes.push_back(n('\'', 1, true, false));
    return image(nodes);
}

// Every word the graph spells (walking at most maxWords paths).
inline std::set<std::string> decode(const VNDawg& dawg, size_t maxWords = 1000000) {
    std::set<std::string> words;
    std::string prefix;
    struct Walker {
        const VNDawg& dawg;
        std::set<std::string>& words;
        std::string& prefix;
        size_t maxWords;
        void walk(uint32_t list) {
            dawg.forEachInList(list, [&](uint32_t i, VNDawg::Node node) {
                if (words.size() >= maxWords || prefix.size() > 300) return;
                prefix.push_back(char(VNDawg::letter(node)));
                if (VNDawg::isEndOfWord(node)) words.insert(prefix);
                if (uint32_t child = dawg.childOf(i)) walk(child);
                prefix.pop_back();
            });
        }
    } walker{dawg, words, prefix, maxWords};
    walker.walk(dawg.topLevelList());
    return words;
}

} // namespace dawgtest
