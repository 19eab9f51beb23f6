#pragma once
// Turns checked pack sources into the members of a language pack and the
// pack's bytes:
//
//   engine/settings.json.xxx                    the settings, on one line
//   keyboards/keyboard_list.txt.xxx             the keyboard names
//   keyboards/keyboard-Android-<name>.txt.xxx   each keyboard's layout
//   keyboards/keyboard-Android-common.txt.xxx   the shared layout text
//   engine/wordlist-user-secondary.txt.xxx      when the sources have one
//   wordlists/wordlist-master-ASCII.dawg        the word graph
//   context/file1.idx                           unigrams: the word counts
//   context/file2.idx, context/file3.idx        bigrams and trigrams, when given
//
// ".xxx" members are enciphered with the pack member key; no member is
// compressed, and every text member has LF line ends only.

#include <cstdint>
#include <string>
#include <vector>

#include "PackSource.h"
#include "PackWriter.h"

namespace vantle::pack {

struct PackMember {
    std::string name;
    std::string bytes; // plain; the writer enciphers ".xxx" members
};

struct PackReport {
    std::string languageTag;
    std::vector<std::pair<std::string, size_t>> members; // name, stored size
    size_t archiveBytes = 0;
    size_t wordCount = 0;
    uint32_t graphNodes = 0;    // N of the word graph, node 0 included
    size_t contextKeys[3] = {}; // keys stored in context/file1..3.idx (0: no file)
    double seconds = 0;
};

struct BuiltPack {
    PackWriter writer; // bytes() or write(path)
    PackReport report;
};

struct PackOptions {
    // The archive's build-commit tag; empty takes this build's commit.
    std::string commit;
    // Graphs of this many nodes or more are refused: child indices have 20
    // bits. Lower only in tests.
    uint32_t graphNodeLimit = 1u << 20;
};

// Checks what can only be checked against the built keyboards (every
// character of every word on some key) and builds the pack. Throws
// SourceError for sources the engine could not use.
BuiltPack buildPack(const PackSource& source, const PackOptions& options = {},
                    PackProgress* progress = nullptr);

// The report as lines of text, headed by the pack's name.
std::string formatReport(const PackReport& report, const std::string& packName);

} // namespace vantle::pack
