#include "TinyRecognition.h"

#include "EncryptionUtilities.h"
#include "VNDAWGBuilder.h"
#include "VNDawg.h"
#include "VNFile.h"
#include "VNKeyboard.h"
#include "VNKeys.h"

namespace vantle::test {

std::vector<VNUnicodeString> qwertyLayoutLines() {
    std::vector<VNUnicodeString> lines;
    for (const char* id : {"#id=0", "#id=1", "#id=4"}) {
        lines.emplace_back(id);
        lines.emplace_back("qwertyuiop 10 0");
        lines.emplace_back("asdfghjkl 9 0");
        lines.emplace_back("zxcvbnm 9 1");
    }
    return lines;
}

std::shared_ptr<VNKeyboard> makeQwertyKeyboard() {
    auto keyboard = std::make_shared<VNKeyboard>();
    keyboard->reset();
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
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return writeFile(dir, name, EncryptionUtilities::encryptBytes(text, kVNPackMemberKey));
}

} // namespace vantle::test
