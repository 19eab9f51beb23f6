#pragma once
// Phrases to type, and the words they are compared by.

#include <optional>
#include <string>
#include <vector>

#include "VNUnicodeString.h"

namespace vantle::tools {

// The phrase's words: the runs of letters and apostrophes, in lower case,
// without apostrophes at their ends (quotation marks, not contractions).
// "Don't go, 'Ed'!" gives don't, go, ed.
std::vector<VNUnicodeString> phraseWords(const VNUnicodeString& phrase);
// The last of the phrase's words (empty when it has none), read from the
// end: for a text that grows word by word it costs the last words' length,
// where phraseWords reads the whole text each time.
VNUnicodeString lastPhraseWord(const VNUnicodeString& text);
VNUnicodeString joinWords(const std::vector<VNUnicodeString>& words);

// The example phrases of a WordNet database folder (data.noun, data.verb,
// data.adj, data.adv, in that order): each quoted example in a synset's gloss
// that has 4 to 10 words and no digit, once each, in file order. Empty with
// *error set when none of the files can be read.
std::vector<std::string> wordNetExamplePhrases(const std::string& directory, std::string* error);

// One phrase a line; blank lines are skipped. Nothing with *error set when
// the file cannot be read.
std::optional<std::vector<std::string>> readPhraseFile(const std::string& path, std::string* error);

} // namespace vantle::tools
