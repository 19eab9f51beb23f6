#pragma once
// Types text through the engine's facade as a person with imprecise fingers
// would: each letter is a tap at its key's centre on the main letter page
// plus Gaussian noise, each word ends with a swipe right. The engine is set
// up the way the keyboard sets it up after loading a language.
//
//   Typist typist;
//   typist.load(packPath);
//   TapNoise noise(seed);
//   typist.startText();
//   typist.typeWord("hello", 0.4 * typist.keyWidth(), noise);
//   typist.text();     // "Hello "

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TypingHost.h"
#include "VNGeometry.h"
#include "VNUnicodeString.h"

class VantleAPI;

namespace vantle::tools {

// A seeded source of normal deviates that gives the same numbers on every
// platform (the standard library's distributions may differ between
// implementations): splitmix64 and the Box-Muller transform.
class TapNoise {
public:
    explicit TapNoise(uint64_t seed) : state_(seed) {}
    double gaussian();
    uint64_t next();

    // A seed of its own for each (seed, a, b), so that a run over a prefix of
    // the phrases makes exactly the taps of the longer run.
    static uint64_t derive(uint64_t seed, uint64_t a, uint64_t b);

private:
    uint64_t state_;
    bool hasSpare_ = false;
    double spare_ = 0;
};

// One tap: a point on the letter page, or a character the page does not
// carry, sent as the key's own text.
struct Tap {
    CGPoint point{0, 0};
    VNUnicodeString text; // empty: the point decides
};

class Typist {
public:
    Typist();
    ~Typist();
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;

    // Loads the language pack (throws the engine's exceptions) and returns
    // how long that took.
    std::chrono::duration<double, std::milli> load(const std::string& packPath);

    // Letter-page key centres (in the engine's 320 x 216 space) by character,
    // and the width of one key.
    const std::map<VNUnicodeString, CGPoint>& keyCentres() const { return centres_; }
    double keyWidth() const { return keyWidth_; }

    // The taps a word takes with noise of sigma units in x and y; characters
    // off the letter page are typed as their own text.
    std::vector<Tap> tapsForWord(const VNUnicodeString& word, double sigma, TapNoise& noise) const;
    // What a plain keyboard types for the taps: each point's nearest key.
    VNUnicodeString nearestKeyLetters(const std::vector<Tap>& taps);

    // Empties the field and starts a new typing session in it.
    void startText();
    void tap(const Tap& tap);
    // A swipe right: the word before the cursor is recognised and a space
    // follows. Returns how long the engine took.
    std::chrono::duration<double, std::milli> swipeRight();
    void typeWord(const VNUnicodeString& word, double sigma, TapNoise& noise);

    const VNUnicodeString& text() const { return host_.text(); }
    // The candidates of the last word typed, best first. The keyboard sees
    // them only when the user cycles through them, which changes the text
    // (and the user's dictionary); they are read from the word's text block
    // instead, which changes nothing.
    std::vector<VNUnicodeString> lastWordCandidates();
    VantleAPI& api() { return *api_; }
    TypingHost& host() { return host_; }

private:
    void readKeyboard();

    TypingHost host_;
    std::unique_ptr<VantleAPI> api_;
    std::map<VNUnicodeString, CGPoint> centres_;
    double keyWidth_ = 32;
};

// The keyboard's own velocity of a swipe right; any non-zero value is a
// swipe, zero is the space bar.
inline constexpr float kSwipeRightVelocity = 1.0f;

} // namespace vantle::tools
