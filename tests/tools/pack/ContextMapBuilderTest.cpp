/*
 * Builds n-gram context maps in memory, loads them through the engine's own reader and checks that
 * each stored key gives back its value. Generated or hand-written entries go through
 * buildContextMap, and the resulting bytes are read in place, from a string, from a file on disk
 * or from a member of a pack. Because the reader does not copy them, the bytes have to outlive the
 * map. Keys that were never stored may still be found, at a rate set by the width of the
 * fingerprint, so that rate is measured as well. The last tests turn word counts into entries and
 * check the statistics added to them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "ContextMapBuilder.h"
#include "PackWriter.h"
#include "TempDir.h"
#include "VNFile.h"
#include "VNNGramContextMap.h"
#include "VNNGramContextMapFascade.h"
#include "VNResourceArchive.h"

namespace {

using vantle::pack::buildContextMap;
using vantle::pack::ContextMapOptions;
using Entries = std::vector<std::pair<std::string, uint64_t>>;

// A built file and the map loaded over it; the map reads the bytes in place.
struct Loaded {
    // Held by pointer so that the characters keep their address when a Loaded is moved; a short
    // string held directly could carry its characters along and leave the map pointing at the old
    // place. Declared before the map, so it is destroyed after it.
    std::unique_ptr<std::string> bytes;
    std::unique_ptr<VNNGrams::VNNGramContextMap> map;
    VNNGrams::VNNGramContextMap* operator->() const { return map.get(); }
};

Loaded loaded(std::string file) {
    Loaded l{std::make_unique<std::string>(std::move(file)),
             std::make_unique<VNNGrams::VNNGramContextMap>()};
    // Loads from the string on the heap, not from the parameter, whose contents have been moved
    // away.
    l.map->load(l.bytes->data(), l.bytes->size());
    return l;
}

// Keys that look like the n-grams of a real file: words, phrases, tags, and
// text in several scripts.
Entries sampleEntries(size_t n, uint64_t maxValue, uint32_t seed) {
    // Makes n different keys with values from 0 to maxValue inclusive; the seed makes a failing
    // run repeatable. maxValue must stay below the largest 64-bit number, because maxValue + 1
    // would wrap to 0 and be used as a divisor.
    static const char* const pieces[] = {"the",
                                         "caf\xc3\xa9",
                                         "\xd0\xbc\xd0\xb8\xd1\x80",
                                         "\xe6\x97\xa5\xe6\x9c\xac",
                                         "na\xc3\xafve",
                                         "\xf0\x9f\x98\x80",
                                         "don't"};
    std::mt19937_64 random(seed);
    Entries entries;
    std::unordered_set<std::string> seen;
    while (entries.size() < n) {
        // Seven pieces times 4n numbers give 28n possible beginnings, so repeats stay rare and the
        // loop ends soon even for large n.
        std::string key = pieces[random() % 7] + std::to_string(random() % (n * 4));
        if (random() % 3 == 0) key += std::string(" ") + pieces[random() % 7];
        // One key in five gets a prefix that the statistics entries of a real file use, so many
        // keys share a long beginning.
        if (random() % 5 == 0) key = "targetContinuation_" + key;
        // The builder refuses a key given twice, so a repeated one is dropped and drawn anew.
        if (!seen.insert(key).second) continue;
        entries.emplace_back(key, random() % (maxValue + 1));
    }
    return entries;
}

TEST(ContextMapBuilder, EveryStoredKeyReadsBackItsValue) {
    struct Case {
        const char* what;
        Entries entries;
        unsigned fingerprintBits;
    };
    // A value and its fingerprint share 64 bits, and a value may take at most 63. With 20
    // fingerprint bits 44 are left, so the largest value is 2^44 - 1; with one or none it is 2^63
    // - 1. The wide cases also hold a 0, so the whole range has to fit.
    std::vector<Case> cases = {
        {"one key", {{"only", 5}}, 20},
        {"equal values need no value bits", {{"a", 7}, {"b", 7}, {"c", 7}}, 20},
        {"0xFFFFFFFF and its neighbours",
         {{"below", 0xFFFFFFFEull}, {"mark", 0xFFFFFFFFull}, {"above", 0x100000000ull}},
         20},
        {"values filling the slot beside the fingerprint",
         {{"zero", 0}, {"top", (1ull << 44) - 1}, {"mid", 1ull << 43}},
         20},
        {"63-bit values without fingerprint", {{"zero", 0}, {"top", (1ull << 63) - 1}}, 0},
        {"one-bit fingerprint and 63-bit values", {{"a", 0}, {"b", (1ull << 63) - 1}}, 1},
        {"empty key", {{"", 3}, {"x", 4}}, 20},
        {"forty thousand keys", sampleEntries(40000, 1000000, 1), 20},
        {"wide fingerprints", sampleEntries(5000, 255, 2), 40},
    };
    for (const auto& c : cases) {
        ContextMapOptions options;
        options.fingerprintBits = c.fingerprintBits;
        auto map = loaded(buildContextMap(c.entries, options));
        // Failures are counted and reported once per case, which keeps a broken build of forty
        // thousand keys from flooding the log.
        size_t wrong = 0;
        for (const auto& [key, value] : c.entries) {
            uint64_t got = 0;
            if (!map->getValueForKey(VNUnicodeString(key), got) || got != value) ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << c.what;
        // The file's header must hold the number of keys.
        EXPECT_EQ(map->headerA(), c.entries.size()) << c.what;
    }
}

// A map keeps a fingerprint of F bits in place of the key, so an absent key matches by chance
// about once in 2^F lookups.
TEST(ContextMapBuilder, AbsentKeysReadAsPresentNoMoreOftenThanTheFingerprintAllows) {
    const Entries entries = sampleEntries(20000, 100000, 3);
    for (unsigned bits : {8u, 20u}) {
        ContextMapOptions options;
        options.fingerprintBits = bits;
        auto map = loaded(buildContextMap(entries, options));
        const size_t probes = 400000;
        size_t falseHits = 0;
        for (size_t i = 0; i < probes; ++i) {
            uint64_t value;
            // No sample key begins with "absent", so every hit is a false one.
            if (map->getValueForKey(std::string_view("absent key " + std::to_string(i)), value))
                ++falseHits;
        }
        // Expected at most probes / 2^F; allow generous statistical room
        // (about six standard deviations) above it.
        const double expected = double(probes) / double(1ull << bits);
        // For 8 bits 1562.5 hits are expected and about 1800 allowed. For 20 bits about 0.4 are
        // expected; there the added 1 and the wide margin still let up to 5 pass.
        EXPECT_LE(double(falseHits), expected + 6 * std::sqrt(expected) + 1) << bits << " bits";
    }
}

TEST(ContextMapBuilder, NoKeysMakeAnEmptyFile) {
    std::string bytes = buildContextMap({});
    EXPECT_EQ(bytes.size(), 24u);
    uint64_t value;
    // The temporary Loaded lives to the end of the full expression, so the map and its bytes are
    // still there during the lookup.
    EXPECT_FALSE(loaded(bytes)->getValueForKey(std::string_view("x"), value));
}

// The order in which n-grams were collected must not show in the file, so equal counts give equal
// packs.
TEST(ContextMapBuilder, SameInputGivesSameBytesInAnyOrder) {
    Entries entries = sampleEntries(3000, 50, 4);
    Entries reversed(entries.rbegin(), entries.rend());
    EXPECT_EQ(buildContextMap(entries), buildContextMap(reversed));
}

TEST(ContextMapBuilder, BadInputIsRefused) {
    // Accepts an exception of any type; the last check alone asks for a particular one.
    auto fails = [](Entries entries, unsigned fingerprintBits, const char* what) {
        ContextMapOptions options;
        options.fingerprintBits = fingerprintBits;
        EXPECT_ANY_THROW(buildContextMap(std::move(entries), options)) << what;
    };
    // The length is given because a string made from the bare literal would end at the NUL and be
    // the valid key "a".
    fails({{std::string("a\0b", 3), 1}}, 20, "NUL byte");
    fails({{"twice", 1}, {"twice", 2}}, 20, "key twice");
    // One more than the largest value that fits: 20 fingerprint bits leave 44, which end at 2^44 -
    // 1.
    fails({{"a", 0}, {"b", 1ull << 44}}, 20, "values wider than the slot");
    // Even without a fingerprint a value may not use all 64 bits.
    fails({{"a", 0}, {"b", ~0ull}}, 0, "64-bit values");
    fails({{"a", 1}}, 64, "64-bit fingerprint");
    // A repeated key is refused even when both values agree, so callers have to merge their counts
    // first.
    EXPECT_THROW(buildContextMap({{"twice", 1}, {"twice", 1}}), std::invalid_argument);
}

TEST(ContextMapBuilder, ReportsProgress) {
    ContextMapOptions options;
    size_t calls = 0, last = 0, total = 0;
    // The number done may stand still between two calls but never go back, and the last call must
    // report all keys as done.
    options.progress = [&](std::string_view, size_t done, size_t all) {
        ++calls;
        EXPECT_GE(done, last);
        last = done;
        total = all;
    };
    buildContextMap(sampleEntries(1000, 10, 6), options);
    EXPECT_GE(calls, 1u);
    EXPECT_EQ(last, 1000u);
    EXPECT_EQ(total, 1000u);
}

TEST(ContextMapBuilder, FileOnDiskLoadsThroughVNFile) {
    vantle::test::TempDir dir;
    Entries entries = sampleEntries(2000, 300, 7);
    auto path = dir.write("context/file2.idx", buildContextMap(entries));
    VNNGrams::VNNGramContextMap map;
    // The test keeps no handle to the file, so the map has to hold on to it for as long as it
    // reads the mapped bytes.
    map.load(std::make_shared<VNFile>(VNUnicodeString(path.string())));
    for (const auto& [key, value] : entries) {
        uint64_t got = 0;
        // Stops at the first missing key, since the value below would mean nothing.
        ASSERT_TRUE(map.getValueForKey(VNUnicodeString(key), got)) << key;
        EXPECT_EQ(got, value);
    }
}

// Load and lookup times for a file of about a million keys. Run by hand:
//   test_pack --gtest_also_run_disabled_tests --gtest_filter='*MillionKeys*'
TEST(ContextMapBuilder, DISABLED_TimesForAMillionKeys) {
    using Clock = std::chrono::steady_clock;
    // Converts to fractional milliseconds; a cast to whole ones would turn most of the short times
    // below into 0.
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    const size_t n = 1000000;
    Entries entries = sampleEntries(n, 1000000, 8);

    auto t0 = Clock::now();
    std::string bytes = buildContextMap(entries);
    auto t1 = Clock::now();
    vantle::test::TempDir dir;
    auto path = dir.write("file3.idx", bytes);

    // Opening (mapping) the file and parsing its blocks, best of five.
    double openMs = 1e9, parseMs = 1e9;
    // Shared because the facade built further down takes a shared pointer to the same map.
    auto shared = std::make_shared<VNNGrams::VNNGramContextMap>();
    VNNGrams::VNNGramContextMap& map = *shared;
    for (int i = 0; i < 5; ++i) {
        auto t2 = Clock::now();
        auto file = std::make_shared<VNFile>(VNUnicodeString(path.string()));
        auto t3 = Clock::now();
        // Loads over the map of the round before; the one from the last round serves all lookups
        // below.
        map.load(file);
        auto t4 = Clock::now();
        openMs = std::min(openMs, ms(t3 - t2));
        parseMs = std::min(parseMs, ms(t4 - t3));
    }

    std::vector<VNUnicodeString> present, absent;
    // Every fifth entry, 200,000 in all. The engine's strings are made here, outside the timed
    // stretches.
    for (size_t i = 0; i < n; i += 5)
        present.emplace_back(entries[i].first);
    for (size_t i = 0; i < present.size(); ++i)
        absent.emplace_back("absent " + std::to_string(i));
    // Collects the values found and is printed at the end, so the lookups have a visible result
    // and cannot be optimised away.
    uint64_t sum = 0, value = 0;
    auto t4 = Clock::now();
    for (const auto& key : present)
        sum += map.getValueForKey(key, value) ? value : 0;
    auto t5 = Clock::now();
    size_t hits = 0;
    for (const auto& key : absent)
        hits += map.getValueForKey(key, value);
    auto t6 = Clock::now();
    // Building the facade falls within the timed stretch, but its cost is spread over all 200,000
    // keys.
    VNNGramContextMapFascade fascade(shared);
    for (const auto& key : present)
        sum += fascade.frequency(key);
    auto t7 = Clock::now();
    // The same keys already in UTF-8: the map's own cost without the
    // conversion from the engine's string.
    std::vector<std::string> presentUtf8;
    for (size_t i = 0; i < n; i += 5)
        presentUtf8.push_back(entries[i].first);
    auto t8 = Clock::now();
    for (const auto& key : presentUtf8)
        sum += map.getValueForKey(std::string_view(key), value) ? value : 0;
    auto t9 = Clock::now();

    std::printf("keys %zu, file %.1f MiB, build %.0f ms, open %.3f ms, load %.4f ms\n", n,
                double(bytes.size()) / (1 << 20), ms(t1 - t0), openMs, parseMs);
    // Milliseconds times 1e6 are nanoseconds: 20 ms for 200,000 keys are 100 ns per key.
    std::printf("lookup present %.0f ns/key, absent %.0f ns/key (%zu false hits), checksum %llu\n",
                ms(t5 - t4) * 1e6 / double(present.size()),
                ms(t6 - t5) * 1e6 / double(absent.size()), hits, (unsigned long long)sum);
    std::printf("facade frequency of a present phrase %.0f ns/key, UTF-8 key %.0f ns/key\n",
                ms(t7 - t6) * 1e6 / double(present.size()),
                ms(t9 - t8) * 1e6 / double(presentUtf8.size()));
}

} // namespace

namespace {

// The three files of a small corpus stored in a real pack and read in place
// through the archive's member views, as language loading reads them.
TEST(ContextMapBuilder, CorpusFilesLoadInPlaceFromAPack) {
    // Each count is small enough to check by hand; the accented word takes a key that is not ASCII
    // through the whole path.
    vantle::pack::NGramCounts counts;
    counts.unigrams = {{"the", 4}, {"cat", 2}, {"sat", 1}, {"\xc3\xa9t\xc3\xa9", 1}};
    counts.bigrams = {{"the cat", 2}, {"cat sat", 1}, {"the \xc3\xa9t\xc3\xa9", 1}};
    counts.trigrams = {{"the cat sat", 1}};
    const auto files = vantle::pack::buildContextMapFiles(counts);
    vantle::pack::PackWriter pack;
    pack.setInfo("0123abc", "en-US");
    pack.addMember("context/file1.idx", files.file1);
    pack.addMember("context/file2.idx", files.file2);
    pack.addMember("context/file3.idx", files.file3);
    vantle::test::TempDir dir;
    auto path = dir.write("resourceArchive-en-US.jet", pack.bytes());

    VNResourceArchive archive(std::make_shared<VNFile>(VNUnicodeString(path.string())));
    // These lists come from the same functions whose output is being stored, so the loop tests
    // storing and reading. The written-out bigram list below tests the entries themselves.
    const std::vector<std::pair<const char*, Entries>> expected = {
        {"context/file1.idx", vantle::pack::unigramContextEntries(counts.unigrams)},
        {"context/file2.idx", vantle::pack::bigramContextEntries(counts.bigrams)},
        {"context/file3.idx", vantle::pack::trigramContextEntries(counts.trigrams)},
    };
    for (const auto& [member, entries] : expected) {
        auto view = archive.VNFileForFileName(member);
        ASSERT_TRUE(view) << member;
        VNNGrams::VNNGramContextMap map;
        map.load(view);
        // The map must cover its own member and no more, although the bytes lie within the larger
        // archive.
        EXPECT_EQ(map.length(), view->getLength());
        for (const auto& [key, value] : entries) {
            uint64_t got = 0;
            EXPECT_TRUE(map.getValueForKey(VNUnicodeString(key), got)) << member << " " << key;
            EXPECT_EQ(got, value) << member << " " << key;
        }
    }
    const Entries bigrams = vantle::pack::bigramContextEntries(counts.bigrams);
    // "the" is 3 because its bigrams count 2 + 1, and the sum over all bigrams is 4. Two different
    // words follow "the", hence prefixN1PlusTag_the is 2, while each targetContinuation_ entry
    // counts the different words before its word. Two of the three different bigrams occur once.
    // The entries are in byte order.
    const Entries expectedBigrams = {{"_unigramContextSum", 4},
                                     {"cat", 1},
                                     {"cat sat", 1},
                                     {"prefixN1PlusTag_cat", 1},
                                     {"prefixN1PlusTag_the", 2},
                                     {"singleGramCntTag_", 2},
                                     {"targetContinuation_cat", 1},
                                     {"targetContinuation_sat", 1},
                                     {"targetContinuation_\xc3\xa9t\xc3\xa9", 1},
                                     {"the", 3},
                                     {"the cat", 2},
                                     {"the \xc3\xa9t\xc3\xa9", 1},
                                     {"uniqueGramTag_", 3}};
    EXPECT_EQ(bigrams, expectedBigrams);
}

// Checks the rules for turning counts into entries, before any map is built.
TEST(ContextMapBuilder, CountsThatCannotBeKeysAreRefused) {
    using vantle::pack::bigramContextEntries;
    using vantle::pack::unigramContextEntries;
    // A bigram key is two non-empty words with one space between them; a missing word, a doubled
    // or outer space and a third word all break that.
    for (const char* phrase : {"the", "the  cat", " the cat", "the cat ", "a b c", ""})
        EXPECT_THROW(bigramContextEntries({{phrase, 1}}), std::invalid_argument) << phrase;
    EXPECT_THROW(unigramContextEntries({{"two words", 1}}), std::invalid_argument);
    // The explicit length keeps the trailing NUL in the word.
    EXPECT_THROW(unigramContextEntries({{std::string("nul\0", 4), 1}}), std::invalid_argument);
    // A word that spells a statistics key would overwrite it.
    EXPECT_THROW(unigramContextEntries({{"uniqueGramTag_", 1}}), std::invalid_argument);
    // The sum of the counts is itself stored as a 64-bit value; adding 1 to the largest one would
    // wrap it to 0, so this is refused.
    EXPECT_THROW(unigramContextEntries({{"a", ~0ull}, {"b", 1}}), std::overflow_error);
    // Counts of zero are unseen n-grams and leave no trace.
    EXPECT_EQ(
        unigramContextEntries({{"a", 0}, {"b", 2}}),
        (Entries{
            {"_unigramContextSum", 2}, {"b", 2}, {"singleGramCntTag_", 0}, {"uniqueGramTag_", 1}}));
}

} // namespace
