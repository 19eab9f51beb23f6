#pragma once
// The measures of the recognition benchmark and its report.

#include <cstddef>
#include <string>
#include <vector>

#include "VNUnicodeString.h"

namespace vantle::bench {

// Levenshtein distance over UTF-16 units.
size_t editDistance(const std::u16string& a, const std::u16string& b);
// How many reference words the output reproduces, in order: the length of
// the longest common subsequence, so that a split or merged word costs only
// the words it touches.
size_t matchedWords(const std::vector<VNUnicodeString>& reference,
                    const std::vector<VNUnicodeString>& output);
// The nearest-rank percentile (p in 0..100) of values; 0 for none.
double percentile(std::vector<double> values, double p);
// The process's peak resident set (VmHWM) in MiB, or -1 when unknown.
double peakResidentMegabytes();

// Counts of one noise level.
struct LevelTally {
    double sigma = 0; // in key widths
    size_t words = 0;
    size_t correct = 0;
    size_t top3 = 0;
    size_t referenceCharacters = 0;
    size_t characterErrors = 0;
    size_t baselineCorrect = 0;
    size_t baselineCharacterErrors = 0;
    std::vector<double> latenciesMs; // one per word

    // Adds one phrase: its reference words, what the keyboard produced, what
    // the nearest keys spelled, and how many words had the reference among
    // their first three suggestions.
    void addPhrase(const std::vector<VNUnicodeString>& reference,
                   const std::vector<VNUnicodeString>& output,
                   const std::vector<VNUnicodeString>& baseline, size_t top3Hits);

    double wordAccuracy() const;
    double top3Accuracy() const;
    double characterErrorRate() const;
    double baselineWordAccuracy() const;
    double baselineCharacterErrorRate() const;
};

struct BenchReport {
    size_t phrases = 0;
    size_t words = 0; // per level
    double loadMs = 0;
    double peakRssMb = 0;
    std::vector<LevelTally> levels;
};

std::string formatTable(const BenchReport& report);
// {"phrases": n, "words": n, "load_ms": x, "peak_rss_mb": x, "levels": [...]}
std::string formatJson(const BenchReport& report);

} // namespace vantle::bench
