#include "Phrases.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unordered_set>

namespace vantle::tools {

namespace {

bool isWordUnit(const VNUnicodeString& text, int grapheme) {
    VNUnicodeString g = text.gCharAt(grapheme);
    return text.isGraphemeAtIndexLetter(grapheme) || g == "'" || g == "\u2019";
}

} // namespace

std::vector<VNUnicodeString> phraseWords(const VNUnicodeString& phrase) {
    std::vector<VNUnicodeString> words;
    VNUnicodeString current;
    auto finish = [&] {
        VNUnicodeString word = current.trim("'\u2019");
        if (!word.empty()) words.push_back(word.lowerCaseString());
        current.clear();
    };
    const int n = phrase.gLength();
    for (int i = 0; i < n; ++i) {
        if (isWordUnit(phrase, i)) {
            VNUnicodeString g = phrase.gCharAt(i);
            current += g == "\u2019" ? VNUnicodeString("'") : g;
        } else {
            finish();
        }
    }
    finish();
    return words;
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
                open = line.find('"', close + 1);
                bool plain = true;
                for (unsigned char c : example)
                    if ((c >= '0' && c <= '9') || c >= 0x80 || c < 0x20) plain = false;
                if (!plain) continue;
                size_t count = phraseWords(example).size();
                if (count < 4 || count > 10) continue;
                if (seen.insert(example).second) phrases.push_back(example);
            }
        }
    }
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
        if (line.find_first_not_of(" \t") != std::string::npos) phrases.push_back(line);
    }
    return phrases;
}

} // namespace vantle::tools
