#pragma once
// The context-map file format as both its reader (VNNGramContextMap) and its
// builder see it: the layout constants, the key table T and the derivation of
// a block's three hash keys, and the tag prefixes of the statistics keys. A
// file is only readable by a reader holding the same table, so it lives here
// once.
//
// A file is a sequence of unsigned 64-bit little-endian words:
//   header A, header B, G (groups), then G times: B (blocks), then B blocks.
// A block is eight parameter words (word 0, value base, value limit, value
// bits V, fingerprint bits F, seed, slots per segment M, encoding), the word
// count W of its bit array, then the W array words. A key's value is the XOR
// of three fields, one per segment of M slots, picked by three hashes.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "VNNGramLookupIfc.h"
#include "VNSipHash.h"

namespace VNNGrams::Format {

inline constexpr size_t kWordBytes = 8;
inline constexpr size_t kFileHeaderWords = 3;  // header A, header B, G
inline constexpr size_t kBlockHeaderWords = 9; // eight parameters and W
inline constexpr unsigned kSegments = 3;
// Widest field a read may ask for: getBits keeps w low bits of a 64-bit word.
inline constexpr unsigned kMaxFieldBits = 63;
// Exp-Golomb windows must leave room above their lowest set bit for the
// payload, so a window of 63 bits or more cannot be decoded without shifting
// by 64.
inline constexpr unsigned kMaxExpGolombBits = 62;

inline constexpr uint32_t kEncodingFixedWidth = 0;
inline constexpr uint32_t kEncodingExpGolomb = 1;

// What a block lookup answers for a key it does not hold.
inline constexpr uint64_t kAbsent = 0xFFFFFFFFull;

// The table T. Any 16 bytes serve as long as reader and builder agree; these
// are the big-endian bytes of the first two 64-bit words of the fractional
// parts of the square roots of 5, 7, 11 and 13, so that nothing is hidden in
// them.
inline constexpr unsigned char kKeyTable[16] = {0x3c, 0x6e, 0xf3, 0x72, 0xa5, 0x4f, 0xf5, 0x3a,
                                                0x51, 0x0e, 0x52, 0x7f, 0x9b, 0x05, 0x68, 0x8c};

// The tag prefixes of the statistics keys (kUnigramSumTag and the others)
// come from VNNGramLookupIfc.h, where the context facade reads them too.

inline uint64_t loadWord(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

inline void storeWord(unsigned char* p, uint64_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

namespace detail {
// T rotated by i and read as two little-endian words: the part of hash key i
// that does not depend on the seed.
constexpr uint64_t tableWord(unsigned rotation, unsigned first) {
    uint64_t v = 0;
    for (unsigned j = 0; j < 8; ++j)
        v |= uint64_t(kKeyTable[(rotation + first + j) % 16]) << (8 * j);
    return v;
}
inline constexpr uint64_t kTableWords[kSegments][2] = {
    {tableWord(0, 0), tableWord(0, 8)},
    {tableWord(1, 0), tableWord(1, 8)},
    {tableWord(2, 0), tableWord(2, 8)},
};
} // namespace detail

// The three hashes of a key's bytes under a block seed. Hash i is SipHash-2-4
// keyed by the 16 bytes (seed XOR (length mod 65536), seed), both little-endian,
// XORed bytewise with T rotated by i.
inline void hashKey(const void* bytes, size_t length, uint64_t seed, uint64_t out[kSegments]) {
    const uint64_t k0 = seed ^ uint64_t(length & 0xffff);
    for (unsigned i = 0; i < kSegments; ++i)
        out[i] = vnSipHash24(k0 ^ detail::kTableWords[i][0], seed ^ detail::kTableWords[i][1],
                             bytes, length);
}

// The fingerprint a key must find in its slots: the low F bits of h0 XOR h1.
inline uint64_t fingerprintOf(const uint64_t h[kSegments], unsigned fingerprintBits) {
    return (h[0] ^ h[1]) & ((uint64_t(1) << fingerprintBits) - 1);
}

inline uint64_t slotOf(const uint64_t h[kSegments], unsigned segment, uint64_t slotsPerSegment) {
    return segment * slotsPerSegment + h[segment] % slotsPerSegment;
}

} // namespace VNNGrams::Format
