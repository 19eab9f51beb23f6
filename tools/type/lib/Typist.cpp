/*
 * Drives the engine with synthetic taps and keeps the resulting text in host_. TapNoise supplies
 * repeatable deviates, tapsForWord scatters them around the key centres, and tap and swipeRight
 * send the events. load has to run first: it fills centres_, and without it each character would
 * go out as its own text. Owed notices are delivered once the engine call has returned, so the
 * engine is not told of a selection change in the middle of its own edit.
 */
#include "Typist.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "VNTextBlock.h"
#include "VNTypingController.h"
#include "VantleAPI.h"
#include "VantleAPIManager.h"
#include "VantleAPIpImpl.h"

namespace vantle::tools {

// --- Noise -------------------------------------------------------------------

uint64_t TapNoise::next() {
    // The step is odd, so the state passes through all 2^64 values before it repeats; the lines
    // below only scramble a copy of it.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double TapNoise::gaussian() {
    // One pair of uniforms yields two deviates, and the second waits here for the next call. Every
    // other call therefore leaves state_ untouched.
    if (hasSpare_) {
        hasSpare_ = false;
        return spare_;
    }
    // Uniforms in (0, 1]: the logarithm never sees 0.
    double u1 = (static_cast<double>(next() >> 11) + 1.0) * 0x1.0p-53;
    // The top 53 bits fit a double exactly. Zero is harmless here, so this uniform needs no shift
    // away from it.
    double u2 = static_cast<double>(next() >> 11) * 0x1.0p-53;
    double r = std::sqrt(-2.0 * std::log(u1));
    double angle = 2.0 * std::numbers::pi * u2;
    spare_ = r * std::sin(angle);
    hasSpare_ = true;
    return r * std::cos(angle);
}

uint64_t TapNoise::derive(uint64_t seed, uint64_t a, uint64_t b) {
    // The two multipliers differ so that swapping a and b gives another seed.
    TapNoise mix(seed ^ (a * 0xD1B54A32D192ED03ull) ^ (b * 0x8CB92BA72F3D8DD7ull));
    mix.next();
    return mix.next();
}

// --- Typist --------------------------------------------------------------------

Typist::Typist() : api_(std::make_unique<VantleAPI>(host_)) {
    // Capturing this is sound because Typist can be neither copied nor moved. host_ is declared
    // before api_, so it is still alive while the engine is being destroyed.
    host_.selectionObserver = [this](int start, int end) {
        api_->cursorSelectionChanged(start, end);
    };
    // As the keyboard does when it makes its engine.
    api_->setUseAppleSymbols(true);
}

// Defined here because the unique_ptr needs the complete VantleAPI, which the header only
// declares.
Typist::~Typist() = default;

std::chrono::duration<double, std::milli> Typist::load(const std::string& packPath) {
    auto start = std::chrono::steady_clock::now();
    api_->setResourceFile(packPath.c_str(), "");
    api_->loadResources();
    VantleAPIManager::applyFixedEngineSettings(*api_);
    // The clock stops before the key map is read, so the returned time covers the engine's loading
    // and settings alone.
    auto elapsed = std::chrono::steady_clock::now() - start;
    // Taps are given in the engine's own keyboard space.
    api_->setPlatformKeyboardSize(320, 216);
    readKeyboard();
    return elapsed;
}

void Typist::readKeyboard() {
    centres_.clear();
    for (const auto& [character, point] : api_->getKeymapForKeyboard(kVNKeyboardIDQWERTY, false)) {
        if (character.gLength() == 1 && character.isGraphemeAtIndexLetter(0))
            centres_.emplace(character.lowerCaseString(), point);
    }
    // The typical distance between neighbouring keys of one row.
    std::vector<double> gaps;
    for (const auto& [c, p] : centres_) {
        // Zero means no neighbour found yet. Keys count as one row when their y differs by less
        // than 1, and the 0.5 minimum keeps a key from matching itself.
        double best = 0;
        for (const auto& [d, q] : centres_) {
            double dx = std::abs(q.x - p.x);
            if (std::abs(q.y - p.y) < 1 && dx > 0.5 && (best == 0 || dx < best)) best = dx;
        }
        if (best > 0) gaps.push_back(best);
    }
    if (!gaps.empty()) {
        // The median keeps a few unusually wide gaps from shifting the width: gaps of 32, 32, 32
        // and 48 give 32. With no gaps at all, keyWidth_ keeps its earlier value.
        std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
        keyWidth_ = gaps[gaps.size() / 2];
    }
}

std::vector<Tap> Typist::tapsForWord(const VNUnicodeString& word, double sigma,
                                     TapNoise& noise) const {
    std::vector<Tap> taps;
    for (const auto& g : word.graphemes()) {
        VNUnicodeString character = word.grapheme(g).lowerCaseString();
        auto key = centres_.find(character);
        if (key == centres_.end()) {
            // No deviates are drawn for such a character, so only letters found on the page
            // advance the noise, by two each.
            taps.push_back({{0, 0}, character});
            continue;
        }
        double dx = noise.gaussian() * sigma;
        double dy = noise.gaussian() * sigma;
        taps.push_back({{key->second.x + dx, key->second.y + dy}, {}});
    }
    return taps;
}

VNUnicodeString Typist::nearestKeyLetters(const std::vector<Tap>& taps) {
    VNUnicodeString letters;
    for (const Tap& t : taps)
        letters += t.text.empty() ? api_->getNearestChar(t.point, kVNKeyboardIDQWERTY, 0) : t.text;
    return letters;
}

void Typist::startText() {
    // The session ends before the field is emptied, so whatever the engine still writes while
    // ending goes into the old text and is cleared with it.
    api_->endTypingSession();
    host_.clear();
    api_->startTypingSession(false);
    host_.deliverNotices();
}

void Typist::tap(const Tap& t) {
    api_->sendTap(static_cast<float>(t.point.x), static_cast<float>(t.point.y), 0, 0, t.text);
    host_.deliverNotices();
}

std::chrono::duration<double, std::milli> Typist::swipeRight() {
    auto start = std::chrono::steady_clock::now();
    api_->space(kSwipeRightVelocity);
    auto elapsed = std::chrono::steady_clock::now() - start;
    host_.deliverNotices();
    return elapsed;
}

std::vector<VNUnicodeString> Typist::lastWordCandidates() {
    std::vector<VNTextBlock*> blocks = api_->implementation().getTypingController().getTextBlocks();
    // Searched from the newest block back, passing over empty and symbol blocks to reach the last
    // real word.
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        if (!(*block)->getText().empty() && !(*block)->getIsSymbolsTextBlock())
            return (*block)->getSuggestions();
    return {};
}

void Typist::typeWord(const VNUnicodeString& word, double sigma, TapNoise& noise) {
    for (const Tap& t : tapsForWord(word, sigma, noise))
        tap(t);
    swipeRight();
}

} // namespace vantle::tools
