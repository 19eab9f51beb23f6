#pragma once
// Scoring a language pack's engine settings on the benchmark's own taps.
// The pack is copied with only its settings member replaced (no word graph
// or context file is rebuilt), and the phrases are typed in chunks, each in
// a process of its own (the engine learns words into a process-wide list as
// it types). Within a chunk the phrases run in order at each noise level in
// turn, a fresh engine that has learned nothing for each level, as
// vantle-bench runs them; the scores do not depend on how many workers
// there are.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "BenchMetrics.h"

namespace vantle::tune {

// The counts of each noise level (no latencies: time on a busy machine
// says nothing of a setting).
using Scores = std::vector<vantle::bench::LevelTally>;

// The mean word accuracy over the levels.
double meanWordAccuracy(const Scores& scores);

// A phrase and its place in the benchmark's phrase list, which seeds its taps.
struct Phrase {
    size_t index = 0;
    std::string text;
};

// A pack whose settings member can be replaced. Throws std::runtime_error
// naming the pack when it cannot be read.
class PackVariants {
public:
    explicit PackVariants(const std::filesystem::path& pack);

    // The pack's own settings (null when it has none or they do not parse).
    const Json::Value& settings() const { return settings_; }
    // Writes a copy of the pack with these settings, atomically. Throws
    // std::runtime_error when the settings are not what a pack may hold or
    // the file cannot be written.
    void write(const Json::Value& settings, const std::filesystem::path& path) const;

private:
    struct Member {
        std::string name;
        std::string bytes; // as stored
    };
    std::filesystem::path path_;
    std::string gitCommit_;
    std::string languageTag_;
    uint16_t languageNumbers_[2] = {0, 0};
    uint16_t version_[2] = {3, 0};
    std::vector<Member> members_;
    Json::Value settings_;
};

struct ScoringOptions {
    std::vector<double> noise{0.25, 0.5, 0.75};
    uint64_t seed = 1;
    size_t jobs = 1;
    size_t chunkPhrases = 200;
};

// Types the phrases with the pack and counts what came out, per level.
// progress, when given, hears how many chunks are done of how many. Throws
// std::runtime_error when a worker fails (the pack does not load, say).
Scores scorePhrases(const std::filesystem::path& pack, const std::vector<Phrase>& phrases,
                    const ScoringOptions& options,
                    const std::function<void(size_t done, size_t total)>& progress = nullptr);

} // namespace vantle::tune
