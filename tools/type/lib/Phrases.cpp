/*
 * Turns text into comparable words and collects phrases from disk. phraseWords alone decides what
 * a word is: lastPhraseWord runs it on chunks taken from the end, and the WordNet reader counts
 * with it, so a change to its rules also changes which examples are accepted. The two file readers
 * return phrases as the raw bytes of the file and write to the error string only on failure.
 */
#include "Phrases.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unordered_set>

namespace vantle::tools {

std::vector<VNUnicodeString> phraseWords(const VNUnicodeString& phrase) {
    std::vector<VNUnicodeString> words;
    std::u16string current;
    auto finish = [&] {
        // Trimming waits until the run is complete, so an apostrophe inside a word stays while a
        // run of nothing but apostrophes becomes empty and is dropped. Neighbouring separators get
        // here with an empty run, which is dropped the same way.
        VNUnicodeString word = VNUnicodeString(std::move(current)).trim("'");
        if (!word.empty()) words.push_back(word.lowerCaseString());
        current.clear();
    };
    // One pass over the clusters: lines of any length cost their length.
    for (const auto& g : phrase.graphemes()) {
        const char16_t first = phrase[static_cast<size_t>(g.index)];
        // Both apostrophe characters are stored as the plain one, so a word compares equal
        // whichever form the text used.
        const bool apostrophe = g.length == 1 && (first == u'\'' || first == u'\u2019');
        if (apostrophe) {
            current.push_back(u'\'');
        } else if (phrase.isGraphemeAtIndexLetter(g.index)) {
            current.append(phrase.units(), static_cast<size_t>(g.index),
                           static_cast<size_t>(g.length));
        } else {
            finish();
        }
    }
    finish();
    return words;
}

VNUnicodeString lastPhraseWord(const VNUnicodeString& text) {
    // Spaces and line breaks end words and begin clusters, so the text can
    // be cut before one without changing the words after it.
    size_t end = text.length();
    while (end > 0) {
        size_t start = end;
        while (start > 0 && text[start - 1] != u' ' && text[start - 1] != u'\n')
            --start;
        // For "go home 12" the first chunk is "12", which holds no word, so the loop steps back
        // and returns "home".
        std::vector<VNUnicodeString> words = phraseWords(text.takeFromTo(start, end));
        if (!words.empty()) return words.back();
        // Stepping over the separator itself makes end shrink on every pass, even when the chunk
        // was empty.
        end = start > 0 ? start - 1 : 0;
    }
    return {};
}

VNUnicodeString joinWords(const std::vector<VNUnicodeString>& words) {
    VNUnicodeString text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) text += " ";
        text += words[i];
    }
    return text;
}

std::vector<std::string> wordNetExamplePhrases(const std::string& directory, std::string* error) {
    std::vector<std::string> phrases;
    std::unordered_set<std::string> seen;
    int readable = 0;
    for (const char* name : {"data.noun", "data.verb", "data.adj", "data.adv"}) {
        std::ifstream in(directory + "/" + name);
        if (!in) continue;
        ++readable;
        std::string line;
        while (std::getline(in, line)) {
            // The licence text at the top of each file is indented.
            if (line.starts_with("  ")) continue;
            size_t gloss = line.find(" | ");
            if (gloss == std::string::npos) continue;
            for (size_t open = line.find('"', gloss); open != std::string::npos;) {
                size_t close = line.find('"', open + 1);
                if (close == std::string::npos) break;
                std::string example = line.substr(open + 1, close - open - 1);
                // Moved on before the checks below, so their continue goes to the next quoted pair
                // and not the same one again.
                open = line.find('"', close + 1);
                bool plain = true;
                // The unsigned type matters: with a signed char, bytes from 0x80 up would be
                // negative and the test would miss them.
                for (unsigned char c : example)
                    if ((c >= '0' && c <= '9') || c >= 0x80 || c < 0x20) plain = false;
                if (!plain) continue;
                size_t count = phraseWords(example).size();
                if (count < 4 || count > 10) continue;
                // The set spans all four files, so an example repeated in a later file keeps its
                // first position.
                if (seen.insert(example).second) phrases.push_back(example);
            }
        }
    }
    // One readable file is enough. An empty result without an error means that no example
    // qualified.
    if (readable == 0 && error)
        *error = "no WordNet data files (data.noun, data.verb, ...) in " + directory;
    return phrases;
}

std::optional<std::vector<std::string>> readPhraseFile(const std::string& path,
                                                       std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::string> phrases;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Kept lines retain their leading and trailing blanks. A file with only blank lines gives
        // an empty list, not nullopt.
        if (line.find_first_not_of(" \t") != std::string::npos) phrases.push_back(line);
    }
    return phrases;
}

} // namespace vantle::tools
