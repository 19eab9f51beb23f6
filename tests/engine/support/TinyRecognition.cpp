/*
 * Builds the small keyboard, word graph and files that recognition tests run on. The keyboard path
 * goes from the shared layout text through qwertyRows() and qwertyLayoutLines() to
 * makeQwertyKeyboard(). Each call builds new objects, so tests do not share a mutable keyboard.
 */
#include "TinyRecognition.h"

#include <sstream>

#include "EncryptionUtilities.h"
#include "TinyPack.h"
#include "VNDAWGBuilder.h"
#include "VNDawg.h"
#include "VNFile.h"
#include "VNKeyboard.h"
#include "VNKeys.h"

namespace vantle::test {

std::vector<VNUnicodeString> qwertyRows() {
    // The rows of the tiny packs' first page, up to the next page's header.
    std::istringstream layout(pack::kTinyPackQWERTYLayout);
    std::string line;
    // The first line is the page's own header and is dropped, because qwertyLayoutLines writes a
    // header for each id.
    std::getline(layout, line);
    std::vector<VNUnicodeString> rows;
    while (std::getline(layout, line) && !line.starts_with("#id="))
        rows.emplace_back(line);
    return rows;
}

std::vector<VNUnicodeString> qwertyLayoutLines(std::initializer_list<int> ids) {
    const std::vector<VNUnicodeString> rows = qwertyRows();
    std::vector<VNUnicodeString> lines;
    // Each id repeats the same rows under its own header: with three rows, ids 0, 1 and 4 give 12
    // lines.
    for (int id : ids) {
        lines.emplace_back("#id=" + std::to_string(id));
        lines.insert(lines.end(), rows.begin(), rows.end());
    }
    return lines;
}

std::shared_ptr<VNKeyboard> makeQwertyKeyboard() {
    auto keyboard = std::make_shared<VNKeyboard>();
    keyboard->reset();
    // Called without ids, so the default pages 0, 1 and 4 all get the QWERTY rows.
    keyboard->setData(qwertyLayoutLines());
    keyboard->initialize();
    return keyboard;
}

std::shared_ptr<const VNDawg> makeWordGraph(const std::vector<std::string>& words) {
    VNDAWGBuilder builder;
    builder.addWordsFromVector(words);
    return std::make_shared<const VNDawg>(builder.build());
}

std::shared_ptr<VNFile> writeFile(const TempDir& dir, const std::string& name,
                                  const std::string& bytes) {
    return std::make_shared<VNFile>(VNUnicodeString(dir.write(name, bytes).string()));
}

std::shared_ptr<VNFile> writeEncipheredLines(const TempDir& dir, const std::string& name,
                                             const std::vector<std::string>& lines) {
    // The lines are joined first and enciphered as one text. Each line gets a newline, the last
    // one too: "a" and "b" become "a\nb\n".
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return writeFile(dir, name, EncryptionUtilities::encryptBytes(text, kVNPackMemberKey));
}

} // namespace vantle::test
