/*
 * Computes a keyed 64-bit hash by mixing the message, eight bytes at a time, into four state
 * words. The context-map format derives its slots and fingerprints from it, so any change in the
 * result makes existing map files unreadable.
 */
#include "VNSipHash.h"

#include <bit>
#include <cstring>

namespace {

inline uint64_t loadLittleEndian64(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

struct SipState {
    uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    void absorb(uint64_t m) {
        v3 ^= m;
        round();
        round();
        v0 ^= m;
    }
};

} // namespace

uint64_t vnSipHash24(uint64_t k0, uint64_t k1, const void* data, size_t length) {
    SipState s{k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull, k0 ^ 0x6c7967656e657261ull,
               k1 ^ 0x7465646279746573ull};
    const auto* bytes = static_cast<const unsigned char*>(data);
    // For 11 bytes whole is 8, so one full word is absorbed here and three bytes remain for the
    // last word.
    const size_t whole = length & ~size_t(7);
    for (size_t i = 0; i < whole; i += 8)
        s.absorb(loadLittleEndian64(bytes + i));

    // The low byte of the length fills the top byte, and the up to seven remaining bytes fill the
    // rest from the bottom. This word is absorbed even when nothing remains, so an empty message
    // is hashed too.
    uint64_t last = uint64_t(length & 0xff) << 56;
    for (size_t i = 0; i < (length & 7); ++i)
        last |= uint64_t(bytes[whole + i]) << (8 * i);
    s.absorb(last);

    s.v2 ^= 0xff;
    for (int i = 0; i < 4; ++i)
        s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}
