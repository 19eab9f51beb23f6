// Arbitrary bytes as the keyboard layout texts of a language pack (the first
// byte picks the format and the flags): initialising may fail only with an
// engine exception, and whatever was built must answer every lookup and feed
// the key-tap recognizer without failing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VNDAWGBuilder.h"
#include "VNDawg.h"
#include "VNException.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"

namespace {

const VNKeyboard::Lines& letterPages() {
    static const VNKeyboard::Lines lines = [] {
        VNKeyboard::Lines text;
        for (const char* id : {"#id=0", "#id=1", "#id=4"})
            text.insert(text.end(), {id, "qwertyuiop 10 0", "asdfghjkl 9 0", "zxcvbnm 9 1"});
        return text;
    }();
    return lines;
}

std::shared_ptr<const VNDawg> dictionary() {
    static const std::shared_ptr<const VNDawg> graph = [] {
        VNDAWGBuilder builder;
        for (const char* w : {"the", "them", "there", "in", "café", "don't", "Rome", "~%="})
            builder.addWord(w);
        return std::make_shared<VNDawg>(builder.build());
    }();
    return graph;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    VNUnicodeString text(data + 1, size - 1);
    VNKeyboard::Lines lines = text.split("\n", -1);

    auto keyboard = std::make_shared<VNKeyboard>();
    try {
        if (mode & 1) {
            keyboard->setLegacyData(lines);
        } else {
            if (mode & 2) keyboard->setData(letterPages());
            keyboard->setData(lines);
        }
        keyboard->setUseAllAccents(mode & 4);
        keyboard->setUseAppleSymbols(mode & 8);
        keyboard->setUseLegacyKeyboard(mode & 1);
        keyboard->initialize();
    } catch (const Vantle::Exception&) {
        // A failed build keeps the pages made so far; they must still work.
    }

    const CGPoint probes[] = {{0, 0}, {160, 108}, {320, 216}, {-99, -99}, {1e30, -1e30}};
    for (uint32_t id = 0; id <= kVNKeyboardIDCount; ++id) {
        auto kid = VNKeyboardID(id);
        (void)keyboard->isValidKeyboardID(kid);
        for (CGPoint p : probes)
            (void)keyboard->getNearestKeysForPoint(p, kid);
        for (const auto& [ch, centre] : keyboard->getKeymapForKeyboard(kid, true))
            (void)keyboard->getPointForChar(ch, kid);
    }
    (void)keyboard->areAllCharactersOnQWERTYKeyboard(text);

    VNKeyTapRecognizer recognizer(keyboard);
    recognizer.setDawgFile(dictionary());
    const CGPoint taps[] = {{144, 36}, {208, 108}, {80, 36}, {112, 36}, {80, 36}};
    std::vector<VNFoundWord> found;
    recognizer.findBestWordForTaps(taps, 5, found, 20, 1000);
    recognizer.findBestWordForTaps(taps, 2, found, 3, 1000);
    return 0;
}
