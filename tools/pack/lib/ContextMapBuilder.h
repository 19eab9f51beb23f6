#pragma once
// Builds the three n-gram context files of a language pack ("context/file1.idx",
// "file2.idx", "file3.idx") from n-gram counts, in the format VNNGramContextMap
// reads (VNNGramFormat.h).
//
// Each file is one group of one block. Its keys are put into three segments of
// M = about 1.23 n / 3 slots each and placed by peeling the 3-uniform
// hypergraph whose edges are the keys' three slots; when peeling fails the
// block is re-seeded, and after repeated failures M grows a little. Each slot
// holds F fingerprint bits and V value bits, V being the width of the largest
// value minus the smallest (which becomes the block's value base). An absent
// key passes the fingerprint with probability 2^-F, and its value must also
// fall at or under the block's value limit, so at most one absent key in 2^F
// (one in about a million for the default F = 20) reads as present.
//
// What the files hold, for unigram counts c(w), bigram counts c(v w) and
// trigram counts c(u v w) (phrases are words joined by single spaces; counts
// of zero are dropped as unseen; "#{...}" is the number of distinct items):
//
// file1, unigrams:
//   "w"                      c(w)
//   "_unigramContextSum"     S = sum of c(w), the unigram model's denominator
//   "uniqueGramTag_"         number of distinct words: the vocabulary size V
//   "singleGramCntTag_"      number of words seen once
//
// file2, bigrams:
//   "v w"                    c(v w)
//   "v"                      c(v •) = sum over w of c(v w): the count of v as a
//                            context, so that the discounted counts of v's
//                            followers and the back-off weight D N1+(v •) / c(v •)
//                            sum to exactly 1 (sentence-final words would break
//                            that if their plain unigram count were stored)
//   "prefixN1PlusTag_v"      N1+(v •) = #{w : c(v w) > 0}
//   "targetContinuation_w"   N1+(• w) = #{v : c(v w) > 0}
//   "uniqueGramTag_"         U2 = number of distinct bigrams = sum over w of
//                            N1+(• w), so the continuation distribution
//                            N1+(• w) / U2 sums to 1 over the vocabulary
//   "singleGramCntTag_"      number of bigrams seen once
//   "_unigramContextSum"     sum of all bigram counts
//
// file3, trigrams:
//   "u v w"                  c(u v w)
//   "u v"                    c(u v •) = sum over w of c(u v w), as for file2
//   "prefixN1PlusTag_u v"    N1+(u v •) = #{w : c(u v w) > 0}
//   "targetContinuation_v w" N1+(• v w) = #{u : c(u v w) > 0}
//   "targetContinuation_w"   N1+(• • w) = #{(u, v) : c(u v w) > 0}, so that it
//                            sums to U3 over the vocabulary and N1+(• • w) / U3
//                            is a distribution, like N1+(• w) / U2 in file2
//   "uniqueGramTag_"         U3 = number of distinct trigrams
//   "singleGramCntTag_"      number of trigrams seen once
//   "_unigramContextSum"     sum of all trigram counts
//
// With these, the bigram model's discounted term and back-off weight sum to 1
// for every context, and its continuation term N1+(• w) / U2 is normalised;
// the model adds the uniform 1/V on top of that term, so each context's
// probabilities over the vocabulary sum to 1 + D N1+(v •) / c(v •). The same
// holds for the trigram model's discounted term and weight.
//
// Header A of each file holds the number of keys stored, header B the builder's
// layout version (1), and word 0 of the block the number of keys in the block.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantle::pack {

struct ContextMapOptions {
    // F: an absent key reads as present with probability at most 2^-F.
    unsigned fingerprintBits = 20;
    // The first block seed; later seeds follow from it, so equal input and
    // options give equal bytes.
    uint64_t seed = 0x5eed0f0c0a7e57e1ull;
    // Called now and then while building: what is being built, keys done, keys
    // in all.
    std::function<void(std::string_view what, size_t done, size_t total)> progress;
};

// One context file holding exactly these keys (UTF-8, no NUL bytes, each key
// once) and values. Values of any size up to 2^(64 - F) above the smallest one
// are kept, 0xFFFFFFFF included. Throws std::invalid_argument for a key with a
// NUL byte or a key given twice, std::length_error when the value range needs
// more than 64 - F bits (or 63), and std::runtime_error if no seed places the
// keys (which takes keys whose hashes collide in full).
std::string buildContextMap(std::vector<std::pair<std::string, uint64_t>> entries,
                            const ContextMapOptions& options = {});

// Counts by phrase: the n-gram's words in text order joined by one U+0020.
using NGramCountTable = std::unordered_map<std::string, uint64_t>;

struct NGramCounts {
    NGramCountTable unigrams;
    NGramCountTable bigrams;
    NGramCountTable trigrams;
};

// The key/value entries of each file as listed above, sorted by key. Throws
// std::invalid_argument for a phrase without exactly N non-empty words (a
// leading, trailing or doubled space), with a NUL byte, or one whose key
// collides with a statistics key; std::overflow_error when a total exceeds
// 64 bits.
std::vector<std::pair<std::string, uint64_t>> unigramContextEntries(const NGramCountTable& counts);
std::vector<std::pair<std::string, uint64_t>> bigramContextEntries(const NGramCountTable& counts);
std::vector<std::pair<std::string, uint64_t>> trigramContextEntries(const NGramCountTable& counts);

struct ContextMapFiles {
    std::string file1; // unigrams
    std::string file2; // bigrams
    std::string file3; // trigrams
};

// The three files' bytes.
ContextMapFiles buildContextMapFiles(const NGramCounts& counts,
                                     const ContextMapOptions& options = {});

} // namespace vantle::pack
