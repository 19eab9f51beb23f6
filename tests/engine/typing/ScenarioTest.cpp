// End-to-end typing through the facade on the bundled US English pack, as
// the keyboard drives it: imprecise taps, swipes, punctuation and deletion,
// with the host field checked against the engine after every event.

#include <gtest/gtest.h>

#include <filesystem>

#include "FacadeTestSupport.h"
#include "VantleAPITestSeam.h"
#include "VantleAPIpImpl.h"

namespace vantle::test {
namespace {

const std::string kDefaultPack = std::string(VANTLE_BUILD_RESOURCES) + "/resourceArchive-en-US.jet";

// Taps land off centre by up to a third of a key, in a fixed pattern that
// walks round each key, the way a hurried thumb misses.
CGPoint miss(size_t i) {
    static const CGPoint pattern[] = {{9, -5}, {-10, 4}, {6, 8}, {-7, -9}, {11, 2}, {-4, 10}};
    return pattern[i % std::size(pattern)];
}

class Scenario : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kDefaultPack)) << kDefaultPack;
        f.load(kDefaultPack);
    }

    // Types a word with imprecise taps and ends it with a swipe right,
    // checking the oracle after every event.
    void type(const std::string& word) {
        std::map<VNUnicodeString, CGPoint> keys =
            f.api.getKeymapForKeyboard(kVNKeyboardIDQWERTY, false);
        for (char c : word) {
            CGPoint p = keys.at(VNUnicodeString(std::string(1, c)));
            CGPoint off = miss(taps++);
            f.event([&] {
                f.api.sendTap(static_cast<float>(p.x + off.x), static_cast<float>(p.y + off.y), 0,
                              0, "");
            });
            ASSERT_TRUE(f.consistent()) << "after a tap of " << c << " in " << word;
        }
        f.space();
        ASSERT_TRUE(f.consistent()) << "after the swipe right of " << word;
    }
    void symbol(const std::string& mark) {
        f.symbol(mark);
        ASSERT_TRUE(f.consistent()) << "after " << mark;
    }
    void gesture(const std::function<void()>& input, const char* what) {
        f.event(input);
        ASSERT_TRUE(f.consistent()) << "after " << what;
    }

    FacadeFixture f;
    size_t taps = 0;
};

TEST_F(Scenario, TheBundledPackLoads) {
    VantleAPIpImpl& engine = engineOf(f.api);
    EXPECT_TRUE(engine.isLoaded());
    EXPECT_EQ(engine.getLanguageData().languageIndex, 13); // en-US
    EXPECT_EQ(engine.getDefaultKeyboardName(), VNUnicodeString("QWERTY"));
    EXPECT_EQ(engine.getLayoutMemberName(), "keyboards/keyboard-Android-QWERTY.txt.xxx");
    EXPECT_FALSE(engine.getLanguageData().punctuations.empty());
    for (const char* word : {"the", "weather", "Monday", "don't"})
        EXPECT_TRUE(f.api.knowsWord(word)) << word;
    EXPECT_FALSE(f.api.knowsWord("qzxv"));
}

TEST_F(Scenario, ImpreciseTapsOfOrdinaryWordsComeOutRight) {
    for (const char* word : {"the", "weather", "is", "nice", "today", "and", "we", "are", "going",
                             "to", "the", "beach"})
        type(word);
    EXPECT_EQ(f.text(), "The weather is nice today and we are going to the beach ");
}

TEST_F(Scenario, SentencesStartWithCapitalsAndPunctuationSitsRight) {
    type("thank");
    type("you");
    symbol(".");
    type("see");
    type("you");
    type("soon");
    symbol(",");
    type("my");
    type("friend");
    symbol("!");
    EXPECT_EQ(f.text(), "Thank you. See you soon, my friend! ");
}

TEST_F(Scenario, DeletingAndCorrectingWords) {
    type("good");
    type("morning");
    // After a word and its space, a swipe left takes the whole word.
    gesture([&] { f.api.backspace(1.0f); }, "a swipe left");
    EXPECT_EQ(f.text(), "Good ");
    type("evening");
    EXPECT_EQ(f.text(), "Good evening ");
    // Cycling to the next candidate and back restores the correction.
    gesture([&] { f.api.nextSuggestion(0); }, "a swipe down");
    EXPECT_NE(f.text(), "Good evening ");
    gesture([&] { f.api.previousSuggestion(0); }, "a swipe up");
    EXPECT_EQ(f.text(), "Good evening ");
    // Back-and-forth deletion takes the space, then one letter at a time.
    gesture([&] { f.api.backspace(0); }, "a back-and-forth swipe");
    EXPECT_EQ(f.text(), "Good evening");
    gesture([&] { f.api.backspace(0); }, "another back-and-forth swipe");
    EXPECT_EQ(f.text(), "Good evenin");
    // Retyping the letter and swiping right corrects the word again.
    type("g");
    EXPECT_EQ(f.text(), "Good evening ");
    // In an empty field the host deletes for itself.
    gesture([&] { f.api.backspace(1.0f); }, "a swipe left");
    gesture([&] { f.api.backspace(1.0f); }, "a swipe left");
    EXPECT_EQ(f.text(), "");
    gesture([&] { f.api.backspace(1.0f); }, "a swipe left in an empty field");
    EXPECT_EQ(f.text(), "");
}

TEST_F(Scenario, EnterStartsANewLineWithACapital) {
    type("hello");
    gesture([&] { f.api.enter(0); }, "enter");
    type("bye");
    EXPECT_EQ(f.text(), "Hello \nBye ");
}

} // namespace
} // namespace vantle::test
