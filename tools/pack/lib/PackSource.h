#pragma once
// The sources of one language pack, read and checked before anything is
// built. A source folder holds:
//
//   words.tsv[.gz]          word<TAB>count, one word a line: the word graph
//                           and the unigram context file
//   ngrams-2.tsv[.gz]       phrase<TAB>count for the bigrams and trigrams of
//   ngrams-3.tsv[.gz]       running text (words joined by one space): the
//                           bigram and trigram context files; each optional
//   keyboard_list.txt       one keyboard name a line, the default marked "*"
//   keyboard-<name>.txt     the layout text of each listed keyboard
//   keyboard-common.txt     the layout text shared by every keyboard
//   wordlist-user-secondary.txt   optional, one word a line
//   settings.json           the engine settings
//
// Count files may be gzip-compressed; lines starting with "#" and empty
// lines are skipped. Every error names the file and, where there is one, the
// line.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantle::pack {

class PackProgress;

// A source that cannot go into a pack. what() is "<file>:<line>: <reason>",
// or "<file>: <reason>" when no single line is at fault.
class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& file, size_t line, const std::string& reason);
    const std::string& file() const { return file_; }
    size_t line() const { return line_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    size_t line_;
    std::string reason_;
};

// Words longer than this cannot be stored: the graph keeps heights in a byte.
inline constexpr size_t kMaxWordBytes = 255;

struct CountEntry {
    std::string text; // UTF-8; for n-grams the words joined by one space
    uint64_t count = 0;
    size_t line = 0; // in the source, for later messages
};

struct CountTable {
    std::string file; // the name messages use
    std::vector<CountEntry> entries;
    bool empty() const { return entries.empty(); }
};

struct LayoutText {
    std::string keyboardName; // as listed, spaces kept
    std::string file;
    std::string text;
};

struct PackSource {
    std::string languageTag;
    CountTable words;
    CountTable bigrams;
    CountTable trigrams;
    std::vector<std::string> keyboardNames;
    std::string defaultKeyboard;
    std::vector<LayoutText> layouts; // in keyboard-list order
    LayoutText commonLayout;
    std::optional<std::vector<std::string>> secondaryWords;
    std::optional<std::string> settingsJson; // the compact one-line form
};

// Reads count lines ("text<TAB>count") from text. order 0 reads a word list
// (no spaces in a word); 2 and 3 read n-grams of that many words.
CountTable parseCountText(std::string_view text, int order, const std::string& file);

// Checks a layout text (blocks "#id=N" and "#accents" of rows); returns the
// ids of its layout blocks.
std::vector<int> checkLayoutText(std::string_view text, const std::string& file);

// Checks the engine settings JSON and returns it on one line without
// comments (the engine joins a member's lines without separators, so a
// "//" comment would swallow the rest).
std::string compactSettings(std::string_view text, const std::string& file);

// Reads one word a line (the secondary user words).
std::vector<std::string> parseWordLines(std::string_view text, const std::string& file);

// Reads a whole file, inflating it when it is gzip-compressed.
std::string readSourceFile(const std::filesystem::path& path, PackProgress* progress = nullptr);

// Reads and checks a source folder. The language tag defaults to the
// folder's name.
PackSource readPackSource(const std::filesystem::path& folder, std::string languageTag = {},
                          PackProgress* progress = nullptr);

// The file name a keyboard's layout has in a source folder
// ("keyboard-<name>.txt") and the member name it has in a pack
// ("keyboards/keyboard-Android-<name>.txt.xxx"): spaces in the name become
// "_" in both, by the engine's own rule (VNPackLayout.h).
std::string layoutFileName(const std::string& keyboardName);
std::string layoutMemberName(const std::string& keyboardName);

} // namespace vantle::pack
