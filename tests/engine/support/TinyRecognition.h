#pragma once
// Small real inputs for recognition tests: a QWERTY keyboard, a word graph
// built from a word list, and enciphered pack members written to files.

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "VNUnicodeString.h"

class VNDawg;
class VNFile;
class VNKeyboard;

namespace vantle::test {

// The three QWERTY rows as the letter pages 0, 1 and 4 of a modern layout.
std::vector<VNUnicodeString> qwertyLayoutLines();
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
