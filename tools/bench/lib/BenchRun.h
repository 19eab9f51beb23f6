#pragma once
// Typing one phrase of the benchmark: the taps the benchmark makes for it,
// what the keyboard produced, and, for the words it got wrong, why they lost.
// vantle-bench and vantle-tune both type through here, so a setting tuned on
// these taps is measured on the same taps.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BenchMetrics.h"
#include "ToolArguments.h"
#include "Typist.h"

namespace vantle::bench {

using vantle::tools::Typist;

// The options of the tools that type the benchmark's phrases: which
// phrases, which taps, which pack.
struct TypingOptions {
    std::optional<std::string> phrasesFile;
    std::string wordnet = "/usr/share/wordnet";
    std::optional<size_t> limit;
    std::vector<double> noise{0.25, 0.5, 0.75};
    uint64_t seed = 1;
    std::string pack = VANTLE_DEFAULT_PACK;
};
// Takes the current argument (and its value) when it is --phrases,
// --wordnet, --limit, --noise, --seed or --pack; false for any other.
bool readTypingOption(vantle::tools::ToolArguments& args, TypingOptions& options);

// The phrases the benchmark types, in order: the lines of a phrase file, or
// else WordNet's example phrases from its database folder; phrases without a
// word are left out, and at most limit are kept. Phrases stay UTF-8 text
// until they are typed, so that a run's peak memory is the engine's rather
// than the phrase set's. Nothing, with *error set, when there is no phrase
// to type or one is not UTF-8 text.
struct PhraseSet {
    std::vector<std::string> lines;
    size_t words = 0;
};
std::optional<PhraseSet> loadBenchPhrases(const std::optional<std::string>& phraseFile,
                                          const std::string& wordnetDirectory,
                                          std::optional<size_t> limit, std::string* error);

// Where wrong words are explained: one JSON object a line, for each word
// whose result differs from the reference:
//   {"phrase": 17, "sigma": 0.5, "word": 3, "reference": "year's",
//    "typed": "years", "nearest_keys": "yeaes", "context": ["a", "whole"],
//    "reference_rank": 2,
//    "candidates": [{"word": "years", "shape": 1.9, "ngram": 0.41,
//                    "blended": 0.62, "p": [1e-05, 0.002, 0.0001]}, ...]}
// The candidates are the word's suggestions in the order the keyboard keeps
// them (the typed letters first when they are not a candidate themselves);
// "shape" is the ranker's adjusted shape score (lower is better), "ngram" the
// candidate's share of the n-gram scores, "blended" what the two gave, and
// "p" the unigram, bigram and trigram probabilities of its last word. A
// suggestion the ranker did not score (the typed letters) has no scores.
// "reference_rank" is the reference's place among the candidates (1 is the
// first), or null.
class ErrorReport {
public:
    explicit ErrorReport(std::ostream& out) : out_(out) {}
    void wrongWord(Typist& typist, size_t phrase, double sigmaKeyWidths, size_t word,
                   const VNUnicodeString& reference, const VNUnicodeString& typed,
                   const VNUnicodeString& nearestKeys);

private:
    std::ostream& out_;
};

// The engine learns the words it sees typed into one list for the whole
// process; a run that starts afresh forgets them, or what one noise level
// taught would carry into the next.
void forgetLearnedWords();

// Types phrase number index (its place in the phrase list, which seeds its
// taps) at sigma key widths of noise into a fresh text, and adds what came
// out to the tally. Wrong words go to errors when one is given.
void typePhrase(Typist& typist, const std::string& phrase, size_t index, uint64_t seed,
                LevelTally& tally, ErrorReport* errors = nullptr);

} // namespace vantle::bench
