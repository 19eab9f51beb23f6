// vantle-bench: how well the engine turns imprecise taps into the intended
// words. Each phrase is typed as noisy taps at the letters' key centres, one
// swipe right per word, through the engine's facade as the keyboard drives
// it; the resulting text is compared with the phrase, and with what the
// nearest keys alone would have spelled.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "BenchRun.h"
#include "ToolArguments.h"
#include "Typist.h"
#include "VNPrintable.h"

namespace {

using vantle::bench::BenchReport;
using vantle::bench::LevelTally;
using vantle::tools::Typist;

// ToolArguments receives this text, but most of the options it lists are read by readTypingOption
// and take their defaults from TypingOptions, so a change to either has to be repeated here by
// hand.
constexpr const char* kUsage =
    "usage: vantle-bench [--phrases FILE] [--limit N] [--noise K[,K...]] [--seed S]\n"
    "                    [--pack FILE] [--wordnet DIR] [--json] [--errors FILE]\n"
    "  --phrases FILE  one phrase a line (default: WordNet's example phrases of\n"
    "                  4-10 words without digits, from --wordnet)\n"
    "  --limit N       only the first N phrases\n"
    "  --noise K,...   tap noise levels in key widths (default 0.25,0.5,0.75)\n"
    "  --seed S        seed of the tap noise (default 1)\n"
    "  --pack FILE     language pack (default: the build's en-US pack)\n"
    "  --wordnet DIR   WordNet database folder (default /usr/share/wordnet)\n"
    "  --json          print the report as one JSON object\n"
    "  --errors FILE   write each wrong word to FILE, one JSON object a line: the\n"
    "                  reference, what was typed, and the candidates with their\n"
    "                  shape and n-gram scores\n";

// Deriving from TypingOptions lets readTypingOption fill the shared part through its base
// reference, while the two fields below belong to this tool alone.
struct Options : vantle::bench::TypingOptions {
    bool json = false;
    std::optional<std::string> errorsFile;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    vantle::tools::ToolArguments args("vantle-bench", kUsage, argc, argv);
    while (args.next()) {
        const std::string& arg = args.arg();
        // The shared reader consumes an option together with its value, so on true there is
        // nothing left to match and the loop moves to the next option.
        if (vantle::bench::readTypingOption(args, o)) continue;
        if (arg == "--json") {
            o.json = true;
        } else if (arg == "--errors") {
            o.errorsFile = args.value();
        } else {
            args.fail("unknown option " + arg);
        }
    }
    return o;
}

class Progress {
public:
    // Descriptor 2 is stderr, the stream update() writes to; stdout stays free for the report.
    Progress(double sigma, size_t total) : sigma_(sigma), total_(total), tty_(isatty(2)) {}
    void update(size_t done) {
        // A terminal gets about 200 updates a level and a log about 10: for 1000 phrases that is
        // every 5th or every 100th. The floor of 1 keeps the modulo below from dividing by zero
        // when there are few phrases.
        size_t step = tty_ ? std::max<size_t>(1, total_ / 200) : std::max<size_t>(1, total_ / 10);
        // The last phrase is reported even off the step: with 1003 phrases in a log, lines appear
        // at 100, 200 and so on to 1000, then at 1003.
        if (done != total_ && done % step != 0) return;
        // On a terminal the carriage return redraws one line and the newline waits for the last
        // phrase; elsewhere each update is a line of its own.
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
    // ErrorReport keeps a reference to this stream, so the stream is declared first and thus
    // destroyed last.
    std::ofstream errorsOut;
    std::optional<vantle::bench::ErrorReport> errors;
    if (options.errorsFile) {
        // Opened before the phrases are loaded and typed, so that an unwritable path ends the run
        // at once rather than after the work.
        errorsOut.open(*options.errorsFile, std::ios::out | std::ios::trunc);
        if (!errorsOut) {
            std::cerr << "vantle-bench: cannot write " << vnPrintable(*options.errorsFile) << ": "
                      << std::strerror(errno) << "\n";
            return 1;
        }
        errors.emplace(errorsOut);
    }

    std::string error;
    std::optional<vantle::bench::PhraseSet> phrases =
        vantle::bench::loadBenchPhrases(options.phrasesFile, options.wordnet, options.limit, &error);
    if (!phrases) {
        std::cerr << "vantle-bench: " << vnPrintable(error) << "\n";
        return 1;
    }

    BenchReport report;
    report.phrases = phrases->lines.size();
    report.words = phrases->words;

    for (size_t level = 0; level < options.noise.size(); ++level) {
        LevelTally tally;
        tally.sigma = options.noise[level];
        // Each level starts from a freshly loaded engine that has learned
        // nothing, so that what one level's taps taught does not carry into
        // the next.
        vantle::bench::forgetLearnedWords();
        Typist typist;
        try {
            double ms = typist.load(options.pack).count();
            // Each level loads the pack again, but only the first load's time goes into the
            // report.
            if (level == 0) report.loadMs = ms;
        } catch (const std::exception& e) {
            std::cerr << "vantle-bench: cannot load the language pack " << vnPrintable(options.pack)
                      << ": " << vnPrintable(e.what()) << "\n";
            return 1;
        }
        Progress progress(tally.sigma, phrases->lines.size());
        for (size_t p = 0; p < phrases->lines.size(); ++p) {
            // The phrase's index and the seed are the same at each level, so the levels differ in
            // sigma and not in what seeds the taps.
            vantle::bench::typePhrase(typist, phrases->lines[p], p, options.seed, tally,
                                      errors ? &*errors : nullptr);
            progress.update(p + 1);
        }
        report.levels.push_back(std::move(tally));
    }
    // Read after the last level, so the peak covers loading and typing at all noise levels.
    report.peakRssMb = vantle::bench::peakResidentMegabytes();
    if (options.errorsFile) {
        // Closing flushes what is still buffered, so a failed write, on a full disk for example,
        // may show only here. The check comes before the report is printed: a run whose error file
        // is incomplete returns 1 without a report.
        errorsOut.close();
        if (!errorsOut) {
            std::cerr << "vantle-bench: writing " << vnPrintable(*options.errorsFile) << " failed\n";
            return 1;
        }
    }
    std::cout << (options.json ? vantle::bench::formatJson(report)
                               : vantle::bench::formatTable(report));
    return 0;
}
