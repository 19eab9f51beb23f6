/*
 * Parses a context file into groups of blocks that point into its bytes, then answers count
 * lookups from them. Loading passes one cursor and one remaining-byte count through the map, its
 * blocks and their bit arrays, each part starting where the previous one ended. A lookup hashes
 * the key with a block's seed, XORs the bits read at three slots, and checks a fingerprint before
 * trusting the value. Lookups do no bounds checks of their own, so they depend on the checks made
 * while loading.
 */
#include "VNNGramContextMap.h"

#include <cstring>

#include "VNException.h"
#include "VNFile.h"

namespace VNNGrams {

namespace {

// Callers must first check that a whole word remains: remaining is unsigned and would wrap to a
// huge value, defeating later checks.
uint64_t takeWord(const unsigned char*& cursor, size_t& remaining) {
    uint64_t v = Format::loadWord(cursor);
    cursor += Format::kWordBytes;
    remaining -= Format::kWordBytes;
    return v;
}

// The bytes hashed for a key: its UTF-8 form up to the first NUL byte.
std::string_view hashedBytes(std::string_view utf8) {
    size_t nul = utf8.find('\0');
    return nul == std::string_view::npos ? utf8 : utf8.substr(0, nul);
}

// Exp-Golomb read from the low end: k zero bits, a one, then k payload bits.
// The caller guarantees x != 0 and a window of at most 62 bits, so k <= 61.
uint64_t decodeExpGolomb(uint64_t x) {
    // For x = binary 10100, k is 2, the payload is binary 10 = 2 and the result is 3 + 2 = 5; x =
    // 1 gives 0. A k of at most 61 also keeps the shifts below 64, beyond which they are
    // undefined.
    const unsigned k = unsigned(__builtin_ctzll(x));
    const uint64_t payload = (x >> (k + 1)) & ((uint64_t(1) << k) - 1);
    return (uint64_t(1) << k) - 1 + payload;
}

} // namespace

void VNNGramContextBits::setToBuffer(const unsigned char*& cursor, size_t& remaining) {
    if (cursor == nullptr) VN_THROW(PlainException, "buffer == NULL");
    if (remaining < Format::kWordBytes) VN_THROW(PlainException, "buffer overrun");
    const uint64_t count = takeWord(cursor, remaining);
    // Divides rather than multiplying count by the word size, as a huge count could wrap the
    // product and pass.
    if (count > remaining / Format::kWordBytes) VN_THROW(PlainException, "buffer overrun");
    words_ = cursor;
    count_ = count;
    cursor += count * Format::kWordBytes;
    remaining -= count * Format::kWordBytes;
}

// The hashes are computed before the full expression ends and no view is kept, so this holds even
// when utf8String returns a temporary.
VNNGramContextKeyEdge::VNNGramContextKeyEdge(const VNUnicodeString& key, uint64_t extra,
                                             uint64_t seed)
    : VNNGramContextKeyEdge(std::string_view(key.utf8String()), extra, seed) {}

VNNGramContextKeyEdge::VNNGramContextKeyEdge(std::string_view utf8Key, uint64_t extra,
                                             uint64_t seed)
    : extra_(extra) {
    std::string_view bytes = hashedBytes(utf8Key);
    Format::hashKey(bytes.data(), bytes.size(), seed, h_);
}

void VNNGramContextBlock::setToBuffer(const unsigned char*& cursor, size_t& remaining) {
    if (cursor == nullptr) VN_THROW(PlainException, "buffer == NULL");
    if (remaining < Format::kBlockHeaderWords * Format::kWordBytes)
        VN_THROW(PlainException, "buffer overrun");
    // The reads must stay in this order, which is the file's layout. A throw further down leaves
    // the block partly filled, which is harmless in load because its groups are still local there.
    word0_ = takeWord(cursor, remaining);
    valueBase_ = takeWord(cursor, remaining);
    valueLimit_ = takeWord(cursor, remaining);
    valueBits_ = takeWord(cursor, remaining);
    fingerprintBits_ = takeWord(cursor, remaining);
    seed_ = takeWord(cursor, remaining);
    slotsPerSegment_ = takeWord(cursor, remaining);
    encoding_ = uint32_t(takeWord(cursor, remaining));
    bits_.setToBuffer(cursor, remaining);

    // getBits builds its mask by shifting 1 left by the width, which is undefined at 64.
    if (valueBits_ > Format::kMaxFieldBits || fingerprintBits_ > Format::kMaxFieldBits)
        VN_THROW(PlainException,
                 "context block field wider than 63 bits (values %llu, "
                 "fingerprint %llu)",
                 (unsigned long long)valueBits_, (unsigned long long)fingerprintBits_);
    if (encoding_ == Format::kEncodingExpGolomb && valueBits_ > Format::kMaxExpGolombBits)
        VN_THROW(PlainException, "context block exp-Golomb window of %llu bits is too wide",
                 (unsigned long long)valueBits_);
    if (slotsPerSegment_ == 0) VN_THROW(PlainException, "context block has no slots");
    // An empty array reads as absent without touching it.
    if (bits_.wordCount() == 0) return;

    // Every read starts at a slot's position or F bits after it; the last of
    // those must fall inside the array (reads may then wrap to word 0). With
    // no bits per slot every read is empty and touches nothing.
    const uint64_t stride =
        encoding_ == Format::kEncodingFixedWidth ? fingerprintBits_ + valueBits_ : 1;
    if (stride == 0) return;
    const uint64_t arrayBits = bits_.wordCount() * 64; // W <= file length / 8: no overflow
    // The tests run in this order so that the last can't wrap: the first keeps the subtraction
    // from going below zero, the second bounds the product. With 128 bits, an 8-bit fingerprint
    // and 8-bit values the stride is 16 and the limit 119 / 16 = 7. Two slots per segment end at
    // slot 5 and fit; three end at slot 8, which would start at bit 128, and are refused.
    const bool fits =
        fingerprintBits_ < arrayBits && slotsPerSegment_ <= arrayBits / Format::kSegments &&
        Format::kSegments * slotsPerSegment_ - 1 <= (arrayBits - 1 - fingerprintBits_) / stride;
    if (!fits) VN_THROW(PlainException, "context block's bit array is shorter than its slots need");
}

bool VNNGramContextBlock::lookup(const VNNGramContextKeyEdge& edge, uint64_t& value) const {
    value = 0;
    if (bits_.wordCount() == 0) return false;
    // Must match the stride checked in setToBuffer. Fixed-width slots lie side by side: at stride
    // 16 with an 8-bit fingerprint, slot 5 has its fingerprint at bit 80 and its value at bit 88.
    // Otherwise the stride is 1 and neighbouring slots' windows overlap.
    const uint64_t stride =
        encoding_ == Format::kEncodingFixedWidth ? fingerprintBits_ + valueBits_ : 1;
    const uint64_t* h = edge.hashes();
    uint64_t slot[Format::kSegments];
    for (unsigned i = 0; i < Format::kSegments; ++i)
        slot[i] = Format::slotOf(h, i, slotsPerSegment_) * stride;

    const unsigned f = unsigned(fingerprintBits_);
    // The fingerprint is what tells a stored key from a foreign one. With no fingerprint bits,
    // only the zero test and the value limit below can reject a key.
    if (f > 0) {
        uint64_t fingerprint = 0;
        for (uint64_t p : slot)
            fingerprint ^= bits_.getBits(p, f);
        if (fingerprint != Format::fingerprintOf(h, f)) return false;
    }
    // No single slot holds the value: reads of 5, 3 and 4 combine to 5 ^ 3 ^ 4 = 2, and a
    // valueBase_ of 1 makes that 3.
    uint64_t x = 0;
    for (uint64_t p : slot)
        x ^= bits_.getBits(p + f, unsigned(valueBits_));
    if (encoding_ == Format::kEncodingExpGolomb) {
        // Must come before decoding, since zero has no lowest one bit to find.
        if (x == 0) return false;
        x = decodeExpGolomb(x);
    }
    // The limit applies to the offset, before valueBase_ is added.
    if (x > valueLimit_) return false;
    value = valueBase_ + x;
    return true;
}

uint64_t VNNGramContextBlock::getVal(const VNNGramContextKeyEdge& edge) const {
    uint64_t value;
    return lookup(edge, value) ? value : Format::kAbsent;
}

VNNGramContextMap::VNNGramContextMap() = default;
VNNGramContextMap::~VNNGramContextMap() = default;

int VNNGramContextMap::load(std::shared_ptr<VNFile> file) {
    if (!file) VN_THROW(PlainException, "buffer == NULL");
    const unsigned char* contents = file->getContents(true);
    const size_t length = file->getLength();
    file_.reset();
    load(contents, length);
    // Kept only after parsing succeeds; until then the parameter holds the bytes alive, and a
    // throw lets it go.
    file_ = std::move(file);
    return 0;
}

int VNNGramContextMap::load(const void* contents, size_t length) {
    // The old groups are dropped before parsing, so a throw can't leave blocks pointing into a
    // file just released.
    file_.reset();
    groups_.clear();
    contents_ = nullptr;
    length_ = 0;
    if (contents == nullptr) VN_THROW(PlainException, "buffer == NULL");
    const auto* cursor = static_cast<const unsigned char*>(contents);
    size_t remaining = length;
    if (remaining < Format::kFileHeaderWords * Format::kWordBytes)
        VN_THROW(PlainException, "buffer overrun");
    const uint64_t headerA = takeWord(cursor, remaining);
    const uint64_t headerB = takeWord(cursor, remaining);
    const uint64_t groupCount = takeWord(cursor, remaining);
    // Each group takes at least its block-count word, so a count that cannot
    // fit is refused before anything is allocated for it.
    if (groupCount > remaining / Format::kWordBytes) VN_THROW(PlainException, "buffer overrun");

    std::vector<std::vector<VNNGramContextBlock>> groups(groupCount);
    for (auto& group : groups) {
        if (remaining < Format::kWordBytes) VN_THROW(PlainException, "buffer overrun");
        const uint64_t blockCount = takeWord(cursor, remaining);
        // Bounds the resize below by what the file can hold, so a corrupt count can't cause a huge
        // allocation.
        if (blockCount > remaining / (Format::kBlockHeaderWords * Format::kWordBytes))
            VN_THROW(PlainException, "buffer overrun");
        group.resize(blockCount);
        for (auto& block : group)
            block.setToBuffer(cursor, remaining);
    }
    headerA_ = headerA;
    headerB_ = headerB;
    groups_ = std::move(groups);
    // Set only on success, as isLoaded tests this pointer. A well-formed file with no groups still
    // counts as loaded and finds nothing.
    contents_ = static_cast<const unsigned char*>(contents);
    length_ = length;
    return 0;
}

bool VNNGramContextMap::getValueForKey(std::string_view utf8Key, uint64_t& value) const {
    value = 0;
    // The last group is asked first and the first hit wins, so a key present in several groups
    // takes its value from the latest. Just the front block of a group is consulted, and the key
    // is hashed anew each time because the seed belongs to the block.
    for (auto group = groups_.rbegin(); group != groups_.rend(); ++group) {
        if (group->empty()) continue;
        const VNNGramContextBlock& block = group->front();
        if (block.lookup(VNNGramContextKeyEdge(utf8Key, 0, block.seed()), value)) return true;
    }
    value = 0;
    return false;
}

bool VNNGramContextMap::getValueForKey(const VNUnicodeString& key, uint64_t& value) const {
    // utf8String rather than c_str: readers on several threads may share a
    // key, and c_str writes the key's cache.
    return getValueForKey(std::string_view(key.utf8String()), value);
}

} // namespace VNNGrams
