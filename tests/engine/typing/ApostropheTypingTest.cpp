// Words typed with an apostrophe from the symbols page, on the bundled US
// English pack through the facade: the apostrophe costs the recognizer no
// tap, and the one the user typed is kept.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "FacadeTestSupport.h"

namespace vantle::test {
namespace {

const std::string kDefaultPack = std::string(VANTLE_BUILD_RESOURCES) + "/resourceArchive-en-US.jet";

class ApostropheTyping : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kDefaultPack)) << kDefaultPack;
        f.load(kDefaultPack);
        keys = f.api.getKeymapForKeyboard(kVNKeyboardIDQWERTY, false);
        keyWidth = keys.at("w").x - keys.at("q").x;
    }

    // Types the word, letters as taps off their key centres by Gaussian
    // noise of sigma key widths and the apostrophe from the symbols page.
    void tapWord(const std::string& word, double sigma) {
        std::normal_distribution<double> noise(0, sigma * keyWidth);
        for (char c : word) {
            if (c == '\'') {
                f.symbol("'");
                continue;
            }
            CGPoint p = keys.at(VNUnicodeString(std::string(1, c)));
            const double x = p.x + noise(random), y = p.y + noise(random);
            f.event([&] { f.api.sendTap(static_cast<float>(x), static_cast<float>(y), 0, 0, ""); });
        }
    }
    // Types the word and swipes right; returns the word that came out, in
    // lower case.
    std::string type(const std::string& word, double sigma) {
        const size_t before = f.text().size();
        tapWord(word, sigma);
        f.space();
        EXPECT_TRUE(f.consistent()) << "after " << word;
        std::string out = f.text().substr(before);
        if (!out.empty() && out.back() == ' ') out.pop_back();
        return VNUnicodeString(out).lowerCaseString().utf8String();
    }

    FacadeFixture f;
    std::map<VNUnicodeString, CGPoint> keys;
    double keyWidth = 0;
    std::mt19937 random{23};
};

TEST_F(ApostropheTyping, NoisyContractionsComeOutRight) {
    // "its" is the more frequent word on the same taps as "it's": the typed
    // apostrophe decides.
    for (int draw = 0; draw < 8; ++draw) {
        for (const char* word : {"don't", "it's"})
            EXPECT_EQ(type(word, 0.25), word) << "draw " << draw;
    }
}

TEST_F(ApostropheTyping, AFullStopClosesANoisyContractionCorrected) {
    for (int draw = 0; draw < 4; ++draw) {
        tapWord("don't", 0.25);
        f.symbol(".");
        EXPECT_TRUE(f.consistent());
    }
    EXPECT_EQ(f.text(), "Don't. Don't. Don't. Don't. ");
}

TEST_F(ApostropheTyping, AnApostropheNoCandidateKeepsStaysAsTyped) {
    EXPECT_EQ(type("qzx'v", 0), "qzx'v");
    // And the word after it is corrected as usual.
    EXPECT_EQ(type("hello", 0.25), "hello");
}

} // namespace
} // namespace vantle::test
