// vantle-tune: fits the ranker tables of a language pack's settings to the
// benchmark's own taps. The phrases split in two halves by their place in
// the benchmark's list (even places tune, odd ones are held out); a
// coordinate search moves one table row at a time and keeps what raises
// the mean word accuracy over the noise levels on the tuning half, as long
// as the lowest level stays within --max-drop points of the start. The best
// setting is then scored on the held-out half, which the search never saw.
// The back-off thresholds are not searched: the engine reads them and
// consults them nowhere, so no value of theirs changes a result.

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <json/reader.h>
#include <json/writer.h>

#include "BenchRun.h"
#include "CoordinateSearch.h"
#include "RankerTables.h"
#include "SettingsScoring.h"
#include "ToolArguments.h"
#include "Typist.h"
#include "VNPrintable.h"

namespace {

namespace fs = std::filesystem;
using namespace vantle::tune;

constexpr const char* kUsage =
    "usage: vantle-tune [--pack FILE] [--settings FILE] [--phrases FILE] [--wordnet DIR]\n"
    "                   [--limit N] [--noise K[,K...]] [--seed S] [--evaluations N]\n"
    "                   [--jobs N] [--max-drop POINTS] [--rows N] [--output FILE] [--json]\n"
    "  --pack FILE        the language pack (default: the build's en-US pack)\n"
    "  --settings FILE    start from these engine settings instead of the pack's own\n"
    "  --phrases FILE     one phrase a line (default: WordNet's example phrases, as\n"
    "                     vantle-bench types them)\n"
    "  --wordnet DIR      WordNet database folder (default /usr/share/wordnet)\n"
    "  --limit N          only the first N phrases, before they are split in halves\n"
    "  --noise K,...      tap noise levels in key widths (default 0.25,0.5,0.75)\n"
    "  --seed S           seed of the taps, as vantle-bench's, and of the search (default 1)\n"
    "  --evaluations N    score at most N settings in the search (default 300)\n"
    "  --jobs N           worker processes (default: one for each core)\n"
    "  --max-drop POINTS  how far the lowest noise level's word accuracy may fall\n"
    "                     below the start's, in percentage points (default 0.2)\n"
    "  --rows N           search table rows for word lengths up to N (default 8)\n"
    "  --output FILE      write the start settings with the fitted tables to FILE\n"
    "  --json             print the report as one JSON object\n";

// The base struct supplies the pack, phrase, noise and seed options that tune() reads; the fields
// added here steer the search and the report. The job count goes through max because
// hardware_concurrency() may return 0 when the number of cores is unknown.
struct Options : vantle::bench::TypingOptions {
    std::optional<std::string> settingsFile;
    size_t evaluations = 300;
    size_t jobs = std::max(1u, std::thread::hardware_concurrency());
    double maxDrop = 0.2;
    int rows = 8;
    std::optional<std::string> output;
    bool json = false;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    vantle::tools::ToolArguments args("vantle-tune", kUsage, argc, argv);
    while (args.next()) {
        const std::string& arg = args.arg();
        // The shared options are tried first, and one that is taken skips the chain below. A new
        // option here must not reuse one of their names, or its branch would not be reached.
        if (vantle::bench::readTypingOption(args, o)) continue;
        if (arg == "--settings") {
            o.settingsFile = args.value();
        } else if (arg == "--evaluations") {
            o.evaluations = args.number<size_t>();
            if (o.evaluations == 0) args.fail("--evaluations needs at least 1");
        } else if (arg == "--jobs") {
            o.jobs = args.number<size_t>();
            if (o.jobs == 0) args.fail("--jobs needs at least 1");
        } else if (arg == "--max-drop") {
            o.maxDrop = args.number<double>();
            // Written as a negated range test so that NaN is refused too: both comparisons are
            // false for it, while a plain "below 0 or above 100" test would let it through.
            if (!(o.maxDrop >= 0 && o.maxDrop <= 100))
                args.fail("--max-drop needs a number of points from 0 to 100");
        } else if (arg == "--rows") {
            o.rows = args.number<int>();
            if (o.rows < 2 || o.rows > 19) args.fail("--rows needs a word length from 2 to 19");
        } else if (arg == "--output") {
            o.output = args.value();
        } else if (arg == "--json") {
            o.json = true;
        } else {
            args.fail("unknown option " + arg);
        }
    }
    return o;
}

// What ends a run: main reports it, after the scratch folder is gone.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws instead of exiting, so that the stack unwinds and ScratchFolder's destructor still
// deletes the candidate pack. Because it does not return, callers such as the score lambda need no
// value after it.
[[noreturn]] void fail(const std::string& message) {
    throw Failure(message);
}

Json::Value readSettingsFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    Json::CharReaderBuilder reader;
    reader["allowComments"] = true;
    Json::Value settings;
    std::string errors;
    // Two failures share this message. Text that does not parse fills errors, which is appended;
    // valid JSON of another kind, such as an array, leaves errors empty and gets the first
    // sentence alone.
    if (!Json::parseFromStream(reader, in, &settings, &errors) || !settings.isObject())
        fail(path + " is not a JSON object of engine settings" +
             (errors.empty() ? "" : ":\n" + errors));
    return settings;
}

// A folder of its own for the packs being scored, removed at the end.
class ScratchFolder {
public:
    // mkdtemp replaces the X's inside the string it is given, so pattern holds the real folder
    // name afterwards. If it fails, the constructor throws, the destructor does not run and there
    // is nothing to remove.
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vantle-tune-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fail("cannot make a temporary folder in " + pattern);
        path_ = pattern;
    }
    // The error_code overload keeps a failed removal from throwing, which would end the program if
    // the destructor runs while a Failure is on its way to main.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Takes a share from 0 to 1 and pads to six characters: 0.9312 gives " 93.12" and 1 gives
// "100.00". The callers below rely on that leading blank as their separator.
std::string percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%6.2f", 100 * share);
    return text;
}

// Levels at 0.951 and 0.902 give " 95.10 / 90.20, mean 92.65"; the blanks after the slash and
// after "mean" come from percent's padding, so a share of 1 closes that gap.
std::string accuracies(const Scores& scores) {
    std::string text;
    for (const vantle::bench::LevelTally& level : scores)
        text += (text.empty() ? "" : " /") + percent(level.wordAccuracy());
    return text + ", mean" + percent(meanWordAccuracy(scores));
}

// Progress inside one scoring: chunks done, on a terminal only.
std::function<void(size_t, size_t)> chunkProgress() {
    // Descriptor 2 is stderr. When it is redirected, an empty function is returned, which
    // scorePhrases takes as no progress wanted, and log files stay free of carriage returns.
    if (!isatty(2)) return nullptr;
    return [](size_t done, size_t total) {
        // The leading carriage return redraws the count in place. The final one leaves the cursor
        // at the start of the line, so the next message on stderr is written over the finished
        // count.
        std::fprintf(stderr, "\r  %zu/%zu chunks%s", done, total, done == total ? "\r" : "");
        std::fflush(stderr);
    };
}

Json::Value levelsJson(const Scores& scores) {
    Json::Value levels(Json::arrayValue);
    for (const vantle::bench::LevelTally& level : scores) {
        Json::Value l(Json::objectValue);
        l["sigma"] = level.sigma;
        l["word_accuracy"] = level.wordAccuracy();
        l["top3"] = level.top3Accuracy();
        l["cer"] = level.characterErrorRate();
        levels.append(l);
    }
    return levels;
}

// Each row's pointer must lead to an array of two Scores, the tuning half first and the held-out
// half second, because the loops index it with half. The noise list only labels the columns, so it
// has to be in the same order as the levels in the scores.
std::string formatTable(const std::vector<std::pair<const char*, const Scores*>>& rows,
                        const std::vector<double>& noise, size_t tuning, size_t heldOut) {
    std::ostringstream out;
    char line[256];
    std::snprintf(line, sizeof line, "%-7s| %-*s | held-out half (%zu phrases)\n", "",
                  static_cast<int>(8 * (noise.size() + 1)),
                  ("tuning half (" + std::to_string(tuning) + " phrases)").c_str(), heldOut);
    out << line;
    std::string head = "sigma  |";
    for (int half = 0; half < 2; ++half) {
        for (double sigma : noise) {
            std::snprintf(line, sizeof line, " %6.2f ", sigma);
            head += line;
        }
        head += "   mean  |";
    }
    out << head << "\n";
    for (const auto& [name, scores] : rows) {
        // The min keeps the unsigned subtraction from wrapping round to a huge blank count if a
        // name is longer than seven characters. "start" gets two blanks and "fitted" one.
        out << name << std::string(7 - std::min<size_t>(7, std::strlen(name)), ' ') << "|";
        for (int half = 0; half < 2; ++half) {
            for (const vantle::bench::LevelTally& level : scores[half])
                out << percent(level.wordAccuracy()) << "% ";
            out << percent(meanWordAccuracy(scores[half])) << "% |";
        }
        out << "\n";
    }
    out << "\nword accuracy (top 1) in percent of the reference words.\n";
    return out.str();
}

int tune(const Options& options) {
    const auto started = std::chrono::steady_clock::now();

    std::string error;
    auto phrases = vantle::bench::loadBenchPhrases(options.phrasesFile, options.wordnet,
                                                   options.limit, &error);
    if (!phrases) fail(error);
    // Each phrase keeps its place p in the full list, not its place in the half, since that index
    // seeds its taps. Five phrases give places 0, 2 and 4 for tuning and 1 and 3 held out.
    std::vector<Phrase> halves[2];
    for (size_t p = 0; p < phrases->lines.size(); ++p)
        halves[p % 2].push_back({p, std::move(phrases->lines[p])});
    const std::vector<Phrase>& tuning = halves[0];
    const std::vector<Phrase>& heldOut = halves[1];
    // Place 0 goes to the tuning half, so the held-out half is never the larger one. Checking it
    // alone therefore covers an empty list as well as a single phrase.
    if (heldOut.empty()) fail("two phrases at least are needed: one to tune on, one to hold out");

    // PackVariants has no default constructor, so the optional lets it be built inside the try
    // block and still be used after it.
    std::optional<PackVariants> pack;
    try {
        pack.emplace(options.pack);
    } catch (const std::runtime_error& e) {
        fail(e.what());
    }
    // A settings file replaces the pack's settings entirely; the two are not merged. A pack whose
    // settings are null starts from an empty object, so the calls below are handed an object in
    // every case.
    const Json::Value start =
        options.settingsFile ? readSettingsFile(*options.settingsFile)
                             : (pack->settings().isObject() ? pack->settings()
                                                            : Json::Value(Json::objectValue));
    const RankerTables startTables = RankerTables::fromSettings(start, options.rows);

    ScratchFolder scratch;
    const fs::path candidatePack = scratch.path() / "candidate.jet";
    ScoringOptions scoring;
    scoring.noise = options.noise;
    scoring.seed = options.seed;
    scoring.jobs = options.jobs;
    // Every call overwrites the same candidate file, so one scoring has to finish before the next
    // begins. The exceptions of the writer and the workers are turned into Failure here, the one
    // type main catches.
    auto score = [&](const RankerTables& tables, const std::vector<Phrase>& half) {
        try {
            pack->write(tables.applyTo(start), candidatePack);
            return scorePhrases(candidatePack, half, scoring, chunkProgress());
        } catch (const std::exception& e) {
            fail(e.what());
        }
    };
    // Builds on a copy of the start tables, so each point is applied to the same base and nothing
    // is left over from candidates tried earlier.
    auto tablesAt = [&](const Point& point) {
        RankerTables tables = startTables;
        tables.setCoordinates(point);
        return tables;
    };

    std::fprintf(stderr,
                 "vantle-tune: %zu tuning and %zu held-out phrases, %zu noise levels, "
                 "%zu workers\n",
                 tuning.size(), heldOut.size(), options.noise.size(), options.jobs);
    std::map<Point, Scores> tuningScores;
    double floor = 0;
    // The first point scored must be the start, since the floor is taken while the map holds a
    // single entry. With a start of 91.40% and a drop of 0.2 points, the floor is 0.914 - 0.002 =
    // 0.912. The extra 1e-12 keeps rounding from refusing a score that lies exactly on it, so the
    // start passes even with --max-drop 0.
    auto evaluate = [&](const Point& point) {
        Scores scores = score(tablesAt(point), tuning);
        tuningScores[point] = scores;
        // The start sets the floor of the lowest level.
        if (tuningScores.size() == 1)
            floor = scores.front().wordAccuracy() - options.maxDrop / 100 - 1e-12;
        return Evaluation{meanWordAccuracy(scores), scores.front().wordAccuracy() >= floor};
    };
    // A negative direction marks the start, which has no move to describe and gets no verdict. The
    // accuracies come from what evaluate stored under the same point, so a step can be reported
    // only after it was scored.
    auto report = [&](const Step& step) {
        std::string what = step.direction < 0
                               ? std::string("start")
                               : tablesAt(step.point).describeDirection(size_t(step.direction));
        std::fprintf(stderr, "[%3zu/%zu] %-62s %s%s\n", step.evaluations, options.evaluations,
                     what.c_str(), accuracies(tuningScores[step.point]).c_str(),
                     step.direction < 0 ? ""
                     : !step.evaluation.feasible ? "  (lowest level too low)"
                     : step.kept                 ? "  kept"
                                                 : "");
    };
    // The last argument passes a proposed point through the tables and reads the coordinates back,
    // so the search works with the values the tables really hold after setCoordinates.
    CoordinateSearch search(startTables.coordinates(), startTables.directions(),
                            [&](const Point& p) { return tablesAt(p).coordinates(); });
    SearchOptions searchOptions;
    searchOptions.seed = options.seed;
    searchOptions.maxEvaluations = options.evaluations;
    Outcome best = search.run(evaluate, searchOptions, report);
    const RankerTables fitted = tablesAt(best.point);

    std::fprintf(stderr, "vantle-tune: scoring the start and the best on the held-out half\n");
    // at() relies on the search having scored both points under exactly these coordinates; the
    // map's keys are the points that evaluate was handed.
    const Scores startTuning = tuningScores.at(startTables.coordinates());
    const Scores fittedTuning = tuningScores.at(best.point);
    const Scores startHeldOut = score(startTables, heldOut);
    // If the search kept nothing, the tables are the start's own and the score just computed is
    // reused, which saves a whole run over the held-out half.
    const Scores fittedHeldOut = best.point == startTables.coordinates()
                                     ? startHeldOut
                                     : score(fitted, heldOut);

    if (options.output) {
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "  ";
        // Short forms that read back as the same numbers.
        writer["precision"] = 15;
        std::ofstream out(*options.output, std::ios::trunc);
        out << Json::writeString(writer, fitted.applyTo(start)) << "\n";
        // Closing before the test flushes the buffer, so a late write error such as a full disk
        // shows up in the stream state instead of being lost in the destructor.
        out.close();
        if (!out) fail("cannot write " + *options.output);
    }

    // The report goes to stdout while progress and timing go to stderr, so the output can be piped
    // on as it is. The empty indentation below puts the JSON on a single line.
    if (options.json) {
        Json::Value json(Json::objectValue);
        json["phrases"]["tuning"] = Json::UInt64(tuning.size());
        json["phrases"]["held_out"] = Json::UInt64(heldOut.size());
        json["evaluations"] = Json::UInt64(best.evaluations);
        json["start"]["tuning"] = levelsJson(startTuning);
        json["start"]["held_out"] = levelsJson(startHeldOut);
        json["fitted"]["tuning"] = levelsJson(fittedTuning);
        json["fitted"]["held_out"] = levelsJson(fittedHeldOut);
        json["tables"] = fitted.tablesJson();
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        std::cout << Json::writeString(writer, json) << "\n";
    } else {
        const Scores startRows[2] = {startTuning, startHeldOut};
        const Scores fittedRows[2] = {fittedTuning, fittedHeldOut};
        std::cout << formatTable({{"start", startRows}, {"fitted", fittedRows}}, options.noise,
                                 tuning.size(), heldOut.size());
        std::cout << best.evaluations
                  << " settings scored on the tuning half.\n\nfitted tables:\n"
                  << fitted.tablesText();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "vantle-tune: done in %.0f s\n", seconds);
    return 0;
}

} // namespace

// Options are parsed outside the try block, before any scratch folder exists. A Failure from
// tune() arrives here after its locals have been destroyed.
int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    try {
        return tune(options);
    } catch (const Failure& failure) {
        std::cerr << "vantle-tune: " << vnPrintable(failure.what()) << "\n";
        return 1;
    }
}
