#pragma once
// The engine's dictionary: a directed acyclic word graph of 32-bit nodes over
// the UTF-8 bytes of its words, read in place from a mapped pack member or
// from the graph's own copy of the bytes.
//
// Image: N (node 0 included), then nodes 0 .. N-1, all 32-bit little-endian;
// exactly 4 * (N + 1) bytes. A node word holds its byte in bits 0-7, the index
// of its first child in bits 8-27 (0: no children), the last-sibling bit 28
// and the end-of-word bit 29. A node's children run from its first child up to
// and including the first node with the last-sibling bit. Node 0 is a zero
// word; the top-level list (the first bytes of words) begins at node 1.
//
// The node-level operations below are what a search walks with. They never
// read outside the N nodes: childOf answers 0 for a first-child index of N or
// more, and nextSibling ends a list at node N - 1.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "VNUnicodeString.h"

class VNFile;

class VNDawg {
public:
    using Node = uint32_t;
    static constexpr Node kLetterMask = 0xFFu;
    static constexpr int kChildShift = 8;
    static constexpr Node kChildMask = 0xFFFFFu; // after the shift
    static constexpr Node kLastSiblingBit = 1u << 28;
    static constexpr Node kEndOfWordBit = 1u << 29;
    // Indices 0 .. kMaxNodes - 1 can be addressed as children.
    static constexpr uint32_t kMaxNodes = 1u << 20;
    // Where the top-level list begins.
    static constexpr uint32_t kTopLevelList = 1;

    VNDawg() = default;
    // Over a pack member, read where it lies; keeps the file alive. Malformed
    // sizes give an empty graph; a null file raises Vantle::PlainException.
    explicit VNDawg(const std::shared_ptr<VNFile>& file);
    // Over a copy of the bytes (the builder's output). A size that is not a
    // multiple of 4 raises Vantle::PlainException; 12 bytes or fewer, or a
    // size other than 4 * (N + 1), give an empty graph.
    explicit VNDawg(const std::basic_string<unsigned char>& bytes);

    // Whether the word is in the graph; with caseInsensitive, its lower-case
    // form is tried when the word itself is absent. found receives the form
    // that matched.
    bool contains(const VNUnicodeString& word, bool caseInsensitive, VNUnicodeString* found) const;
    // The same over UTF-8 bytes, exactly as given.
    bool containsBytes(const unsigned char* bytes, size_t n) const;
    bool containsBytes(const std::string& utf8) const {
        return containsBytes(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
    }

    // 0 valid, 1 empty, 2 cycle, 3 a branch below the top ends without a word,
    // 4 a first-child index of N or more (or a list that runs off node N - 1),
    // 5 a node that no list reaches.
    int validate() const;
    // What a code of validate() means, in words.
    static const char* validationProblem(int code);
    // Why a file's image makes no graph (its size rules above); empty when
    // it makes one.
    static std::string imageProblem(VNFile& file);

    // --- node level ---
    uint32_t nodeCount() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Node i, for i < nodeCount(); unchecked.
    Node node(uint32_t i) const {
        Node word;
        std::memcpy(&word, nodes_ + size_t(i) * 4, sizeof word);
        if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__) word = __builtin_bswap32(word);
        return word;
    }
    static uint8_t letter(Node n) { return static_cast<uint8_t>(n & kLetterMask); }
    static uint32_t firstChild(Node n) { return (n >> kChildShift) & kChildMask; }
    static bool isLastSibling(Node n) { return (n & kLastSiblingBit) != 0; }
    static bool isEndOfWord(Node n) { return (n & kEndOfWordBit) != 0; }
    static Node makeNode(uint8_t letter, uint32_t firstChild, bool lastSibling, bool endOfWord) {
        return Node(letter) | ((firstChild & kChildMask) << kChildShift) |
               (lastSibling ? kLastSiblingBit : 0) | (endOfWord ? kEndOfWordBit : 0);
    }
    // The first child of node i (i < nodeCount()), or 0 when it has none or
    // its index lies outside the graph.
    uint32_t childOf(uint32_t i) const {
        uint32_t child = firstChild(node(i));
        return child < count_ ? child : 0;
    }
    // The start of the top-level list, or 0 for a graph too small to search.
    uint32_t topLevelList() const { return count_ >= 3 ? kTopLevelList : 0; }
    // Steps i to the next node of its sibling list; false at the end of the
    // list (the last-sibling bit, or node N - 1).
    bool nextSibling(uint32_t& i) const {
        if (isLastSibling(node(i)) || i + 1 >= count_) return false;
        ++i;
        return true;
    }
    // Calls f(index, node) for each node of the list beginning at start
    // (nothing when start is 0 or outside the graph).
    template <typename F> void forEachInList(uint32_t start, F&& f) const {
        if (start == 0 || start >= count_) return;
        for (uint32_t i = start;; ++i) {
            Node n = node(i);
            f(i, n);
            if (isLastSibling(n) || i + 1 >= count_) return;
        }
    }
    // The node of the list beginning at start whose byte is c, or 0.
    uint32_t findInList(uint32_t start, uint8_t c) const {
        if (start == 0 || start >= count_) return 0;
        for (uint32_t i = start;; ++i) {
            Node n = node(i);
            if (letter(n) == c) return i;
            if (isLastSibling(n) || i + 1 >= count_) return 0;
        }
    }

private:
    // Whichever holds the image; shared so that copies of a graph stay valid.
    std::shared_ptr<VNFile> file_;
    std::shared_ptr<const std::basic_string<unsigned char>> bytes_;
    uint32_t count_ = 0;
    const unsigned char* nodes_ = nullptr; // node 0
};
