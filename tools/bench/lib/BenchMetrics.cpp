/*
 * Scores typed text against its reference and prints the result as a table or as JSON. Each phrase
 * is added to a tally as raw counts, by aligning words and characters with two dynamic programs,
 * and the rates are divided out only when a report asks for them. Long phrases therefore weigh
 * more than short ones, and phrases can be added in any order. Both report formats take their
 * percentiles from the latencies stored in the tally.
 */
#include "BenchMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vantle::bench {

// Keeps one row of the usual table: after round i, row[j] is the distance between the first i
// units of a and the first j of b. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, so the
// distance is 1.
size_t editDistance(const std::u16string& a, const std::u16string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is saved before it is overwritten, since it is the diagonal neighbour
            // of the next column.
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Uses the same single-row scheme as editDistance, but row[j] counts matches. Reference "in to it"
// against output "into it" gives 1, as only "it" is common to both.
size_t matchedWords(const std::vector<VNUnicodeString>& reference,
                    const std::vector<VNUnicodeString>& output) {
    std::vector<size_t> row(output.size() + 1, 0);
    for (size_t i = 1; i <= reference.size(); ++i) {
        size_t diagonal = 0;
        for (size_t j = 1; j <= output.size(); ++j) {
            size_t above = row[j];
            row[j] =
                reference[i - 1] == output[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    return row[output.size()];
}

// Takes the values by copy, so sorting leaves the caller's order alone. With 10 values and p = 95
// the rank is ceil(9.5) = 10, which is index 9, the largest.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    // A p of 0 gives rank 0, which must not be decremented as an unsigned index; it selects the
    // smallest value instead.
    size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("VmHWM:")) continue;
        // Skips the six characters of "VmHWM:"; the extraction then passes over the padding. The
        // kernel gives the figure in kB, so 51200 becomes 50.
        std::istringstream fields(line.substr(6));
        double kilobytes = 0;
        if (fields >> kilobytes) return kilobytes / 1024.0;
    }
    return -1;
}

namespace {
std::u16string joined(const std::vector<VNUnicodeString>& words) {
    std::u16string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) text += u' ';
        text += words[i].units();
    }
    return text;
}

// An empty tally yields 0 here instead of dividing by zero.
double share(size_t part, size_t whole) {
    return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0;
}
} // namespace

void LevelTally::addPhrase(const std::vector<VNUnicodeString>& reference,
                           const std::vector<VNUnicodeString>& output,
                           const std::vector<VNUnicodeString>& baseline, size_t top3Hits) {
    words += reference.size();
    correct += matchedWords(reference, output);
    baselineCorrect += matchedWords(reference, baseline);
    top3 += top3Hits;
    // Words are joined by single spaces, so a wrongly split or merged word also costs a character
    // error for the space.
    std::u16string ref = joined(reference);
    referenceCharacters += ref.size();
    characterErrors += editDistance(ref, joined(output));
    baselineCharacterErrors += editDistance(ref, joined(baseline));
}

double LevelTally::wordAccuracy() const {
    return share(correct, words);
}
double LevelTally::top3Accuracy() const {
    return share(top3, words);
}
// Can exceed 1, because inserted characters count as errors: three surplus units against a
// reference of two give 1.5.
double LevelTally::characterErrorRate() const {
    return share(characterErrors, referenceCharacters);
}
double LevelTally::baselineWordAccuracy() const {
    return share(baselineCorrect, words);
}
double LevelTally::baselineCharacterErrorRate() const {
    return share(baselineCharacterErrors, referenceCharacters);
}

std::string formatTable(const BenchReport& r) {
    std::ostringstream out;
    char line[256];
    std::snprintf(line, sizeof line,
                  "%zu phrases, %zu words; pack load %.1f ms; peak RSS %.1f MiB\n\n", r.phrases,
                  r.words, r.loadMs, r.peakRssMb);
    out << line;
    out << " sigma | word acc | top-3  |  CER   | nearest-key acc | nearest-key CER |"
           " latency p50 / p95 / p99 ms\n";
    out << "-------+----------+--------+--------+-----------------+-----------------+"
           "---------------------------\n";
    for (const LevelTally& level : r.levels) {
        std::snprintf(
            line, sizeof line,
            " %5.2f |  %6.1f%% | %5.1f%% | %5.1f%% |          %5.1f%% |          %5.1f%% |"
            " %6.2f / %6.2f / %6.2f\n",
            level.sigma, 100 * level.wordAccuracy(), 100 * level.top3Accuracy(),
            100 * level.characterErrorRate(), 100 * level.baselineWordAccuracy(),
            100 * level.baselineCharacterErrorRate(), percentile(level.latenciesMs, 50),
            percentile(level.latenciesMs, 95), percentile(level.latenciesMs, 99));
        out << line;
    }
    out << "\nsigma in key widths; accuracies are shares of the reference words.\n";
    return out.str();
}

std::string formatJson(const BenchReport& r) {
    std::ostringstream out;
    char number[64];
    // The buffer is shared between calls, but each result is copied into a string before the next
    // call overwrites it. JSON has no NaN or infinity, so such values are written as 0.
    auto num = [&](double x) {
        std::snprintf(number, sizeof number, "%.6g", std::isfinite(x) ? x : 0.0);
        return std::string(number);
    };
    out << "{\"phrases\": " << r.phrases << ", \"words\": " << r.words
        << ", \"load_ms\": " << num(r.loadMs) << ", \"peak_rss_mb\": " << num(r.peakRssMb)
        << ", \"levels\": [";
    for (size_t i = 0; i < r.levels.size(); ++i) {
        const LevelTally& l = r.levels[i];
        if (i) out << ", ";
        out << "{\"sigma\": " << num(l.sigma) << ", \"word_accuracy\": " << num(l.wordAccuracy())
            << ", \"top3\": " << num(l.top3Accuracy())
            << ", \"cer\": " << num(l.characterErrorRate())
            << ", \"baseline_word_accuracy\": " << num(l.baselineWordAccuracy())
            << ", \"baseline_cer\": " << num(l.baselineCharacterErrorRate())
            << ", \"latency_ms\": {\"p50\": " << num(percentile(l.latenciesMs, 50))
            << ", \"p95\": " << num(percentile(l.latenciesMs, 95))
            << ", \"p99\": " << num(percentile(l.latenciesMs, 99)) << "}}";
    }
    out << "]}\n";
    return out.str();
}

} // namespace vantle::bench
