#pragma once
// SipHash-2-4: the keyed 64-bit hash with 2 compression rounds per message
// word and 4 finalisation rounds, exactly as published.

#include <cstddef>
#include <cstdint>

// k0 and k1 are the two little-endian halves of the 128-bit key.
uint64_t vnSipHash24(uint64_t k0, uint64_t k1, const void* data, size_t length);
