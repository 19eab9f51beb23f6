#pragma once
// Small real inputs for recognition tests: a QWERTY keyboard, a word graph
// built from a word list, and enciphered pack members written to files. The
// QWERTY rows are the tiny packs' own (TinyPack.h), so tests of the keyboard,
// the recognizer and whole packs share one layout.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "VNUnicodeString.h"

class VNDawg;
class VNFile;
class VNKeyboard;

namespace vantle::test {

// The three QWERTY rows in the layout format ("qwertyuiop 10 0" first).
std::vector<VNUnicodeString> qwertyRows();
// Those rows as the letter pages with these ids of a modern layout, each after
// its "#id=" line.
std::vector<VNUnicodeString> qwertyLayoutLines(std::initializer_list<int> ids = {0, 1, 4});
// A keyboard built from those lines on top of the built-in pages.
std::shared_ptr<VNKeyboard> makeQwertyKeyboard();

// The graph of exactly these words.
std::shared_ptr<const VNDawg> makeWordGraph(const std::vector<std::string>& words);

// Writes the lines, one a line, enciphered with the pack member key, to a file
// below dir and opens it.
std::shared_ptr<VNFile> writeEncipheredLines(const TempDir& dir, const std::string& name,
                                             const std::vector<std::string>& lines);
// Writes the bytes as they are and opens the file.
std::shared_ptr<VNFile> writeFile(const TempDir& dir, const std::string& name,
                                  const std::string& bytes);

} // namespace vantle::test
