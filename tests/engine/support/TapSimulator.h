#pragma once
// Simulated typing for tests and measurements: each letter of a word becomes
// a tap at its key's centre on the main letter page, moved by seeded Gaussian
// noise of sigma = k x key width in x and in y.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "VNGeometry.h"
#include "VNKeyboard.h"
#include "VNUnicodeString.h"

class TapSimulator {
public:
    TapSimulator(std::shared_ptr<const VNKeyboard> keyboard, uint32_t seed);

    // Width of one key of the letter page: the page width over the number of
    // keys in its fullest row.
    double keyWidth() const { return keyWidth_; }

    // The taps of a word with noise k x key width (0 gives the key centres);
    // nothing when a letter has no key on the letter page.
    std::optional<std::vector<CGPoint>> taps(const VNUnicodeString& word, double k);

    void reseed(uint32_t seed) { generator_.seed(seed); }

private:
    std::shared_ptr<const VNKeyboard> keyboard_;
    std::mt19937 generator_;
    double keyWidth_ = 0;
};

// Words of a text file, one a line; blank lines and lines starting with "#"
// are skipped.
std::vector<VNUnicodeString> readWordList(const std::string& path);
