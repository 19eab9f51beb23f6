#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DawgTestSupport.h"
#include "TapSimulator.h"
#include "VNAsyncDawgManager.h"
#include "VNDAWGBuilder.h"
#include "VNDawg.h"
#include "VNException.h"
#include "VNKeyTapRecognizer.h"

namespace {

VNKeyboard::Lines qwertyLayout() {
    VNKeyboard::Lines text;
    for (int id : {0, 1, 4})
        text.insert(text.end(), {VNUnicodeString("#id=" + std::to_string(id)), "qwertyuiop 10 0",
                                 "asdfghjkl 9 0", "zxcvbnm 9 1"});
    return text;
}

std::shared_ptr<VNKeyboard> qwerty(bool allAccents = false) {
    auto keyboard = std::make_shared<VNKeyboard>();
    keyboard->setData(qwertyLayout());
    keyboard->setUseAllAccents(allAccents);
    keyboard->initialize();
    return keyboard;
}

std::shared_ptr<const VNDawg> graphOf(const std::vector<VNUnicodeString>& words) {
    VNDAWGBuilder builder;
    for (const VNUnicodeString& w : words)
        builder.addWord(w.utf8String());
    return std::make_shared<VNDawg>(builder.build());
}

const std::vector<VNUnicodeString>& commonWords() {
    static const std::vector<VNUnicodeString> words =
        readWordList(std::string(VANTLE_TEST_FIXTURES) + "/recognition/common-english.txt");
    return words;
}

class VNKeyTapRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyboard = qwerty();
        recognizer = std::make_unique<VNKeyTapRecognizer>(keyboard);
        recognizer->setDawgFile(graphOf(commonWords()));
    }

    std::vector<VNFoundWord> decode(const std::vector<CGPoint>& taps, size_t maxWords = 20,
                                    float cutoff = 1000) {
        std::vector<VNFoundWord> found;
        recognizer->findBestWordForTaps(taps.data(), taps.size(), found, maxWords, cutoff);
        return found;
    }

    std::vector<CGPoint> centres(const char* word) {
        TapSimulator simulator(keyboard, 1);
        return *simulator.taps(word, 0);
    }

    static const VNFoundWord* find(const std::vector<VNFoundWord>& found, const char* word) {
        for (const VNFoundWord& f : found)
            if (f.word == VNUnicodeString(word)) return &f;
        return nullptr;
    }

    std::shared_ptr<VNKeyboard> keyboard;
    std::unique_ptr<VNKeyTapRecognizer> recognizer;
};

} // namespace

TEST(VNKeyTapRecognizerSetup, RequiresAKeyboard) {
    try {
        VNKeyTapRecognizer recognizer(nullptr);
        FAIL();
    } catch (const Vantle::PlainException& e) {
        EXPECT_EQ(e.message(), "_keyboardPtr.get() == nullptr");
    }
    VNKeyTapRecognizer recognizer(qwerty());
    // Corner keys of the letter page.
    std::vector<std::string> corners;
    for (const VNNoiseTapKey& key : recognizer.cornerKeys())
        corners.push_back(key.character.utf8String());
    EXPECT_EQ(corners, (std::vector<std::string>{"q", "z", "p", "m"}));
    EXPECT_FALSE(recognizer.containsString("the", false, nullptr));
}

TEST_F(VNKeyTapRecognizerTest, TapsOnKeyCentresRankTheWordFirst) {
    TapSimulator simulator(keyboard, 1);
    int checked = 0;
    for (const VNUnicodeString& word : commonWords()) {
        std::vector<CGPoint> taps = *simulator.taps(word, 0);
        std::vector<VNFoundWord> found = decode(taps);
        ASSERT_FALSE(found.empty()) << word.utf8String();
        EXPECT_EQ(found[0].word, word);
        EXPECT_FLOAT_EQ(float(found[0].score), 1.0f) << word.utf8String(); // a perfect fit
        EXPECT_EQ(found[0].wordCount, 1u);
        ++checked;
    }
    EXPECT_GT(checked, 400);
}

TEST_F(VNKeyTapRecognizerTest, NoisyTapsKeepTheWordInTheTopThree) {
    // Noise of 0.35 key widths in x and in y: about one tap in eight lands
    // on a neighbouring key. The literal nearest keys spell the word far less
    // often than the recognizer finds it.
    TapSimulator simulator(keyboard, 20261231);
    int trials = 0, top3 = 0, top1 = 0, literal = 0;
    for (size_t i = 0; i < commonWords().size(); i += 2) {
        const VNUnicodeString& word = commonWords()[i];
        if (word.length() < 2) continue;
        std::vector<CGPoint> taps = *simulator.taps(word, 0.35);
        std::vector<VNFoundWord> found = decode(taps);
        ++trials;
        for (size_t k = 0; k < found.size() && k < 3; ++k)
            if (found[k].word == word) {
                ++top3;
                top1 += k == 0;
            }
        literal += keyboard->lettersFromPoints(taps.data(), taps.size()) == word.lowerCaseString();
    }
    std::printf("noisy taps: %d trials, top-1 %d, top-3 %d, literal %d\n", trials, top1, top3,
                literal);
    EXPECT_GE(top3, trials * 90 / 100);
    EXPECT_GT(top1, literal);
}

TEST_F(VNKeyTapRecognizerTest, TranspositionOnlyForTapsFarApart) {
    // o and r are 160 units apart: "form" typed is also tried as "from".
    std::vector<VNFoundWord> found = decode(centres("form"));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].word, VNUnicodeString("form"));
    const VNFoundWord* from = find(found, "from");
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->correctionType, uint32_t(kVNCorrectionTransposition));
    EXPECT_GT(from->score, found[0].score);

    recognizer->setTranspositionsEnabled(false);
    EXPECT_EQ(find(decode(centres("form")), "from"), nullptr);
    recognizer->setTranspositionsEnabled(true);

    // e and r are 32 units apart: "tere" is never tried swapped, so "tree"
    // can only come as a plain (poorer) fit.
    recognizer->setDawgFile(graphOf({"tree", "abcd"}));
    for (const VNFoundWord& f : decode(centres("tere")))
        EXPECT_NE(f.correctionType, uint32_t(kVNCorrectionTransposition)) << f.word.utf8String();

    // The first tap is never moved; 49 units apart is far enough, 40 by 60
    // is not.
    struct Case {
        CGPoint second, third;
        bool swapped;
    };
    const Case cases[] = {{{100, 100}, {140, 160}, false},
                          {{100, 100}, {149, 100}, true},
                          {{100, 100}, {100, 173}, true}};
    for (const Case& c : cases) {
        // Dictionary words that need exactly the second and third tap swapped.
        auto nearest = [&](CGPoint p) { return keyboard->getNearestChar(p); };
        VNUnicodeString a = nearest({16, 36}), b = nearest(c.second), d = nearest(c.third);
        VNUnicodeString swappedWord = a + d + b + "p";
        recognizer->setDawgFile(graphOf({swappedWord}));
        std::vector<CGPoint> taps = {{16, 36}, c.second, c.third, {304, 36}};
        std::vector<VNFoundWord> result = decode(taps);
        const VNFoundWord* hit = find(result, swappedWord.c_str());
        bool viaSwap = hit && hit->correctionType == uint32_t(kVNCorrectionTransposition);
        EXPECT_EQ(viaSwap, c.swapped) << swappedWord.utf8String();
    }
}

TEST_F(VNKeyTapRecognizerTest, TwoWordsTypedAsOne) {
    std::vector<VNFoundWord> found = decode(centres("inthe"));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].word, VNUnicodeString("in the"));
    EXPECT_EQ(found[0].form, VNUnicodeString("in the"));
    EXPECT_EQ(found[0].wordCount, 2u);
    EXPECT_EQ(found[0].correctionType, uint32_t(kVNCorrectionSpaceBreak));
    EXPECT_EQ(found[0].flag3, VNCandidateFlag::kTwoWordMatch);

    // With a tap on the space bar's line between the words.
    std::vector<CGPoint> taps = centres("in");
    taps.push_back({160, 185});
    for (CGPoint p : centres("the"))
        taps.push_back(p);
    std::vector<VNFoundWord> withSpace = decode(taps);
    const VNFoundWord* spaced = find(withSpace, "in the");
    ASSERT_NE(spaced, nullptr);
    EXPECT_EQ(spaced->wordCount, 2u);

    // A word that fits as a whole beats any split of it.
    found = decode(centres("there"));
    EXPECT_EQ(found[0].word, VNUnicodeString("there"));

    recognizer->setSpaceBreaksEnabled(false);
    EXPECT_FALSE(recognizer->getSpaceBreaksEnabled());
    for (const VNFoundWord& f : decode(centres("inthe")))
        EXPECT_EQ(f.wordCount, 1u);
}

TEST_F(VNKeyTapRecognizerTest, ThreeTapsTryNoCorrections) {
    // "ato" could be "a to" or, skipping a letter, "atom"-like words; with
    // three taps only plain readings count.
    for (const char* typed : {"ato", "fro", "inh"}) {
        for (const VNFoundWord& f : decode(centres(typed))) {
            EXPECT_EQ(f.correctionType, uint32_t(kVNCorrectionPlain))
                << typed << " " << f.word.utf8String();
            EXPECT_EQ(f.wordCount, 1u);
            EXPECT_EQ(f.flag1 & VNCandidateFlag::kMissingTap, 0u);
        }
    }
}

TEST_F(VNKeyTapRecognizerTest, SkippedLetterIsFoundAndMarked) {
    const VNFoundWord* hit = nullptr;
    std::vector<VNFoundWord> found = decode(centres("peple"));
    hit = find(found, "people");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->correctionType, uint32_t(kVNCorrectionMissingTap));
    EXPECT_NE(hit->flag1 & VNCandidateFlag::kMissingTap, 0u);
    EXPECT_GT(hit->score, 1.0);

    recognizer->setMissingTapsEnabled(false);
    EXPECT_FALSE(recognizer->getMissingTapsEnabled());
    EXPECT_EQ(find(decode(centres("peple")), "people"), nullptr);
}

TEST_F(VNKeyTapRecognizerTest, CapitalsApostrophesAndAccentsFollowTheirKeys) {
    EXPECT_EQ(decode(centres("rome"))[0].word, VNUnicodeString("Rome"));
    EXPECT_EQ(decode(centres("i"))[0].word, VNUnicodeString("I"));
    // The apostrophe has no key; it costs no tap.
    EXPECT_NE(find(decode(centres("dont")), "don't"), nullptr);

    keyboard = qwerty(true);
    recognizer = std::make_unique<VNKeyTapRecognizer>(keyboard);
    recognizer->setDawgFile(graphOf({"café", "cafe", "Éclair", "naïve"}));
    std::vector<VNFoundWord> found = decode(centres("cafe"));
    EXPECT_NE(find(found, "café"), nullptr);
    EXPECT_NE(find(found, "cafe"), nullptr);
    EXPECT_EQ(decode(centres("eclair"))[0].word, VNUnicodeString("Éclair"));
    EXPECT_EQ(decode(centres("naive"))[0].word, VNUnicodeString("naïve"));
}

TEST_F(VNKeyTapRecognizerTest, LetterOnTwoKeysMatchesTheNearerOne) {
    // The second letter page mirrors the first, so every letter has two keys.
    keyboard = std::make_shared<VNKeyboard>();
    keyboard->setData({"#id=0", "poiuytrewq 10 0", "lkjhgfdsa 9 0", "mnbvcxz 9 1"});
    keyboard->setData({"#id=1", "qwertyuiop 10 0", "asdfghjkl 9 0", "zxcvbnm 9 1"});
    keyboard->setData({"#id=4", "qwertyuiop 10 0", "asdfghjkl 9 0", "zxcvbnm 9 1"});
    keyboard->initialize();
    recognizer = std::make_unique<VNKeyTapRecognizer>(keyboard);
    recognizer->setDawgFile(graphOf(commonWords()));
    std::vector<CGPoint> mirrored;
    for (const char* ch : {"t", "h", "e", "r", "e"})
        mirrored.push_back(keyboard->getPointForChar(ch, kVNKeyboardIDLetters));
    for (const std::vector<CGPoint>& taps : {centres("there"), mirrored}) {
        std::vector<VNFoundWord> found = decode(taps);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found[0].word, VNUnicodeString("there"));
        EXPECT_FLOAT_EQ(float(found[0].score), 1.0f);
    }
}

TEST_F(VNKeyTapRecognizerTest, PagesOfCapitalsServeSmallLetters) {
    keyboard = std::make_shared<VNKeyboard>();
    for (int id : {0, 1, 4})
        keyboard->setData({VNUnicodeString("#id=" + std::to_string(id)), "QWERTYUIOP 10 0",
                           "ASDFGHJKLÉ 10 0", "ZXCVBNM 9 1"});
    keyboard->initialize();
    recognizer = std::make_unique<VNKeyTapRecognizer>(keyboard);
    recognizer->setDawgFile(graphOf({"the", "été"}));
    std::vector<CGPoint> taps;
    for (const char* ch : {"T", "H", "E"})
        taps.push_back(keyboard->getPointForChar(ch, kVNKeyboardIDQWERTY));
    EXPECT_EQ(decode(taps)[0].word, VNUnicodeString("the"));
    taps.clear();
    for (const char* ch : {"É", "T", "É"})
        taps.push_back(keyboard->getPointForChar(ch, kVNKeyboardIDQWERTY));
    EXPECT_EQ(decode(taps)[0].word, VNUnicodeString("été"));
}

TEST_F(VNKeyTapRecognizerTest, UserWordsJoinTheSearchAndAreFlagged) {
    EXPECT_EQ(find(decode(centres("vantle")), "vantle"), nullptr);
    VNAsyncDawgManager::shared().addWords({"vantle", "the"});
    std::vector<VNFoundWord> found = decode(centres("vantle"));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].word, VNUnicodeString("vantle"));
    EXPECT_EQ(found[0].flag1 & VNCandidateFlag::kUserWord, VNCandidateFlag::kUserWord);
    // A word both dictionaries hold is the main dictionary's, and found once.
    found = decode(centres("the"));
    EXPECT_EQ(found[0].word, VNUnicodeString("the"));
    EXPECT_EQ(found[0].flag1 & VNCandidateFlag::kUserWord, 0u);
    EXPECT_EQ(std::count_if(found.begin(), found.end(),
                            [](const VNFoundWord& f) { return f.word == VNUnicodeString("the"); }),
              1);
    VNAsyncDawgManager::shared().removeWords({"vantle", "the"});
}

TEST_F(VNKeyTapRecognizerTest, ResultsRespectLimitsAndAppend) {
    TapSimulator simulator(keyboard, 5);
    std::vector<CGPoint> taps = *simulator.taps("there", 0.5);
    std::vector<VNFoundWord> found(1);
    found[0].word = "kept";
    recognizer->findBestWordForTaps(taps.data(), taps.size(), found, 4, 1000);
    ASSERT_GE(found.size(), 2u);
    EXPECT_LE(found.size(), 5u);
    EXPECT_EQ(found[0].word, VNUnicodeString("kept"));
    for (size_t i = 2; i < found.size(); ++i)
        EXPECT_LE(found[i - 1].score, found[i].score);

    EXPECT_EQ(decode(taps, SIZE_MAX).size(), decode(taps, 1000).size());

    std::vector<VNFoundWord> tight = decode(taps, 20, 3.0f);
    for (const VNFoundWord& f : tight)
        EXPECT_LE(f.score, 3.0);
    EXPECT_LT(tight.size(), decode(taps).size());

    // Nothing to decode, or nothing decodable: the list stays as it was.
    std::vector<VNFoundWord> none;
    recognizer->findBestWordForTaps(taps.data(), 0, none, 20, 1000);
    recognizer->findBestWordForTaps(nullptr, 3, none, 20, 1000);
    std::vector<CGPoint> bad = {{NAN, 3}, {16, 36}, {48, 36}, {80, 36}};
    recognizer->findBestWordForTaps(bad.data(), bad.size(), none, 20, 1000);
    std::vector<CGPoint> many(VNKeyTapRecognizer::kMaxTaps + 1, CGPoint{16, 36});
    recognizer->findBestWordForTaps(many.data(), many.size(), none, 20, 1000);
    std::vector<CGPoint> far = {{-5000, 9000}, {1e9, 1e9}, {5e8, -1e9}, {0, 0}};
    recognizer->findBestWordForTaps(far.data(), far.size(), none, 20, 1000);
    EXPECT_TRUE(none.empty());
    // An empty main graph and an empty user graph find nothing either.
    recognizer->setDawgFile(nullptr);
    recognizer->findBestWordForTaps(taps.data(), taps.size(), none, 20, 1000);
    EXPECT_TRUE(none.empty());
}

TEST_F(VNKeyTapRecognizerTest, MalformedGraphsAreSearchedWithinBounds) {
    auto image = [](const std::vector<VNDawg::Node>& nodes) {
        std::basic_string<unsigned char> out;
        auto put = [&](uint32_t w) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<unsigned char>(w >> (8 * i)));
        };
        put(uint32_t(nodes.size() + 1));
        put(0);
        for (VNDawg::Node n : nodes)
            put(n);
        return out;
    };
    using D = VNDawg;
    // "a" followed by an apostrophe that is its own child: a cycle of
    // characters without a key; "t" pointing past the last node; a list
    // that runs off the end without its last-sibling bit.
    recognizer->setDawgFile(std::make_shared<VNDawg>(image({
        D::makeNode('a', 3, false, true),
        D::makeNode('t', 999, false, true),
        D::makeNode('\'', 3, false, true),
        D::makeNode('s', 0, false, true),
    })));
    // The top-level list is every node, so "s" and the apostrophe also begin
    // words; a run of apostrophes stops after two.
    std::vector<VNFoundWord> found = decode(centres("a"));
    for (const char* word : {"a", "a'", "a''", "''s"})
        EXPECT_NE(find(found, word), nullptr) << word;
    EXPECT_EQ(find(found, "a'''"), nullptr);
    found = decode(centres("as"));
    EXPECT_NE(find(found, "as"), nullptr);
    EXPECT_NE(find(found, "a's"), nullptr);
    EXPECT_NE(find(decode(centres("t")), "t"), nullptr);
}

TEST_F(VNKeyTapRecognizerTest, NoiseStateResetsToTheSameHistory) {
    auto windows = [&] {
        return std::make_pair(recognizer->absoluteOffsets().window(),
                              recognizer->signedOffsets().window());
    };
    auto first = windows();
    EXPECT_EQ(first.first.size(), 500u);
    EXPECT_NEAR(std::sqrt(recognizer->absoluteOffsets().meanSquare()), 1.12 * 15.089, 1.0);
    EXPECT_NEAR(recognizer->signedOffsets().mean(), 0, 1.0);

    // A user whose taps drift 6 units right: after enough accepted words the
    // space bar follows; words off the letter page, or whose taps do not pair
    // with their letters, teach nothing.
    recognizer->updateNoiseEstimation(centres("the").data(), 3, "th€", 0);
    recognizer->updateNoiseEstimation(centres("the").data(), 3, "them", 0);
    EXPECT_EQ(windows(), first);
    for (int i = 0; i < 200; ++i) {
        std::vector<CGPoint> taps = centres("word");
        for (CGPoint& p : taps)
            p.x += 6;
        recognizer->updateNoiseEstimation(taps.data(), taps.size(), "word", i);
    }
    EXPECT_GT(recognizer->noiseOffset().x, 4.0);
    EXPECT_LT(recognizer->noiseParameters().keyDistance2Deviation, 15.089f);
    EXPECT_NE(windows(), first);

    recognizer->setKeyDistanceNE(20, 12);
    recognizer->resetNoiseState();
    EXPECT_EQ(windows(), first);
    EXPECT_EQ(recognizer->noiseOffset(), CGPointMake(0, 0));
    EXPECT_FLOAT_EQ(recognizer->noiseParameters().keyDistanceAlong, 14.79f);
    EXPECT_FLOAT_EQ(recognizer->noiseEstimation().alongDeviation, 9.5f);
    recognizer->resetNoiseState();
    EXPECT_EQ(windows(), first);
}

// The work bound grows with the taps alone, whatever the graph: a graph made
// to fan out stops there, and typing on a real word list, noisy swaps and
// splits included, stays far below it, so the bound changes no real result.
TEST_F(VNKeyTapRecognizerTest, EveryDecodeStaysWithinItsWorkBound) {
    TapSimulator simulator(keyboard, 7);
    for (const char* word : {"question", "somewhere", "ofthe"}) {
        std::vector<CGPoint> taps = *simulator.taps(word, 0.6);
        decode(taps);
        EXPECT_GT(recognizer->lastDecodeWork(), 0u);
        EXPECT_LT(recognizer->lastDecodeWork() * 4, recognizer->decodeWorkBound(taps.size(), 20))
            << word;
    }
    recognizer->setDawgFile(std::make_shared<VNDawg>(dawgtest::fanOutGraph()));
    for (size_t count : {1, 5, 12, 64}) {
        std::vector<CGPoint> taps;
        for (size_t i = 0; i < count; ++i)
            taps.push_back({double(i % 10) * 32 + 16, double(i / 10 % 3) * 72 + 36});
        decode(taps);
        EXPECT_LE(recognizer->lastDecodeWork(), recognizer->decodeWorkBound(count, 20)) << count;
    }
}

// Not a test: the decode time per tap over the graph made to blow the search
// up. Run with --gtest_also_run_disabled_tests --gtest_filter='*FanOutTime*'.
TEST_F(VNKeyTapRecognizerTest, DISABLED_FanOutTime) {
    dawgtest::Bytes bytes = dawgtest::fanOutGraph();
    recognizer->setDawgFile(std::make_shared<VNDawg>(bytes));
    for (size_t taps : {1, 2, 4, 8, 12, 64}) {
        std::vector<CGPoint> points;
        for (size_t i = 0; i < taps; ++i)
            points.push_back({double(i % 10) * 32 + 16, double(i / 10 % 3) * 72 + 36});
        std::vector<VNFoundWord> found;
        auto start = std::chrono::steady_clock::now();
        recognizer->findBestWordForTaps(points.data(), points.size(), found, 20, 1000);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::printf("%zu-byte graph, %zu taps: %.1f ms, %.2f ms per tap, %zu words\n", bytes.size(),
                    taps, ms, ms / double(taps), found.size());
        std::fflush(stdout);
    }
}

// Not a test: the decode time per word over simulated typing of the common
// words. VANTLE_TIMING_DICTIONARY names a larger word list (UTF-8, one word a
// line) to search instead of the fixture. Run with
// --gtest_also_run_disabled_tests --gtest_filter='*DecodeTime*'.
TEST_F(VNKeyTapRecognizerTest, DISABLED_DecodeTime) {
    if (const char* path = std::getenv("VANTLE_TIMING_DICTIONARY")) {
        std::vector<VNUnicodeString> words = readWordList(path);
        words.insert(words.end(), commonWords().begin(), commonWords().end());
        recognizer->setDawgFile(graphOf(words));
        std::printf("dictionary: %zu words\n", words.size());
    }
    for (double k : {0.25, 0.35, 0.5}) {
        TapSimulator simulator(keyboard, 42);
        std::vector<double> ms;
        int top1 = 0, top3 = 0;
        for (const VNUnicodeString& word : commonWords()) {
            std::vector<CGPoint> taps = *simulator.taps(word, k);
            std::vector<VNFoundWord> found;
            auto start = std::chrono::steady_clock::now();
            recognizer->findBestWordForTaps(taps.data(), taps.size(), found, 20, 1000);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            for (size_t i = 0; i < found.size() && i < 3; ++i)
                if (found[i].word == word) {
                    ++top3;
                    top1 += i == 0;
                }
        }
        std::sort(ms.begin(), ms.end());
        std::printf("sigma %.2f key widths: %zu words, top-1 %d, top-3 %d, median %.3f ms, "
                    "p95 %.3f ms, max %.3f ms\n",
                    k, ms.size(), top1, top3, ms[ms.size() / 2], ms[ms.size() * 95 / 100],
                    ms.back());
    }
    // Typing slips: a skipped letter, two neighbouring letters swapped, two
    // words without the space. Each line: how often the intended text is
    // first, among the first three, among all results.
    TapSimulator simulator(keyboard, 43);
    const std::vector<VNUnicodeString>& words = commonWords();
    for (int slip = 0; slip < 3; ++slip) {
        int trials = 0, first = 0, three = 0, any = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            std::string w = words[i].utf8String(), typed, intended = w;
            if (w.size() < 5 || w.find('\'') != std::string::npos) continue;
            size_t at = 1 + i % (w.size() - 2);
            if (slip == 0) typed = w.substr(0, at) + w.substr(at + 1);
            if (slip == 1) {
                typed = w;
                std::swap(typed[at], typed[at + 1]);
                if (typed == w) continue;
            }
            if (slip == 2) {
                std::string second = words[(i * 7 + 3) % words.size()].utf8String();
                if (second.size() < 2 || second.find('\'') != std::string::npos) continue;
                intended = w + " " + second;
                typed = w + second;
            }
            std::vector<CGPoint> taps = *simulator.taps(typed.c_str(), 0.25);
            std::vector<VNFoundWord> found;
            recognizer->findBestWordForTaps(taps.data(), taps.size(), found, 20, 1000);
            ++trials;
            for (size_t r = 0; r < found.size(); ++r)
                if (found[r].word == VNUnicodeString(intended)) {
                    first += r == 0;
                    three += r < 3;
                    ++any;
                }
        }
        std::printf("%s at 0.25 key widths: %d trials, first %d, top-3 %d, found %d\n",
                    slip == 0   ? "skipped letter"
                    : slip == 1 ? "swapped letters"
                                : "missing space",
                    trials, first, three, any);
    }
}
