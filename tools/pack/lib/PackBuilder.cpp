/*
 * Assembles a language pack from its parsed source and reports on the result. buildPack first
 * checks that each word can be typed on each keyboard, then collects the members in memory:
 * settings, layouts and word lists as text, the word graph, and the context files built from the
 * count tables. Only when all of them exist are they written to the archive, in the order
 * collected. Problems found in the source on the way are thrown as SourceError with the file, and
 * with the line where a single word is to blame.
 */
#include "PackBuilder.h"

#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <set>
#include <unordered_set>

#include "ContextMapBuilder.h"
#include "EncryptionUtilities.h"
#include "PackProgress.h"
#include "VNBuildInfo.h"
#include "VNDAWGBuilder.h"
#include "VNException.h"
#include "VNKeyboard.h"
#include "VNUnicodeString.h"

namespace vantle::pack {

namespace {

// The characters a keyboard carries on its keys, on every page, as the
// engine builds it from the layout texts.
class KeyCharacters {
public:
    KeyCharacters(const LayoutText& layout, const LayoutText& common) : name_(layout.keyboardName) {
        VNKeyboard keyboard;
        try {
            keyboard.reset();
            keyboard.setData(lines(layout.text));
            keyboard.setData(lines(common.text));
            keyboard.initialize();
        } catch (const Vantle::Exception& e) {
            throw SourceError(layout.file, 0, "the engine cannot load this layout: " + e.message());
        }
        for (uint32_t id = 0; id < kVNKeyboardIDCount; ++id) {
            for (const auto& [ch, point] : keyboard.getKeymapForKeyboard(VNKeyboardID(id), true)) {
                (void)point;
                // ASCII characters go into both tables: missing() uses the array for its quick
                // pass, and the set again for words that also hold other characters.
                if (ch.length() == 1 && ch[0] < 128) ascii_[ch[0]] = true;
                others_.insert(ch.units());
            }
        }
    }

    // The first character of word that is on no key (neither it nor its
    // lower-case form), or an empty string.
    VNUnicodeString missing(const std::string& word) const {
        // Plain ASCII words are settled byte by byte without building a VNUnicodeString. The first
        // byte of 128 or more ends this pass, and the whole word is then checked again by
        // grapheme.
        bool allAscii = true;
        for (unsigned char c : word) {
            if (c >= 128) {
                allAscii = false;
                break;
            }
            // Upper case passes when the lower-case key exists: "C" is fine on a keyboard that
            // lists only "c".
            if (!ascii_[c] && !ascii_[std::tolower(c)])
                return VNUnicodeString(std::string(1, char(c)));
        }
        if (allAscii) return {};
        const VNUnicodeString text(word);
        // Whole clusters are compared, so a letter with a combining mark counts as one character
        // and is not accepted just because the bare letter has a key.
        for (const auto& cluster : text.graphemes()) {
            const VNUnicodeString g = text.grapheme(cluster);
            if (!others_.count(g.units()) && !others_.count(g.lowerCaseString().units())) return g;
        }
        return {};
    }

    const std::string& name() const { return name_; }

private:
    static std::vector<VNUnicodeString> lines(const std::string& text) {
        return VNUnicodeString(text).split("\n", -1);
    }

    std::string name_;
    std::array<bool, 128> ascii_{};
    std::unordered_set<std::u16string> others_;
};

// Names only the cluster's first code point, with at least four hex digits: a precomposed "é"
// gives U+00E9.
std::string codePointName(const VNUnicodeString& g) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", g.codePointForGraphemeAtIndex(0));
    return buffer;
}

// A word must be typable on each of the keyboards, not just on one. The first failure ends the
// build.
void checkWordsOnKeys(const PackSource& source, PackProgress* progress) {
    // The keyboards are loaded once, before the loop over the words, so a layout the engine
    // refuses is reported before any word is looked at.
    std::vector<KeyCharacters> keyboards;
    for (const auto& layout : source.layouts)
        keyboards.emplace_back(layout, source.commonLayout);
    ProgressStep step(progress, "checking the words against the keyboards",
                      source.words.entries.size());
    size_t done = 0;
    for (const auto& entry : source.words.entries) {
        for (const auto& keyboard : keyboards) {
            const VNUnicodeString g = keyboard.missing(entry.text);
            if (!g.empty())
                throw SourceError(source.words.file, entry.line,
                                  "word \"" + entry.text + "\": \"" + g.utf8String() + "\" (" +
                                      codePointName(g) + ") is on no key of keyboard \"" +
                                      keyboard.name() + "\"");
        }
        if (++done % 4096 == 0) step.advance(done);
    }
}

// One keyboard name a line, the default one marked with a leading asterisk: "*name".
std::string keyboardListText(const PackSource& source) {
    std::string text;
    for (const auto& name : source.keyboardNames)
        text += (name == source.defaultKeyboard ? "*" : "") + name + "\n";
    return text;
}

NGramCountTable countTable(const CountTable& table) {
    NGramCountTable counts;
    counts.reserve(table.entries.size());
    // emplace keeps the first entry when a text occurs twice, so counts are not added up here.
    for (const auto& e : table.entries)
        counts.emplace(e.text, e.count);
    return counts;
}

// One context file: its keys (counts, continuation counts, totals) from the
// table, then the file. Both take a while on a large table, so they are one
// step, showing the builder's progress.
template <typename Entries>
std::string contextFile(const char* label, const CountTable& table, Entries entriesOf, size_t& keys,
                        PackProgress* progress) {
    ProgressStep step(progress, std::string("building ") + label);
    try {
        auto entries = entriesOf(countTable(table));
        // Statistics and continuation keys are included, so this is larger than the number of
        // n-grams in the table. The step gets its total only now because the count is not known
        // before the entries exist.
        keys = entries.size();
        step.setTotal(keys);
        ContextMapOptions options;
        // The callback holds a reference to step, which is fine because options does not outlive
        // this function. When the builder tries another seed its count starts over, so the
        // progress can go back.
        options.progress = [&step](std::string_view, size_t done, size_t) { step.advance(done); };
        return buildContextMap(std::move(entries), options);
    } catch (const std::exception& e) {
        // Totals past 64 bits, counts too wide for a slot, keys that no seed
        // separates: nothing a source line alone is to blame for.
        throw SourceError(table.file, 0, std::string("cannot build ") + label + ": " + e.what());
    }
}

} // namespace

BuiltPack buildPack(const PackSource& source, const PackOptions& options, PackProgress* progress) {
    // Taken before the word check, so the reported time includes it; the steady clock is
    // unaffected by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    // The cheap checks come first, so that a bad word list fails before the word graph and the
    // context files are built.
    if (source.words.empty()) throw SourceError(source.words.file, 0, "no words");
    checkWordsOnKeys(source, progress);

    BuiltPack built;
    // A reference into built, so everything filled in below is returned with it.
    PackReport& report = built.report;
    report.languageTag = source.languageTag;
    std::vector<PackMember> members;

    // Text members are collected here as plain bytes; the .xxx ending matters again when the
    // archive is written.
    if (source.settingsJson) members.push_back({"engine/settings.json.xxx", *source.settingsJson});
    members.push_back({"keyboards/keyboard_list.txt.xxx", keyboardListText(source)});
    for (const auto& layout : source.layouts) {
        members.push_back({layoutMemberName(layout.keyboardName), layout.text});
    }
    members.push_back({"keyboards/keyboard-Android-common.txt.xxx", source.commonLayout.text});
    if (source.secondaryWords) {
        std::string text;
        for (const auto& w : *source.secondaryWords)
            text += w + "\n";
        members.push_back({"engine/wordlist-user-secondary.txt.xxx", text});
    }

    {
        ProgressStep step(progress, "building the word graph");
        // The set hands the words to the encoder sorted and without repeats, so wordCount below is
        // the number of distinct words and can be lower than the number of entries.
        std::set<std::string> words;
        for (const auto& e : source.words.entries)
            words.insert(e.text);
        const auto graph = VNDAWGBuilder::encode(words, options.graphNodeLimit);
        if (!graph)
            throw SourceError(source.words.file, 0,
                              "the word graph of these " + std::to_string(words.size()) +
                                  " words would need " + std::to_string(options.graphNodeLimit) +
                                  " nodes or more, more than a graph can address");
        report.wordCount = words.size();
        // The graph takes four bytes a node, and one four-byte unit is left out of the count: 400
        // bytes are reported as 99 nodes.
        report.graphNodes = static_cast<uint32_t>(graph->size() / 4 - 1);
        members.push_back(
            {"wordlists/wordlist-master-ASCII.dawg",
             std::string(reinterpret_cast<const char*>(graph->data()), graph->size())});
    }

    {
        // The unigram counts come from the same word list as the graph. contextFile also stores
        // the number of keys in the report, through the reference passed to it.
        members.push_back({"context/file1.idx",
                           contextFile("context/file1.idx", source.words, unigramContextEntries,
                                       report.contextKeys[0], progress)});
        // A context file without n-grams would have no vocabulary, which the
        // engine refuses; without counts the pack simply has no such file.
        if (!source.bigrams.empty())
            members.push_back({"context/file2.idx",
                               contextFile("context/file2.idx", source.bigrams,
                                           bigramContextEntries, report.contextKeys[1], progress)});
        if (!source.trigrams.empty())
            members.push_back(
                {"context/file3.idx",
                 contextFile("context/file3.idx", source.trigrams, trigramContextEntries,
                             report.contextKeys[2], progress)});
    }

    {
        ProgressStep step(progress, "writing the archive");
        // A commit given in the options takes precedence over the one the build recorded.
        built.writer.setInfo(options.commit.empty() ? std::string(vantleSDKBuildGitCommit)
                                                    : options.commit,
                             source.languageTag);
        for (auto& m : members) {
            // The name's ending decides which size is reported: the enciphered length for .xxx
            // members and the plain length for the others. addMember is given the plain bytes in
            // both cases, so this rule has to agree with what the writer does.
            const bool enciphered = m.name.ends_with(".xxx");
            report.members.emplace_back(
                m.name,
                enciphered ? EncryptionUtilities::encryptedLength(m.bytes.size()) : m.bytes.size());
            built.writer.addMember(m.name, m.bytes);
        }
    }
    // Read after the last addMember, so that the size covers all members.
    report.archiveBytes = built.writer.bytes().size();
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return built;
}

// Returns the report as text, leaving the printing to the caller. The lines share one 256-byte
// buffer, and snprintf cuts what does not fit.
std::string formatReport(const PackReport& report, const std::string& packName) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%s: %zu bytes, %zu members\n", packName.c_str(),
                  report.archiveBytes, report.members.size());
    out += line;
    for (const auto& [name, size] : report.members) {
        // Names are padded to 44 columns and sizes right-aligned to 10, so the sizes line up as
        // long as the names fit.
        std::snprintf(line, sizeof line, "  %-44s %10zu bytes\n", name.c_str(), size);
        out += line;
    }
    std::snprintf(line, sizeof line, "words: %zu, word-graph nodes: %u\n", report.wordCount,
                  report.graphNodes);
    out += line;
    std::snprintf(line, sizeof line,
                  "context keys: file1 %zu (unigrams), file2 %zu (bigrams), file3 %zu (trigrams)\n",
                  report.contextKeys[0], report.contextKeys[1], report.contextKeys[2]);
    out += line;
    std::snprintf(line, sizeof line, "built in %.1f s\n", report.seconds);
    out += line;
    return out;
}

} // namespace vantle::pack
