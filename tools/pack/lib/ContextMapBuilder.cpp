/*
 * Turns n-gram counts into the key/value entries of each context file, and such entries into the
 * bytes of a static hash map that stores fingerprints instead of keys. The entry functions check
 * and count the phrases, add the statistics keys and hand over sorted entries. buildContextMap
 * then hashes the keys with a seed, has peel() look for an order in which each key owns a slot,
 * and retries with other seeds until one is found. Slots are filled in the reverse of that order
 * and packed into 64-bit words behind the header. Equal input and options give equal bytes.
 */
#include "ContextMapBuilder.h"

#include <algorithm>
#include <bit>
#include <map>
#include <stdexcept>

#include "VNNGramFormat.h"

namespace vantle::pack {

namespace Format = VNNGrams::Format;

namespace {

constexpr uint64_t kLayoutVersion = 1;
// Peeling a random 3-uniform hypergraph succeeds with high probability once
// there are more than about 1.222 slots per key.
constexpr double kSlotsPerKey = 1.23;
// The block grows before attempts 8, 16 and so on up to 56, seven times by about 5%, so the last
// attempts on a large block use roughly 1.4 times the first m.
constexpr int kSeedAttempts = 64;
constexpr int kAttemptsBeforeGrowing = 8;
constexpr size_t kProgressStep = 1 << 18;

// Advances the caller's state and returns a mixed copy of it, so the seeds depend only on the
// starting state and a build can be repeated exactly.
uint64_t nextSeed(uint64_t& state) {
    // splitmix64
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// One key's hashes under the current seed. They are overwritten on each attempt, and those of the
// successful one are used again when the slots are filled.
struct KeyHashes {
    uint64_t h[Format::kSegments];
};

// Peels the hypergraph whose edges are the keys' slot triples. On success
// `order` lists (key, the slot it was peeled from) in peeling order.
bool peel(const std::vector<KeyHashes>& hashes, uint64_t m,
          std::vector<std::pair<uint32_t, uint64_t>>& order) {
    const uint64_t slotCount = Format::kSegments * m;
    std::vector<uint32_t> degree(slotCount, 0);
    // The XOR stands in for a list of keys per slot. If keys 5 and 9 touch a slot it holds 12;
    // taking out 9 leaves 12 ^ 9 = 5, so at degree 1 the value is the remaining key's number.
    std::vector<uint32_t> edges(slotCount, 0); // XOR of the keys touching a slot
    for (uint32_t k = 0; k < hashes.size(); ++k)
        for (unsigned i = 0; i < Format::kSegments; ++i) {
            uint64_t s = Format::slotOf(hashes[k].h, i, m);
            ++degree[s];
            edges[s] ^= k;
        }
    std::vector<uint64_t> queue;
    for (uint64_t s = 0; s < slotCount; ++s)
        if (degree[s] == 1) queue.push_back(s);
    order.clear();
    order.reserve(hashes.size());
    while (!queue.empty()) {
        uint64_t s = queue.back();
        queue.pop_back();
        // A queued slot can go stale: when its only key was peeled from another slot in the
        // meantime, its degree is 0 and it names no key.
        if (degree[s] != 1) continue;
        uint32_t k = edges[s];
        order.emplace_back(k, s);
        for (unsigned i = 0; i < Format::kSegments; ++i) {
            uint64_t t = Format::slotOf(hashes[k].h, i, m);
            // This covers s as well, whose degree drops to 0, so the slot a key was peeled from is
            // never queued again.
            --degree[t];
            edges[t] ^= k;
            if (degree[t] == 1) queue.push_back(t);
        }
    }
    // If keys are left over, each slot they touch is shared by at least two of them, and this seed
    // cannot work at this size.
    return order.size() == hashes.size();
}

// Bits are ORed in, so the target must still be zero, fields must not overlap, and value must fit
// in width bits.
void putBits(std::vector<uint64_t>& words, uint64_t position, unsigned width, uint64_t value) {
    if (width == 0) return;
    const uint64_t q = position / 64;
    const unsigned r = unsigned(position % 64);
    words[q] |= value << r;
    // A field may straddle two words: width 28 at position 56 puts its low 8 bits in word 0 and
    // the other 20 in word 1. With width at most 64 this branch implies r > 0, which keeps the
    // shift by 64 - r below 64.
    if (r + width > 64) words[q + 1] |= value >> (64 - r);
}

void progressTo(const ContextMapOptions& options, std::string_view what, size_t done,
                size_t total) {
    if (options.progress) options.progress(what, done, total);
}

} // namespace

std::string buildContextMap(std::vector<std::pair<std::string, uint64_t>> entries,
                            const ContextMapOptions& options) {
    const unsigned f = options.fingerprintBits;
    // The value is later shifted left by f, and a shift by 64 would be undefined.
    if (f > Format::kMaxFieldBits)
        throw std::invalid_argument("fingerprint width must be at most 63 bits");
    // Sorting puts equal keys side by side, so comparing neighbours finds each duplicate, and it
    // makes the key numbers independent of the order the caller gave.
    std::sort(entries.begin(), entries.end());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].first.find('\0') != std::string::npos)
            throw std::invalid_argument("context key holds a NUL byte");
        if (i > 0 && entries[i].first == entries[i - 1].first)
            throw std::invalid_argument("context key given twice: \"" + entries[i].first + "\"");
    }
    // peel() numbers the keys in 32 bits.
    if (entries.size() > UINT32_MAX) throw std::length_error("too many keys for one context block");

    std::string out;
    auto word = [&out](uint64_t v) {
        unsigned char b[8];
        Format::storeWord(b, v);
        out.append(reinterpret_cast<const char*>(b), 8);
    };
    word(entries.size());
    word(kLayoutVersion);
    if (entries.empty()) {
        word(0); // no groups: every key reads as absent
        return out;
    }

    // Values are stored as their distance from the smallest. Values from 5 to 260 give base 5,
    // limit 255 and v = 8, so with f = 20 a slot takes 28 bits. When all values are equal v is 0
    // and a slot holds only the fingerprint.
    uint64_t base = UINT64_MAX, top = 0;
    for (const auto& e : entries) {
        base = std::min(base, e.second);
        top = std::max(top, e.second);
    }
    const uint64_t limit = top - base;
    const unsigned v = unsigned(std::bit_width(limit));
    if (v > Format::kMaxFieldBits || f + v > 64)
        throw std::length_error("context values span " + std::to_string(v) +
                                " bits, more than the " + std::to_string(64 - f) +
                                " a slot leaves beside the fingerprint");
    const unsigned stride = f + v;
    const std::string what = "context map of " + std::to_string(entries.size()) + " keys";

    std::vector<KeyHashes> hashes(entries.size());
    std::vector<std::pair<uint32_t, uint64_t>> order;
    uint64_t seedState = options.seed;
    // The extra 8 gives small maps room to peel: 10 keys in three segments get 4 + 8 = 12 slots a
    // segment, 36 in all.
    uint64_t m = uint64_t(double(entries.size()) * kSlotsPerKey / Format::kSegments) + 8;
    uint64_t seed = 0;
    bool placed = false;
    for (int attempt = 0; attempt < kSeedAttempts && !placed; ++attempt) {
        // The + 1 matters for small blocks, where m / 20 is 0: 12 grows to 13.
        if (attempt > 0 && attempt % kAttemptsBeforeGrowing == 0) m += m / 20 + 1;
        // The first attempt uses the caller's seed as it is; later ones come from the generator
        // started at that seed.
        seed = attempt == 0 ? options.seed : nextSeed(seedState);
        for (size_t k = 0; k < entries.size(); ++k) {
            const std::string& key = entries[k].first;
            Format::hashKey(key.data(), key.size(), seed, hashes[k].h);
            if ((k + 1) % kProgressStep == 0) progressTo(options, what, k + 1, entries.size());
        }
        // m may have grown since the last attempt, so peel() works out all slots anew from the
        // hashes and m.
        placed = peel(hashes, m, order);
    }
    if (!placed) throw std::runtime_error("could not place the keys of a " + what);

    // Assign in reverse peeling order: each key's free slot is set so that its
    // three fields XOR to fingerprint | value << F.
    std::vector<uint64_t> slots(Format::kSegments * m, 0);
    // A key's free slot was touched by no key peeled after it. Going backwards, keys filled
    // earlier therefore never read that slot, and keys filled later may read it but write to slots
    // of their own. Filled in peeling order, a later write could change a slot an earlier key had
    // already counted on.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto [k, free] = *it;
        const uint64_t* h = hashes[k].h;
        uint64_t field = Format::fingerprintOf(h, f) | ((entries[k].second - base) << f);
        for (unsigned i = 0; i < Format::kSegments; ++i) {
            uint64_t s = Format::slotOf(h, i, m);
            // XORing in the other slots leaves exactly what the free slot must hold for the key's
            // slots to combine to the wanted field.
            if (s != free) field ^= slots[s];
        }
        slots[free] = field;
    }
    // One spare word keeps the last read's start inside the array even when a
    // slot's fields end exactly on a word boundary.
    std::vector<uint64_t> bits(slots.size() * stride / 64 + 1, 0);
    for (uint64_t s = 0; s < slots.size(); ++s)
        putBits(bits, s * stride, stride, slots[s]);

    // The block header is eleven words in a fixed order, ahead of the packed slots. The seed and m
    // written here must be those of the successful attempt, since the keys' slots follow from
    // them.
    word(1); // groups
    word(1); // blocks in the group
    word(entries.size());
    word(base);
    word(limit);
    word(v);
    word(f);
    word(seed);
    word(m);
    word(Format::kEncodingFixedWidth);
    word(bits.size());
    out.reserve(out.size() + bits.size() * 8);
    for (uint64_t w : bits)
        word(w);
    // The calls during hashing come only at multiples of 262144 keys, so this one reports
    // completion, and for smaller maps it is the only one.
    progressTo(options, what, entries.size(), entries.size());
    return out;
}

namespace {

using Entries = std::vector<std::pair<std::string, uint64_t>>;

// Throws instead of wrapping, as a wrapped total would pass for a small valid count.
uint64_t addCount(uint64_t a, uint64_t b) {
    uint64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        throw std::overflow_error("n-gram counts add up to more than 64 bits");
    return sum;
}

// The phrase's words, checked to be exactly n non-empty ones.
std::vector<std::string_view> splitPhrase(const std::string& phrase, size_t n) {
    // The returned views point into phrase, which must outlive them.
    if (phrase.find('\0') != std::string::npos)
        throw std::invalid_argument("n-gram holds a NUL byte");
    std::vector<std::string_view> words;
    std::string_view rest(phrase);
    while (true) {
        size_t space = rest.find(' ');
        words.push_back(rest.substr(0, space));
        // Stops at the first empty word or at word n + 1, either of which already settles the
        // refusal below. "a  b" yields "a" and an empty word; an empty phrase or a trailing space
        // also ends in an empty word.
        if (words.back().empty() || words.size() > n) break;
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    if (words.size() != n || words.back().empty())
        throw std::invalid_argument("\"" + phrase + "\" is not " + std::to_string(n) +
                                    " words joined by single spaces");
    return words;
}

// Joins the words from index from up to, but not including, to: for "a b c", join(words, 1, 3)
// gives "b c".
std::string join(const std::vector<std::string_view>& words, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        out += words[i];
    }
    return out;
}

// Sorted, with a key given twice refused: a phrase that spells a statistics
// key would otherwise overwrite it.
Entries finish(std::map<std::string, uint64_t>&& plain, size_t expected) {
    // Each insertion was counted by the caller, so a smaller map means two of them shared a key.
    if (plain.size() != expected)
        throw std::invalid_argument("an n-gram's key collides with a statistics key");
    return Entries(std::make_move_iterator(plain.begin()), std::make_move_iterator(plain.end()));
}

struct Totals {
    uint64_t sum = 0;
    uint64_t distinct = 0;
    uint64_t once = 0;

    void add(uint64_t count) {
        sum = addCount(sum, count);
        ++distinct;
        if (count == 1) ++once;
    }

    // Returns the number of keys written, which the caller adds to the size it expects of the map.
    size_t put(std::map<std::string, uint64_t>& out) const {
        out[Format::kUnigramSumTag] = sum;
        out[Format::kUniqueGramsTag] = distinct;
        out[Format::kSingleGramCountTag] = once;
        return 3;
    }
};

// Entries of the bigram (n = 2) or trigram (n = 3) file.
Entries higherOrderEntries(const NGramCountTable& counts, size_t n) {
    std::map<std::string, uint64_t> out;
    std::map<std::string, uint64_t> contexts, prefixN1, continuation, continuationOfLast;
    Totals totals;
    size_t expected = 0;
    for (const auto& [phrase, count] : counts) {
        const auto words = splitPhrase(phrase, n);
        // The phrase is checked even when its count is zero, but an unseen n-gram must not raise
        // the distinct or continuation counts.
        if (count == 0) continue;
        totals.add(count);
        out[phrase] = count;
        ++expected;
        const std::string context = join(words, 0, n - 1);
        // contexts adds up occurrences, while prefixN1 and the continuation tables below go up by
        // one per distinct n-gram. From "a b" 2 and "a c" 1, context "a" gets count 3 and prefixN1
        // 2, and "b" and "c" get continuation 1 each.
        contexts[context] = addCount(contexts[context], count);
        ++prefixN1[context];
        ++continuation[join(words, 1, n)];
        if (n == 3) ++continuationOfLast[std::string(words[2])];
    }
    for (auto& [context, count] : contexts) {
        out[context] = count;
        out[Format::kPrefixN1PlusTag + context] = prefixN1[context];
    }
    for (auto& [target, count] : continuation)
        out[Format::kTargetContinuationTag + target] = count;
    for (auto& [target, count] : continuationOfLast)
        out[Format::kTargetContinuationTag + target] = count;
    // Each context adds two keys, its count and its prefixN1 entry. The example of "a b" and "a c"
    // expects 2 phrases + 2 + 2 continuations + 3 totals = 9 keys.
    expected += 2 * contexts.size() + continuation.size() + continuationOfLast.size();
    expected += totals.put(out);
    return finish(std::move(out), expected);
}

} // namespace

Entries unigramContextEntries(const NGramCountTable& counts) {
    std::map<std::string, uint64_t> out;
    Totals totals;
    size_t expected = 0;
    for (const auto& [word, count] : counts) {
        // Called only for its checks; the word itself is the key.
        splitPhrase(word, 1);
        if (count == 0) continue;
        totals.add(count);
        out[word] = count;
        ++expected;
    }
    expected += totals.put(out);
    return finish(std::move(out), expected);
}

Entries bigramContextEntries(const NGramCountTable& counts) {
    return higherOrderEntries(counts, 2);
}

Entries trigramContextEntries(const NGramCountTable& counts) {
    return higherOrderEntries(counts, 3);
}

// An empty table still yields the three totals keys with value 0, so none of these files takes the
// form without groups.
ContextMapFiles buildContextMapFiles(const NGramCounts& counts, const ContextMapOptions& options) {
    ContextMapFiles files;
    files.file1 = buildContextMap(unigramContextEntries(counts.unigrams), options);
    files.file2 = buildContextMap(bigramContextEntries(counts.bigrams), options);
    files.file3 = buildContextMap(trigramContextEntries(counts.trigrams), options);
    return files;
}

} // namespace vantle::pack
