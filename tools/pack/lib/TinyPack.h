#pragma once
// Small language packs built in memory, for tests: a handful of words and
// counts, and optionally n-grams, a layout, the shared layout text, settings
// and secondary user words. They go through the same checks and the same
// builder as vantle-pack's packs, so what loads here loads from a real pack.
//
//   vantle::pack::TinyPack pack;
//   pack.words = {{"the", 100}, {"cat", 5}, {"Monday", 3}};
//   pack.settings = R"({"punctuations": [".", ","]})";
//   vantle::pack::writeTinyPack(pack, dir / "resourceArchive-en-US.jet");

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantle::pack {

// The QWERTY letter pages (ids 0, 1 and 4) in the layout text format.
extern const char* const kTinyPackQWERTYLayout;

struct TinyPack {
    std::string languageTag = "en-US";
    std::vector<std::pair<std::string, uint64_t>> words;    // at least one
    std::vector<std::pair<std::string, uint64_t>> bigrams;  // none: no context/file2.idx
    std::vector<std::pair<std::string, uint64_t>> trigrams; // none: no context/file3.idx
    std::string keyboardName = "QWERTY";
    std::string layout = kTinyPackQWERTYLayout;
    std::string commonLayout = "#accents\n";
    std::optional<std::string> settings;                    // none: no settings member
    std::optional<std::vector<std::string>> secondaryWords; // none: no such member
};

// The pack's bytes. Throws SourceError (PackSource.h) for contents that a
// source folder could not hold either.
std::string buildTinyPack(const TinyPack& pack);

// Writes the pack to path (atomically).
void writeTinyPack(const TinyPack& pack, const std::filesystem::path& path);

} // namespace vantle::pack
