/*
 * Checks how host text is cut into blocks, and that joining the blocks gives the same text back.
 * One helper turns a parse into a string showing the kind, text and space of each block, and the
 * other rebuilds the text. A table covers chosen inputs and a random run adds mixed ones.
 */
#include "VNTextParser.h"

#include <gtest/gtest.h>

#include <random>

#include "TypingFixture.h"
#include "VNLanguageData.h"
#include "VNTextBlock.h"

namespace {

// The parse as "text+" per block ('+' for the space flag), joined by "|",
// with a kind letter: w word, p punctuation, s symbols, e emoji, n line break.
std::string shape(const VNUnicodeString& text) {
    VNTextParser parser(VNLanguageData().punctuations);
    std::string out;
    for (const auto& b : parser.parse(text)) {
        if (!out.empty()) out += "|";
        // The first match wins, so a block with several flags gets the letter of the earliest
        // test.
        char kind = b->isNewLineTextBlock()       ? 'n'
                    : b->getIsEmojiTextBlock()    ? 'e'
                    : b->getIsPunctuationInside() ? 'p'
                    : b->getIsSymbolsTextBlock()  ? 's'
                                                  : 'w';
        std::string t = b->isNewLineTextBlock() ? "\\n" : b->getText().utf8String();
        out += std::string(1, kind) + ":" + t + (b->getIsSpaceEnabled() ? "+" : "");
    }
    return out;
}

VNUnicodeString joined(const VNUnicodeString& text) {
    VNTextParser parser(VNLanguageData().punctuations);
    VNUnicodeString out;
    for (const auto& b : parser.parse(text)) {
        out += b->getText();
        // One flag stands for one space; a second space in a row sits in an empty block of its
        // own, as in "a  b".
        if (b->getIsSpaceEnabled()) out += " ";
    }
    return out;
}

struct ParseCase {
    const char* text;
    const char* expected;
};

class ParseHostText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseHostText, SplitsIntoBlocksAndRoundTrips) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(shape(c.text), c.expected);
    EXPECT_EQ(joined(c.text), VNUnicodeString(c.text));
}

// What stands around a mark decides whether it belongs to the word: the comma stays in "1,000" and
// in the URL but leaves "3.14", and the apostrophe stays in "don't" but leaves "dogs'". A "\r\n"
// pair is one symbols block, not a line break block.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseHostText,
    ::testing::Values(
        ParseCase{"", ""}, ParseCase{"Hello world", "w:Hello+|w:world"},
        ParseCase{"a  b", "w:a+|w:+|w:b"}, ParseCase{"  lead", "w:+|w:+|w:lead"},
        ParseCase{"end ", "w:end+"}, ParseCase{"\n\n", "n:\\n|n:\\n"},
        ParseCase{"Hi.\nYes", "w:Hi|p:.|n:\\n|w:Yes"}, ParseCase{"I 😊 you", "w:I+|e:😊+|w:you"},
        ParseCase{"🇫🇷😊!", "e:🇫🇷😊|p:!"}, ParseCase{"e-mail", "w:e-mail"},
        ParseCase{"don't", "w:don't"}, ParseCase{"dogs' -x", "w:dogs|s:'+|s:-|w:x"},
        ParseCase{"see http://a.b/c?d=1, ok", "w:see+|w:http://a.b/c?d=1,+|w:ok"},
        ParseCase{"me@x.org.", "w:me@x.org."}, ParseCase{"the U.S. army", "w:the+|w:U.S.+|w:army"},
        ParseCase{"pi 3.14, 1,000", "w:pi+|w:3.14|p:,+|w:1,000"},
        ParseCase{"Wait... what?!", "w:Wait|p:.|p:.|p:.+|w:what|p:?|p:!"},
        ParseCase{"(a) #1 $", "s:(|w:a|s:)+|s:#|w:1+|s:$"},
        ParseCase{"caf\u00e9 cafe\u0301", "w:caf\u00e9+|w:cafe\u0301"},
        ParseCase{"tab\there", "w:tab|s:\t|w:here"}, ParseCase{"crlf\r\nx", "w:crlf|s:\r\n|w:x"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ParseHostText, AnyTextRoundTrips) {
    // The fixed seed makes a failing text come up again in the next run.
    std::mt19937 rng(20261231);
    for (int n = 0; n < 3000; ++n) {
        VNUnicodeString text = vantle::test::RandomTypingDriver::randomText(rng, 16);
        ASSERT_EQ(joined(text), text) << "<" << text.utf8String() << ">";
    }
}

} // namespace
