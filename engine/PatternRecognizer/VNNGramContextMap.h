#pragma once
// Static retrieval tables of n-gram counts, read in place from a mapped
// context file (layout in VNNGramFormat.h). Nothing is copied at load time:
// every block points into the file's bytes, and the map keeps the file alive.
// Context files come from outside, so loading checks every count and width
// against the file before a lookup can use it; lookups never throw.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "VNNGramFormat.h"
#include "VNNGramLookupIfc.h"
#include "VNUnicodeString.h"

class VNFile;

namespace VNNGrams {

// A bit array inside the mapped file. Members of a pack are only 4-byte
// aligned, so words are read with memcpy.
class VNNGramContextBits {
public:
    // Reads W and points at the W words after it; advances the cursor past
    // them. Throws PlainException "buffer overrun" when they do not fit.
    void setToBuffer(const unsigned char*& cursor, size_t& remaining);

    // w (at most 63) bits from bit position p; a read that runs past the last
    // word continues at word 0. The start position must lie inside the array,
    // which loading guarantees for every position a lookup can form.
    uint64_t getBits(uint64_t position, unsigned width) const {
        if (width == 0 || count_ == 0) return 0;
        const uint64_t q = position / 64;
        const unsigned r = unsigned(position % 64);
        uint64_t v = word(q) >> r;
        if (r + width > 64) v |= word(((position + width - 1) / 64) % count_) << (64 - r);
        return v & ((uint64_t(1) << width) - 1);
    }

    uint64_t wordCount() const { return count_; }

private:
    uint64_t word(uint64_t i) const { return Format::loadWord(words_ + i * Format::kWordBytes); }

    const unsigned char* words_ = nullptr;
    uint64_t count_ = 0;
};

// The three hashes of one key under one block's seed.
class VNNGramContextKeyEdge {
public:
    // extra is kept beside the hashes and plays no part in a lookup.
    VNNGramContextKeyEdge(const VNUnicodeString& key, uint64_t extra, uint64_t seed);
    VNNGramContextKeyEdge(std::string_view utf8Key, uint64_t extra, uint64_t seed);

    uint64_t h0() const { return h_[0]; }
    uint64_t h1() const { return h_[1]; }
    uint64_t h2() const { return h_[2]; }
    const uint64_t* hashes() const { return h_; }
    uint64_t extra() const { return extra_; }

private:
    uint64_t h_[Format::kSegments];
    uint64_t extra_;
};

class VNNGramContextBlock {
public:
    // Parses the block at the cursor and advances it. Throws PlainException
    // when the block runs past the end of the file or cannot be read safely:
    // no slots, a field wider than 63 bits (62 for exp-Golomb windows), or a
    // bit array too short for the slot positions a lookup forms.
    void setToBuffer(const unsigned char*& cursor, size_t& remaining);

    // The stored value, or Format::kAbsent.
    uint64_t getVal(const VNNGramContextKeyEdge& edge) const;
    // The same answer with presence told apart from the value, so that a
    // stored value of 0xFFFFFFFF reads back instead of looking absent.
    bool lookup(const VNNGramContextKeyEdge& edge, uint64_t& value) const;

    uint64_t word0() const { return word0_; }
    uint64_t valueBase() const { return valueBase_; }
    uint64_t valueLimit() const { return valueLimit_; }
    uint64_t valueBits() const { return valueBits_; }
    uint64_t fingerprintBits() const { return fingerprintBits_; }
    uint64_t seed() const { return seed_; }
    uint64_t slotsPerSegment() const { return slotsPerSegment_; }
    uint32_t encoding() const { return encoding_; }
    const VNNGramContextBits& bits() const { return bits_; }

private:
    uint64_t word0_ = 0;
    uint64_t valueBase_ = 0;
    uint64_t valueLimit_ = 0;
    uint64_t valueBits_ = 0;
    uint64_t fingerprintBits_ = 0;
    uint64_t seed_ = 0;
    uint64_t slotsPerSegment_ = 0;
    uint32_t encoding_ = 0;
    VNNGramContextBits bits_;
};

class VNNGramContextMap : public VNNGramLookupIfc {
public:
    VNNGramContextMap();
    ~VNNGramContextMap() override;
    VNNGramContextMap(const VNNGramContextMap&) = delete;
    VNNGramContextMap& operator=(const VNNGramContextMap&) = delete;

    // Loads the whole contents of a mapped file (or a member view) and keeps
    // the file for as long as the map lives. Returns 0; throws PlainException
    // on a malformed file, leaving the map empty.
    int load(std::shared_ptr<VNFile> file);
    // Loads bytes the caller keeps alive and unchanged for the map's life.
    int load(const void* contents, size_t length);

    // true and the stored value, or false and 0.
    bool getValueForKey(const VNUnicodeString& key, uint64_t& value) const;
    bool getValueForKey(std::string_view utf8Key, uint64_t& value) const override;

    // Whether a file was loaded: a map whose file is missing stays empty.
    bool isLoaded() const override { return contents_ != nullptr; }
    uint64_t headerA() const { return headerA_; }
    uint64_t headerB() const { return headerB_; }
    size_t length() const { return length_; }
    const std::vector<std::vector<VNNGramContextBlock>>& groups() const { return groups_; }

private:
    std::shared_ptr<VNFile> file_;
    const unsigned char* contents_ = nullptr;
    size_t length_ = 0;
    uint64_t headerA_ = 0;
    uint64_t headerB_ = 0;
    std::vector<std::vector<VNNGramContextBlock>> groups_;
};

} // namespace VNNGrams
