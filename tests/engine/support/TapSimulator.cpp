/*
 * Turns words into tap points and reads the word lists to feed it. The constructor derives the key
 * width from the keyboard's letter page, and taps() scales its noise by that width. Noise comes
 * from one seeded generator shared by successive calls, so the same seed and the same order of
 * calls repeat the same taps.
 */
#include "TapSimulator.h"

#include <fstream>
#include <map>
#include <stdexcept>

TapSimulator::TapSimulator(std::shared_ptr<const VNKeyboard> keyboard, uint32_t seed)
    : keyboard_(std::move(keyboard)), generator_(seed) {
    // Keys with the same centre y form a row; a page 320 wide whose fullest row has 10 keys gives
    // a key width of 32.
    std::map<double, int> keysPerRow;
    for (const auto& [centre, chars] :
         keyboard_->getPointToCharVectorMapForKeyboard(kVNKeyboardIDQWERTY))
        if (!chars.empty()) ++keysPerRow[centre.y];
    int widest = 0;
    for (const auto& [y, n] : keysPerRow)
        widest = std::max(widest, n);
    keyWidth_ = widest > 0 ? keyboard_->getKeyboardSize().width / widest : 0;
}

std::optional<std::vector<CGPoint>> TapSimulator::taps(const VNUnicodeString& word, double k) {
    // A normal distribution needs a positive sigma, so k = 0 gets a dummy 1.0 that is not drawn
    // from.
    std::normal_distribution<double> noise(0.0, k > 0 ? k * keyWidth_ : 1.0);
    std::vector<CGPoint> out;
    VNUnicodeString lower = word.lowerCaseString();
    for (int i = 0; i < int(lower.length());) {
        int length = lower.lengthOfNextGraphemeAt(i);
        VNUnicodeString ch = lower.takeFromTo(size_t(i), size_t(i + length));
        i += length;
        // Apostrophes and hyphens have no key on the letter page; typists
        // leave them to the dictionary.
        if (ch == VNUnicodeString("'") || ch == VNUnicodeString("-")) continue;
        CGPoint centre = keyboard_->getPointForChar(ch, kVNKeyboardIDQWERTY);
        // One letter without a key rejects the whole word, but noise drawn for earlier letters has
        // already advanced the generator.
        if (centre == kVNNoPoint) return std::nullopt;
        if (k > 0) {
            centre.x += noise(generator_);
            centre.y += noise(generator_);
        }
        out.push_back(centre);
    }
    return out;
}

std::vector<VNUnicodeString> readWordList(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read word list " + path);
    std::vector<VNUnicodeString> words;
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return of CRLF files and trailing spaces; leading spaces stay part of
        // the word.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        words.emplace_back(line);
    }
    return words;
}
