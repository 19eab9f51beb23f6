// vantle-type: types text through the engine as a person with imprecise
// fingers would, and shows what a plain keyboard would have made of the same
// taps next to what Vantle made of them.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "HostTyping.h"
#include "Phrases.h"
#include "ToolArguments.h"
#include "Typist.h"

namespace {

using vantle::tools::Tap;
using vantle::tools::TapNoise;
using vantle::tools::Typist;

constexpr const char* kUsage =
    "usage: vantle-type [--noise K] [--seed S] [--pack FILE] [TEXT...]\n"
    "       vantle-type --taps FILE [--pack FILE]\n"
    "       vantle-type --host [--noise K] [--seed S] [--pack FILE] [TEXT...]\n"
    "  TEXT          lines to type (default: read from standard input)\n"
    "  --noise K     tap noise in key widths (default 0.4)\n"
    "  --seed S      seed of the tap noise (default 1)\n"
    "  --taps FILE   replay recorded taps: \"x y\" a line in the 320 x 216\n"
    "                keyboard space, a blank line for a swipe right\n"
    "  --pack FILE   language pack (default: the build's en-US pack)\n"
    "  --host        type through the keyboard's engine manager into a simulated\n"
    "                host field and show the field's text; in TEXT, [back],\n"
    "                [next], [previous], [enter], [cursor:N] and [insert:TEXT]\n"
    "                are a swipe left, suggestion swipes, a new line, the user\n"
    "                moving the cursor and the app inserting text\n";

// Empty lines means that text comes from standard input, and a set taps selects replay. The noise
// stays in key widths here, because the key width is known only after a pack has loaded.
struct Options {
    double noise = 0.4;
    uint64_t seed = 1;
    std::optional<std::string> taps;
    bool host = false;
    std::string pack = VANTLE_DEFAULT_PACK;
    std::vector<std::string> lines;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    vantle::tools::ToolArguments args("vantle-type", kUsage, argc, argv);
    while (args.next()) {
        // This refers to the string inside args, which value() leaves alone and the following
        // next() overwrites, so it holds for one pass of the loop.
        const std::string& arg = args.arg();
        if (arg == "--noise") {
            o.noise = args.noiseLevel(args.value());
        } else if (arg == "--seed") {
            o.seed = args.number<uint64_t>();
        } else if (arg == "--taps") {
            o.taps = args.value();
        } else if (arg == "--host") {
            o.host = true;
        } else if (arg == "--pack") {
            // The value is taken as it stands, even when it looks like an option: "--pack --host"
            // names a file called "--host".
            o.pack = args.value();
        } else if (arg.starts_with("--")) {
            args.fail("unknown option " + arg);
        } else {
            // A single dash does not make an option, so "-x" is typed as text; only -h is caught
            // earlier, in next().
            o.lines.push_back(arg);
        }
    }
    // Checked after the loop so that the order of the arguments makes no difference.
    if (o.taps && !o.lines.empty()) args.fail("--taps replays taps; it takes no text");
    if (o.taps && o.host) args.fail("--taps and --host do not go together");
    return o;
}

std::string shown(const VNUnicodeString& text) {
    // The plain text gets a space after each word, so without the trim its line would end in a
    // blank.
    return text.trim(" ").utf8String();
}

void printLines(const VNUnicodeString& plain, const VNUnicodeString& vantle) {
    std::cout << "  plain keyboard: " << shown(plain) << "\n"
              << "  Vantle:         " << shown(vantle) << "\n";
}

// One recorded session: taps and swipes in file order.
int replayTaps(Typist& typist, const std::string& path) {
    // Returns the exit status along with printing, so each caller can report and leave in one
    // statement.
    auto cannotRead = [&](const std::string& reason) {
        std::cerr << "vantle-type: cannot read " << vnPrintable(path) << ": " << reason << "\n";
        return 1;
    };
    // A folder opens as a stream that reads nothing, which would replay as
    // an empty recording.
    std::error_code ec;
    // The overload with ec does not throw. A missing path gives false here and is reported by the
    // open below, with its own reason.
    if (std::filesystem::is_directory(path, ec)) return cannotRead(std::strerror(EISDIR));
    std::ifstream in(path);
    if (!in) return cannotRead(std::strerror(errno));
    std::vector<std::optional<Tap>> events; // nothing: a swipe right
    std::string line;
    // The whole file is parsed before the first tap is sent, so a bad line near the end stops the
    // replay before anything is typed.
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) {
            events.emplace_back();
            continue;
        }
        std::istringstream fields(line);
        double x = 0, y = 0;
        std::string rest;
        // Reading a third field must fail, so "10 20 5" is refused. The limits leave one keyboard
        // width or height of room on each side, -320 to 640 across and -216 to 432 down, so taps
        // that landed beyond the edge still replay.
        if (!(fields >> x >> y) || (fields >> rest) || !std::isfinite(x) || !std::isfinite(y) ||
            x < -320 || x > 640 || y < -216 || y > 432) {
            std::cerr << "vantle-type: " << vnPrintable(path) << ":" << n
                      << ": expected \"x y\" in the 320 x 216 keyboard space, or a blank line\n";
            return 1;
        }
        events.push_back(Tap{{x, y}, {}});
    }
    // getline stops in the same way at the end of the file and on a read error; only bad() tells a
    // complete recording from a broken one.
    if (in.bad()) return cannotRead(std::strerror(errno));
    typist.startText();
    VNUnicodeString plain;
    // True while taps have been sent since the last swipe. Tap, tap, blank, tap needs one more
    // swipe at the end, while a recording that closes with a blank line gets none.
    bool pending = false;
    for (const auto& event : events) {
        if (event) {
            plain += typist.nearestKeyLetters({*event});
            typist.tap(*event);
            pending = true;
        } else {
            // Blank lines are not merged: two in a row add two spaces here and send two swipes.
            plain += " ";
            typist.swipeRight();
            pending = false;
        }
    }
    // A recording that stops inside a word still gets its last word read.
    if (pending) typist.swipeRight();
    printLines(plain, typist.text());
    return 0;
}

void typeLine(Typist& typist, const std::string& line, double sigma, TapNoise& noise) {
    // Only the words are typed: "Don't go, Ed!" becomes don't, go and ed, without punctuation or
    // capitals. The line itself is printed unchanged below for comparison.
    std::vector<VNUnicodeString> words = vantle::tools::phraseWords(VNUnicodeString(line));
    typist.startText();
    VNUnicodeString plain;
    for (const VNUnicodeString& word : words) {
        // Drawn once and used twice. Calling tapsForWord again for the engine would draw new
        // noise, and the two results would no longer come from the same taps.
        auto taps = typist.tapsForWord(word, sigma, noise);
        plain += typist.nearestKeyLetters(taps) + " ";
        for (const Tap& tap : taps)
            typist.tap(tap);
        typist.swipeRight();
    }
    std::cout << line << "\n";
    printLines(plain, typist.text());
}

// Each line is typed into a fresh engine over an empty field, as a keyboard
// that has just come up for a new text would type it.
std::unique_ptr<Typist> freshTypist(const std::string& pack) {
    auto typist = std::make_unique<Typist>();
    typist->load(pack);
    return typist;
}

} // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
    // Host mode leaves before a Typist is made, so the pack is not loaded here for it.
    if (options.host)
        return vantle::tools::typeIntoHost(
            {options.noise, options.seed, options.pack, options.lines});
    std::unique_ptr<Typist> typist;
    try {
        // Loading up front reports a bad pack before any input is read. The typist is not wasted,
        // since the replay or the first line uses it.
        typist = freshTypist(options.pack);
    } catch (const std::exception& e) {
        std::cerr << "vantle-type: cannot load the language pack " << vnPrintable(options.pack)
                  << ": " << vnPrintable(e.what()) << "\n";
        return 1;
    }
    try {
        if (options.taps) return replayTaps(*typist, *options.taps);
        // One generator runs through all the lines, so a line's taps depend on the letters typed
        // before it. The same seed and the same lines repeat exactly, but a line run alone matches
        // only if it came first.
        TapNoise noise(options.seed);
        // With keys 32 units wide, the default 0.4 gives a deviation of 12.8 units in x and in y.
        const double sigma = options.noise * typist->keyWidth();
        auto type = [&](const std::string& line) {
            // Empty from the second line on, because the reset below drops the used engine. Making
            // the new one here and not after the reset saves a pack load once the last line is
            // done.
            if (!typist) typist = freshTypist(options.pack);
            typeLine(*typist, line, sigma, noise);
            typist.reset();
        };
        if (!options.lines.empty()) {
            for (const std::string& line : options.lines)
                type(line);
        } else {
            std::string line;
            // The carriage return is in the set so that a blank line with a Windows ending is
            // skipped too.
            while (std::getline(std::cin, line))
                if (line.find_first_not_of(" \t\r") != std::string::npos) type(line);
        }
    } catch (const std::exception& e) {
        // Pack loads for later lines happen inside this block, so their failures are reported
        // here, after the earlier lines have been printed.
        std::cerr << "vantle-type: " << vnPrintable(e.what()) << "\n";
        return 1;
    }
    return 0;
}
