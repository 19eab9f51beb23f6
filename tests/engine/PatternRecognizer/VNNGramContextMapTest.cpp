// The context-map reader over hand-made files: every field laid out here word
// by word, so that what the reader makes of each one is checked on its own.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "VNException.h"
#include "VNFile.h"
#include "VNNGramContextMap.h"
#include "VNNGramFormat.h"
#include "VNSipHash.h"

namespace {

using namespace VNNGrams;

TEST(VNSipHash, ReferenceVectors) {
    // Key 00..0f; message i is the bytes 00..i-1.
    const uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
    unsigned char message[64];
    for (int i = 0; i < 64; ++i)
        message[i] = static_cast<unsigned char>(i);
    struct Case {
        size_t length;
        uint64_t hash;
    };
    const Case cases[] = {
        {0, 0x726fdb47dd0e0e31ull},
        {1, 0x74f839c593dc67fdull},
        {8, 0x93f5f5799a932462ull},
        {15, 0xa129ca6149be45e5ull},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vnSipHash24(k0, k1, message, c.length), c.hash) << c.length << " bytes";
}

// Assembles a context file word by word.
struct FileBytes {
    std::string bytes;
    FileBytes& word(uint64_t v) {
        unsigned char b[8];
        Format::storeWord(b, v);
        bytes.append(reinterpret_cast<char*>(b), 8);
        return *this;
    }
};

struct BlockSpec {
    uint64_t base = 0;
    uint64_t limit = ~0ull;
    uint64_t valueBits = 16;
    uint64_t fingerprintBits = 8;
    uint64_t seed = 7;
    uint64_t slots = 16; // per segment
    uint64_t encoding = 0;
    std::vector<uint64_t> array = std::vector<uint64_t>(20, 0);

    // Room enough that the few keys a test stores never share a slot.
    static BlockSpec roomy() {
        BlockSpec b;
        b.slots = 4096;
        b.array.assign(3 * 4096 * 24 / 64 + 1, 0);
        return b;
    }
};

void appendBlock(FileBytes& f, const BlockSpec& b) {
    f.word(0).word(b.base).word(b.limit).word(b.valueBits).word(b.fingerprintBits).word(b.seed);
    f.word(b.slots).word(b.encoding).word(b.array.size());
    for (uint64_t w : b.array)
        f.word(w);
}

// A file of groups, each a list of blocks.
std::string makeFile(const std::vector<std::vector<BlockSpec>>& groups) {
    FileBytes f;
    f.word(11).word(22).word(groups.size());
    for (const auto& group : groups) {
        f.word(group.size());
        for (const auto& block : group)
            appendBlock(f, block);
    }
    return f.bytes;
}

void setBits(std::vector<uint64_t>& words, uint64_t position, unsigned width, uint64_t value) {
    for (unsigned i = 0; i < width; ++i) {
        uint64_t p = (position + i) % (words.size() * 64);
        if ((value >> i) & 1) words[p / 64] |= uint64_t(1) << (p % 64);
    }
}

// Puts the whole of a key's field into its first slot (the other two stay 0).
void storeInFirstSlot(BlockSpec& b, const std::string& key, uint64_t field) {
    uint64_t h[3];
    Format::hashKey(key.data(), key.size(), b.seed, h);
    const uint64_t stride = b.encoding == 0 ? b.fingerprintBits + b.valueBits : 1;
    setBits(b.array, Format::slotOf(h, 0, b.slots) * stride,
            unsigned(b.fingerprintBits + b.valueBits), field);
}

uint64_t fingerprintFor(const BlockSpec& b, const std::string& key) {
    uint64_t h[3];
    Format::hashKey(key.data(), key.size(), b.seed, h);
    return Format::fingerprintOf(h, unsigned(b.fingerprintBits));
}

void storeValue(BlockSpec& b, const std::string& key, uint64_t x) {
    storeInFirstSlot(b, key, fingerprintFor(b, key) | (x << b.fingerprintBits));
}

struct Lookup {
    bool found;
    uint64_t value;
};

Lookup lookUp(const VNNGramContextMap& map, const std::string& key) {
    Lookup r{};
    r.found = map.getValueForKey(VNUnicodeString(key), r.value);
    return r;
}

std::string loadError(const std::string& bytes) {
    VNNGramContextMap map;
    try {
        map.load(bytes.data(), bytes.size());
    } catch (const Vantle::PlainException& e) {
        EXPECT_FALSE(map.isLoaded());
        return e.message();
    }
    return "<loaded>";
}

TEST(VNNGramContextMap, EmptyFileOfTwentyFourBytesLoadsAndHoldsNothing) {
    std::string bytes = makeFile({});
    ASSERT_EQ(bytes.size(), 24u);
    VNNGramContextMap map;
    EXPECT_EQ(map.load(bytes.data(), bytes.size()), 0);
    EXPECT_TRUE(map.isLoaded());
    EXPECT_EQ(map.headerA(), 11u);
    EXPECT_EQ(map.headerB(), 22u);
    Lookup r = lookUp(map, "anything");
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.value, 0u);
}

TEST(VNNGramContextMap, MapThatWasNeverLoadedHoldsNothing) {
    VNNGramContextMap map;
    EXPECT_FALSE(map.isLoaded());
    EXPECT_FALSE(lookUp(map, "the").found);
}

TEST(VNNGramContextMap, MalformedFilesAreRefusedAtLoad) {
    const std::string good = makeFile({{BlockSpec{}}});
    ASSERT_EQ(loadError(good), "<loaded>");
    auto withBlock = [](auto change) {
        BlockSpec b;
        change(b);
        return makeFile({{b}});
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    const std::string overrun = "buffer overrun";
    const std::string slotsShort = "context block's bit array is shorter than its slots need";
    const Case cases[] = {
        {"23 bytes", makeFile({}).substr(0, 23), "buffer overrun"},
        {"empty", "", "buffer overrun"},
        {"group count past the end", FileBytes().word(0).word(0).word(1ull << 60).bytes,
         "buffer overrun"},
        {"group without its block count", FileBytes().word(0).word(0).word(1).bytes,
         "buffer overrun"},
        {"block count past the end", FileBytes().word(0).word(0).word(1).word(~0ull).bytes,
         "buffer overrun"},
        {"block header cut short", good.substr(0, 24 + 8 + 8 * 8), "buffer overrun"},
        {"bit array cut short", good.substr(0, good.size() - 8), "buffer overrun"},
        {"bit array length past the end",
         withBlock([](BlockSpec& b) { b.array.clear(); }).substr(0, 24 + 8 + 64) +
             FileBytes().word(~0ull / 8).bytes,
         "buffer overrun"},
        {"zero slots", withBlock([](BlockSpec& b) { b.slots = 0; }), "context block has no slots"},
        {"zero slots and no array", withBlock([](BlockSpec& b) {
             b.slots = 0;
             b.array.clear();
         }),
         "context block has no slots"},
        {"array shorter than its slots", withBlock([](BlockSpec& b) { b.slots = 18; }),
         slotsShort.c_str()},
        {"slot count that overflows", withBlock([](BlockSpec& b) { b.slots = ~0ull / 3 + 2; }),
         slotsShort.c_str()},
        {"fingerprint past the array", withBlock([](BlockSpec& b) {
             b.array.resize(1);
             b.slots = 1;
             b.valueBits = 0;
             b.fingerprintBits = 63;
             b.encoding = 1;
         }),
         slotsShort.c_str()},
        {"value width 64", withBlock([](BlockSpec& b) { b.valueBits = 64; }),
         "context block field wider than 63 bits (values 64, fingerprint 8)"},
        {"fingerprint width 64", withBlock([](BlockSpec& b) { b.fingerprintBits = 64; }),
         "context block field wider than 63 bits (values 16, fingerprint 64)"},
        {"exp-Golomb width 63", withBlock([](BlockSpec& b) {
             b.encoding = 1;
             b.valueBits = 63;
         }),
         "context block exp-Golomb window of 63 bits is too wide"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loadError(c.bytes), c.error) << c.what;
}

TEST(VNNGramContextMap, WidestFieldsThatFitLoad) {
    for (auto change : std::vector<std::function<void(BlockSpec&)>>{
             // The last value field starts at (3 * 17 - 1) * 24 + 8 = 1208 < 20 * 64.
             [](BlockSpec& b) { b.slots = 17; },
             [](BlockSpec& b) {
                 b.encoding = 1;
                 b.valueBits = 62;
             },
             [](BlockSpec& b) {
                 b.valueBits = 63;
                 b.fingerprintBits = 0;
                 b.slots = 5;
             },
         }) {
        BlockSpec b;
        change(b);
        EXPECT_EQ(loadError(makeFile({{b}})), "<loaded>");
    }
}

TEST(VNNGramContextMap, NullBufferIsRefused) {
    VNNGramContextMap map;
    EXPECT_THROW(map.load(nullptr, 24), Vantle::PlainException);
    VNNGramContextBits bits;
    const unsigned char* cursor = nullptr;
    size_t remaining = 8;
    try {
        bits.setToBuffer(cursor, remaining);
        ADD_FAILURE();
    } catch (const Vantle::PlainException& e) {
        EXPECT_EQ(e.message(), "buffer == NULL");
    }
}

TEST(VNNGramContextMap, FixedWidthValuesFingerprintsAndLimits) {
    BlockSpec b = BlockSpec::roomy();
    b.base = 1000;
    b.limit = 500;
    storeValue(b, "stored", 42);
    storeValue(b, "over the limit", 501);
    storeValue(b, "at the limit", 500);
    // The fingerprint of "wrong print" is off by one bit.
    storeInFirstSlot(b, "wrong print", (fingerprintFor(b, "wrong print") ^ 1) | (7 << 8));
    VNNGramContextMap map;
    std::string bytes = makeFile({{b}});
    map.load(bytes.data(), bytes.size());

    EXPECT_EQ(lookUp(map, "stored").value, 1042u);
    EXPECT_TRUE(lookUp(map, "at the limit").found);
    EXPECT_EQ(lookUp(map, "at the limit").value, 1500u);
    EXPECT_FALSE(lookUp(map, "over the limit").found);
    EXPECT_FALSE(lookUp(map, "wrong print").found);
    const VNNGramContextBlock& block = map.groups()[0][0];
    EXPECT_EQ(block.getVal(VNNGramContextKeyEdge(VNUnicodeString("stored"), 0, b.seed)), 1042u);
    EXPECT_EQ(block.getVal(VNNGramContextKeyEdge(VNUnicodeString("wrong print"), 0, b.seed)),
              Format::kAbsent);
}

TEST(VNNGramContextMap, WithoutFingerprintEveryKeyReadsSomeValueUnderTheLimit) {
    BlockSpec b;
    b.fingerprintBits = 0;
    b.valueBits = 4;
    b.limit = 15;
    for (auto& w : b.array)
        w = 0x123456789abcdef0ull;
    std::string bytes = makeFile({{b}});
    VNNGramContextMap map;
    map.load(bytes.data(), bytes.size());
    for (const char* key : {"a", "b", "never stored"})
        EXPECT_TRUE(lookUp(map, key).found) << key;
}

TEST(VNNGramContextMap, StoredValueOfAllOnesReadsBack) {
    // 0xFFFFFFFF is also the absence mark of a block lookup; presence is told
    // apart from it, so a count of exactly 2^32 - 1 is not lost.
    BlockSpec b;
    b.valueBits = 32;
    b.base = 0;
    b.array.assign(32, 0);
    storeValue(b, "big", 0xFFFFFFFFull);
    std::string bytes = makeFile({{b}});
    VNNGramContextMap map;
    map.load(bytes.data(), bytes.size());
    Lookup r = lookUp(map, "big");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.value, 0xFFFFFFFFull);
}

TEST(VNNGramContextMap, GroupsAreSearchedFromTheLastAndOnlyTheirFirstBlockCounts) {
    BlockSpec early = BlockSpec::roomy(), late = BlockSpec::roomy(), ignored = BlockSpec::roomy();
    late.seed = 99;
    ignored.seed = 5;
    storeValue(early, "both", 1);
    storeValue(early, "early only", 2);
    storeValue(late, "both", 3);
    storeValue(ignored, "second block", 4);
    std::string bytes = makeFile({{early}, {}, {late, ignored}});
    VNNGramContextMap map;
    map.load(bytes.data(), bytes.size());
    ASSERT_EQ(map.groups().size(), 3u);
    EXPECT_EQ(map.groups()[2].size(), 2u);
    EXPECT_EQ(lookUp(map, "both").value, 3u);
    EXPECT_EQ(lookUp(map, "early only").value, 2u);
    EXPECT_FALSE(lookUp(map, "second block").found);
}

TEST(VNNGramContextMap, ExpGolombWindows) {
    // Windows wide enough for the payload and slots far enough apart that the
    // three windows of the chosen key never overlap.
    BlockSpec b;
    b.encoding = 1;
    b.fingerprintBits = 0;
    b.valueBits = 12;
    b.slots = 1000;
    b.array.assign(50, 0);
    std::string key;
    for (int i = 0; key.empty(); ++i) {
        std::string candidate = "k" + std::to_string(i);
        uint64_t h[3];
        Format::hashKey(candidate.data(), candidate.size(), b.seed, h);
        uint64_t s0 = Format::slotOf(h, 0, b.slots), s1 = Format::slotOf(h, 1, b.slots);
        if (s1 - s0 >= b.valueBits) key = candidate;
    }
    struct Case {
        uint64_t window;
        bool found;
        uint64_t value;
    };
    const Case cases[] = {
        {0b0, false, 0},  {0b1, true, 0},     {0b10, true, 1},   {0b110, true, 2},
        {0b100, true, 3}, {0b11100, true, 6}, {0b1000, true, 7}, {0xfff, true, 0},
    };
    for (const auto& c : cases) {
        BlockSpec block = b;
        storeInFirstSlot(block, key, c.window);
        std::string bytes = makeFile({{block}});
        VNNGramContextMap map;
        map.load(bytes.data(), bytes.size());
        Lookup r = lookUp(map, key);
        EXPECT_EQ(r.found, c.found) << c.window;
        EXPECT_EQ(r.value, c.value) << c.window;
    }
}

TEST(VNNGramContextMap, ReadsRunningPastTheLastWordWrapToTheFirst) {
    FileBytes f;
    f.word(2).word(0x00000000000000abull).word(0xcd00000000000000ull);
    const auto* cursor = reinterpret_cast<const unsigned char*>(f.bytes.data());
    size_t remaining = f.bytes.size();
    VNNGramContextBits bits;
    bits.setToBuffer(cursor, remaining);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(bits.wordCount(), 2u);
    EXPECT_EQ(bits.getBits(120, 16), 0xabcdu);
    EXPECT_EQ(bits.getBits(0, 8), 0xabu);
    EXPECT_EQ(bits.getBits(64, 0), 0u);
}

TEST(VNNGramContextMap, KeysHashTheirUtf8BytesUpToTheFirstNul) {
    BlockSpec b;
    storeValue(b, "caf\xc3\xa9", 1); // precomposed é
    std::string bytes = makeFile({{b}});
    VNNGramContextMap map;
    map.load(bytes.data(), bytes.size());
    EXPECT_TRUE(lookUp(map, "caf\xc3\xa9").found);
    EXPECT_FALSE(lookUp(map, "cafe\xcc\x81").found); // e + combining acute
    const uint16_t withNul[] = {'c', 'a', 'f', 0xe9, 0, 'x'};
    uint64_t value = 0;
    EXPECT_TRUE(map.getValueForKey(VNUnicodeString(withNul, 6), value));
    EXPECT_EQ(value, 1u);
}

TEST(VNNGramContextMap, LoadsInPlaceFromAFileItKeepsAlive) {
    vantle::test::TempDir dir;
    BlockSpec b;
    storeValue(b, "kept", 77);
    auto path = dir.write("file1.idx", makeFile({{b}}));
    VNNGramContextMap map;
    {
        auto file = std::make_shared<VNFile>(VNUnicodeString(path.string()));
        EXPECT_EQ(map.load(file), 0);
    }
    EXPECT_EQ(lookUp(map, "kept").value, 77u);
    EXPECT_EQ(map.length(), makeFile({{b}}).size());
}

TEST(VNNGramContextMap, LoadsFromAMemberViewAtAFourByteOffset) {
    vantle::test::TempDir dir;
    BlockSpec b;
    storeValue(b, "member", 5);
    const std::string file = makeFile({{b}});
    auto path = dir.write("pack", "abcd" + file + "tail");
    auto whole = std::make_shared<VNFile>(VNUnicodeString(path.string()));
    auto view =
        std::make_shared<VNFile>(whole, VNUnicodeString("context/file1.idx"), 4, file.size());
    VNNGramContextMap map;
    map.load(view);
    EXPECT_EQ(lookUp(map, "member").value, 5u);
}

} // namespace
