// vantle-bench: how well the engine turns imprecise taps into the intended
// words. Each phrase is typed as noisy taps at the letters' key centres, one
// swipe right per word, through the engine's facade as the keyboard drives
// it; the resulting text is compared with the phrase, and with what the
// nearest keys alone would have spelled.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "BenchMetrics.h"
#include "Phrases.h"
#include "ToolArguments.h"
#include "Typist.h"

namespace {

using vantle::bench::BenchReport;
using vantle::bench::LevelTally;
using vantle::tools::TapNoise;
using vantle::tools::Typist;

constexpr const char* kUsage =
    "usage: vantle-bench [--phrases FILE] [--limit N] [--noise K[,K...]] [--seed S]\n"
    "                    [--pack FILE] [--wordnet DIR] [--json]\n"
    "  --phrases FILE  one phrase a line (default: WordNet's example phrases of\n"
    "                  4-10 words without digits, from --wordnet)\n"
    "  --limit N       only the first N phrases\n"
    "  --noise K,...   tap noise levels in key widths (default 0.25,0.5,0.75)\n"
    "  --seed S        seed of the tap noise (default 1)\n"
    "  --pack FILE     language pack (default: the build's en-US pack)\n"
    "  --wordnet DIR   WordNet database folder (default /usr/share/wordnet)\n"
    "  --json          print the report as one JSON object\n";

// Far more words than any phrase has (the development set's have 4 to 10).
constexpr size_t kMaxTextWords = 1000;

struct Options {
    std::optional<std::string> phrasesFile;
    std::optional<size_t> limit;
    std::vector<double> noise{0.25, 0.5, 0.75};
    uint64_t seed = 1;
    std::string pack = VANTLE_DEFAULT_PACK;
    std::string wordnet = "/usr/share/wordnet";
    bool json = false;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    vantle::tools::ToolArguments args("vantle-bench", kUsage, argc, argv);
    while (args.next()) {
        const std::string& arg = args.arg();
        if (arg == "--phrases") {
            o.phrasesFile = args.value();
        } else if (arg == "--limit") {
            o.limit = args.number<size_t>();
        } else if (arg == "--noise") {
            o.noise.clear();
            std::string list = args.value();
            for (size_t start = 0; start <= list.size();) {
                size_t comma = std::min(list.find(',', start), list.size());
                o.noise.push_back(args.noiseLevel(list.substr(start, comma - start)));
                start = comma + 1;
            }
        } else if (arg == "--seed") {
            o.seed = args.number<uint64_t>();
        } else if (arg == "--pack") {
            o.pack = args.value();
        } else if (arg == "--wordnet") {
            o.wordnet = args.value();
        } else if (arg == "--json") {
            o.json = true;
        } else {
            args.fail("unknown option " + arg);
        }
    }
    return o;
}

struct Phrases {
    std::vector<std::string> lines; // each with at least one word
    size_t words = 0;
};

// The phrases to type; nothing and a reason on standard error when there are
// none to be had.
std::optional<Phrases> loadPhrases(const Options& o) {
    std::string error;
    std::vector<std::string> lines;
    if (o.phrasesFile) {
        auto read = vantle::tools::readPhraseFile(*o.phrasesFile, &error);
        if (!read) {
            std::cerr << "vantle-bench: " << vnPrintable(error) << "\n";
            return std::nullopt;
        }
        lines = std::move(*read);
    } else {
        lines = vantle::tools::wordNetExamplePhrases(o.wordnet, &error);
        if (lines.empty()) {
            std::cerr << "vantle-bench: "
                      << (error.empty() ? "no example phrases in " + o.wordnet : error)
                      << " (Debian package wordnet-base; ./vantle bench installs it)\n";
            return std::nullopt;
        }
    }
    // Phrases stay UTF-8 text until they are typed, so that the process's
    // peak memory is the engine's rather than the phrase set's.
    Phrases phrases;
    for (size_t i = 0; i < lines.size() && (!o.limit || phrases.lines.size() < *o.limit); ++i) {
        size_t count = 0;
        try {
            count = vantle::tools::phraseWords(VNUnicodeString(lines[i])).size();
        } catch (const std::exception& e) {
            std::cerr << "vantle-bench: phrase " << i + 1
                      << " is not UTF-8 text: " << vnPrintable(e.what()) << "\n";
            return std::nullopt;
        }
        if (count == 0) continue;
        phrases.lines.push_back(std::move(lines[i]));
        phrases.words += count;
    }
    if (phrases.lines.empty()) {
        std::cerr << "vantle-bench: no phrase with a word to type\n";
        return std::nullopt;
    }
    return phrases;
}

class Progress {
public:
    Progress(double sigma, size_t total) : sigma_(sigma), total_(total), tty_(isatty(2)) {}
    void update(size_t done) {
        size_t step = tty_ ? std::max<size_t>(1, total_ / 200) : std::max<size_t>(1, total_ / 10);
        if (done != total_ && done % step != 0) return;
        std::fprintf(stderr, "%ssigma %.2f: %zu/%zu phrases%s", tty_ ? "\r" : "", sigma_, done,
                     total_, tty_ && done != total_ ? "" : "\n");
        std::fflush(stderr);
    }

private:
    double sigma_;
    size_t total_;
    bool tty_;
};

} // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
    std::optional<Phrases> loaded = loadPhrases(options);
    if (!loaded) return 1;
    const Phrases& phrases = *loaded;

    BenchReport report;
    report.phrases = phrases.lines.size();
    report.words = phrases.words;

    for (size_t level = 0; level < options.noise.size(); ++level) {
        LevelTally tally;
        tally.sigma = options.noise[level];
        // Each level starts from a freshly loaded engine, so that what the
        // engine learns of one level's taps does not carry into the next.
        Typist typist;
        try {
            double ms = typist.load(options.pack).count();
            if (level == 0) report.loadMs = ms;
        } catch (const std::exception& e) {
            std::cerr << "vantle-bench: cannot load the language pack " << vnPrintable(options.pack)
                      << ": " << vnPrintable(e.what()) << "\n";
            return 1;
        }
        const double sigma = tally.sigma * typist.keyWidth();
        Progress progress(tally.sigma, phrases.lines.size());
        for (size_t p = 0; p < phrases.lines.size(); ++p) {
            // The same phrase gets the same deviates at every level, scaled.
            TapNoise noise(TapNoise::derive(options.seed, p, 0));
            const std::vector<VNUnicodeString> words =
                vantle::tools::phraseWords(VNUnicodeString(phrases.lines[p]));
            // The scores align whole phrases, which takes time quadratic in
            // their length; a line longer than any phrase is typed and scored
            // as consecutive texts of kMaxTextWords words, so that a
            // paragraph or a whole book on one line costs its length.
            for (size_t first = 0; first < words.size(); first += kMaxTextWords) {
                const std::vector<VNUnicodeString> reference(
                    words.begin() + std::ptrdiff_t(first),
                    words.begin() + std::ptrdiff_t(std::min(words.size(), first + kMaxTextWords)));
                std::vector<VNUnicodeString> baseline;
                size_t top3 = 0;
                typist.startText();
                for (const VNUnicodeString& word : reference) {
                    auto taps = typist.tapsForWord(word, sigma, noise);
                    baseline.push_back(typist.nearestKeyLetters(taps).lowerCaseString());
                    for (const auto& tap : taps)
                        typist.tap(tap);
                    tally.latenciesMs.push_back(typist.swipeRight().count());
                    bool hit = vantle::tools::lastPhraseWord(typist.text()) == word;
                    std::vector<VNUnicodeString> suggestions = typist.lastWordCandidates();
                    for (size_t s = 0; s < suggestions.size() && s < 3 && !hit; ++s)
                        hit = vantle::tools::joinWords(
                                  vantle::tools::phraseWords(suggestions[s])) == word;
                    top3 += hit;
                }
                tally.addPhrase(reference, vantle::tools::phraseWords(typist.text()), baseline,
                                top3);
            }
            progress.update(p + 1);
        }
        report.levels.push_back(std::move(tally));
    }
    report.peakRssMb = vantle::bench::peakResidentMegabytes();
    std::cout << (options.json ? vantle::bench::formatJson(report)
                               : vantle::bench::formatTable(report));
    return 0;
}
