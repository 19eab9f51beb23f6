/*
 * Checks VNUnicodeString, which holds UTF-16 units but answers many questions per grapheme
 * cluster, the run of units a reader sees as one character. The tests go from UTF-8 decoding and
 * encoding through cluster walking, index checks, splitting, trimming and searching to case
 * mapping, character classes, hashing and order. Two kinds of index occur: unit offsets, as in
 * find and lengthOfNextGraphemeAt, and cluster numbers, as in gCharAt. Case mapping also depends
 * on the global language in VNLocale, which its test resets before and after use.
 */
#include "VNUnicodeString.h"

#include <gtest/gtest.h>

#include "VNException.h"
#include "VNLocale.h"

namespace {

// Takes raw UTF-16 units, so a test can build unpaired surrogates, which valid UTF-8 cannot
// express.
VNUnicodeString units(std::initializer_list<char16_t> u) { return VNUnicodeString(std::u16string(u)); }

VNUnicodeString bytes(std::initializer_list<unsigned char> b) {
    std::vector<unsigned char> v(b);
    return VNUnicodeString(v.data(), v.size());
}

// Decoding does not fail on bad input: each byte that belongs to no valid sequence becomes one
// U+FFFD, and decoding goes on at the next byte. So FF 41 gives U+FFFD and A, and the four bytes
// F4 90 80 80, which would encode a value above U+10FFFF, give four U+FFFD.
TEST(VNUnicodeString, DecodesUTF8Leniently) {
    struct Case {
        const char* name;
        VNUnicodeString decoded;
        std::u16string expected;
    } cases[] = {
        {"ascii", bytes({'a', 'b'}), u"ab"},
        {"invalid lead byte", bytes({0xFF, 0x41}), u"\uFFFDA"},
        {"cut off at the end", bytes({0x41, 0xC3}), u"A\uFFFD"},
        {"cut off three-byte", bytes({0xE2, 0x82}), u"\uFFFD\uFFFD"},
        {"overlong two-byte", bytes({0xC0, 0x80}), u"\uFFFD\uFFFD"},
        {"overlong three-byte", bytes({0xE0, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", bytes({0xED, 0xA0, 0x80}), u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", bytes({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"two-byte", bytes({0xC3, 0xA9}), u"\u00E9"},
        {"four-byte", bytes({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600"},
        {"empty", VNUnicodeString(reinterpret_cast<const unsigned char*>(""), 0), u""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.decoded.units(), c.expected) << c.name;
}

TEST(VNUnicodeString, NullUTF8Raises) {
    // The cast picks the const char* constructor; a bare nullptr could match other pointer
    // overloads.
    EXPECT_THROW(VNUnicodeString(static_cast<const char*>(nullptr)), Vantle::InvalidArguments);
    VNUnicodeString s("x");
    try {
        s.setToUTF8String(nullptr, 3);
        FAIL();
    } catch (const Vantle::InvalidArguments& e) {
        EXPECT_EQ(e.message(), "invalid argument: utf8String is NULL");
    }
}

// Encoding is all or nothing: one unpaired surrogate anywhere empties the whole result, so A
// followed by D83D gives an empty string and not "A". fixedString, tested below, replaces such
// units first.
TEST(VNUnicodeString, EncodesUTF8Strictly) {
    EXPECT_EQ(VNUnicodeString("h\xC3\xA9llo \xF0\x9F\x98\x80").utf8String(), "h\xC3\xA9llo \xF0\x9F\x98\x80");
    VNUnicodeString lone = units({0xD800});
    EXPECT_EQ(lone.utf8String(), "");
    EXPECT_STREQ(lone.c_str(), "");
    EXPECT_EQ(units({0x41, 0xD83D}).utf8String(), ""); // high surrogate last
}

TEST(VNUnicodeString, CStrKeepsItsPointerWhileUnchanged) {
    VNUnicodeString s("word");
    const char* first = s.c_str();
    EXPECT_EQ(first, s.c_str());
    // After an edit the pointer must be fetched again; the one in first is no longer to be used.
    s += " more";
    EXPECT_STREQ(s.c_str(), "word more");
}

// Lengths count UTF-16 units, not code points. The family is three surrogate pairs and two
// one-unit joiners, 3 * 2 + 2 = 8; the flag is two regional indicators of two units each, 4.
TEST(VNUnicodeString, GraphemeClusters) {
    struct Case {
        const char* name;
        VNUnicodeString text;
        int clusters;
        int firstLength;
    } cases[] = {
        {"e + combining acute", units({0x65, 0x301}), 1, 2},
        {"CR LF", VNUnicodeString("\r\n"), 1, 2},
        {"surrogate pair", VNUnicodeString("\xF0\x9F\x98\x80"), 1, 2},
        {"ZWJ family", VNUnicodeString("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"), 1, 8},
        {"flag", VNUnicodeString("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"), 1, 4},
        {"plain", VNUnicodeString("abc"), 3, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text.gLength(), c.clusters) << c.name;
        EXPECT_EQ(c.text.lengthOfNextGraphemeAt(0), c.firstLength) << c.name;
        // A text of one cluster is stepped over whole from its end; in "abc" the step back is one
        // unit.
        EXPECT_EQ(c.text.lengthOfPreviousGraphemeAt(int(c.text.length())),
                  c.clusters == 1 ? int(c.text.length()) : 1)
            << c.name;
    }

    VNUnicodeString accent = units({0x65, 0x301});
    // An offset inside a cluster counts that cluster as passed: unit 1 lies within the only
    // cluster, yet the answer is 1, which gCharAt then rejects as past the end.
    EXPECT_EQ(accent.graphemeIndexFor(1), 1);
    EXPECT_EQ(accent.graphemeIndexFor(0), 0);
    EXPECT_THROW(accent.gCharAt(1), Vantle::PlainException);
    EXPECT_EQ(accent.gCharAt(0), accent);

    // Units: a at 0, the accented e at 1, the emoji at 2 and 3, z at 4. Offset 3 is the emoji's
    // second half, so three clusters begin before it and graphemeIndexFor gives 3.
    VNUnicodeString mixed("a\xC3\xA9\xF0\x9F\x98\x80z");
    EXPECT_EQ(mixed.gCharAt(2), VNUnicodeString("\xF0\x9F\x98\x80"));
    EXPECT_EQ(mixed.graphemeIndexFor(3), 3);
    EXPECT_EQ(mixed.codePointForGraphemeAtIndex(2), 0x1F600u);
    EXPECT_TRUE(mixed.isGraphemeAtIndexPictograph(2));
}

TEST(VNUnicodeString, GraphemeIteratorStepsOverTheClustersGCharAtCounts) {
    // Combining marks, CR LF, a ZWJ family, two flags and a lone regional
    // indicator: the rules that need the context before a position.
    const VNUnicodeString text(
        "e\xCC\x81\r\nx\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
        "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB!");
    std::vector<VNUnicodeString> walked;
    int next = 0;
    for (const auto& g : text.graphemes()) {
        // Each cluster must begin where the last one ended, so the walk leaves no gap and no
        // overlap.
        EXPECT_EQ(g.index, next);
        EXPECT_EQ(g.length, text.lengthOfNextGraphemeAt(g.index));
        walked.push_back(text.grapheme(g));
        next = g.end();
    }
    EXPECT_EQ(next, int(text.length()));
    ASSERT_EQ(int(walked.size()), text.gLength());
    for (int n = 0; n < text.gLength(); ++n)
        EXPECT_EQ(walked[size_t(n)], text.gCharAt(n)) << n;
    // The accented e, CR LF, x, the joined pair, two flags, the lone indicator and the exclamation
    // mark make 8. Indicators pair up from the left of their run, so five of them give two flags
    // and one left over.
    EXPECT_EQ(walked.size(), 8u);

    EXPECT_EQ(VNUnicodeString().graphemes().begin(), VNUnicodeString().graphemes().end());

    // An edit in place is walked afresh.
    VNUnicodeString edited("abc");
    // Replaces the one unit "b" with two, so the text grows to four units but keeps three
    // clusters.
    edited.replace(1, 1, units({0x65, 0x301}));
    EXPECT_EQ(edited, units({0x61, 0x65, 0x301, 0x63}));
    std::vector<int> lengths;
    for (const auto& g : edited.graphemes())
        lengths.push_back(g.length);
    EXPECT_EQ(lengths, (std::vector<int>{1, 2, 1}));
}

TEST(VNUnicodeString, IndexChecksRaiseWithTheirTexts) {
    VNUnicodeString s("ab");
    // Catches only InvalidArguments; another exception type escapes the lambda and fails the test.
    auto messageOf = [](auto&& call) {
        try {
            call();
        } catch (const Vantle::InvalidArguments& e) {
            return e.message();
        }
        return std::string("no exception");
    };
    EXPECT_EQ(messageOf([&] { s.lengthOfNextGraphemeAt(2); }), "index of 2 < 0 or >= string length (2)");
    // Looking back needs something before the index, so the valid range here is 1 to the length,
    // not 0 to the length minus 1.
    EXPECT_EQ(messageOf([&] { s.lengthOfPreviousGraphemeAt(0); }), "index of 0 <= 0 or > string length (2)");
    EXPECT_EQ(messageOf([&] { s.graphemeAtIndex(-1); }), "index of -1 < 0 or >= string length=2 this='ab'");
    EXPECT_EQ(messageOf([&] { s.graphemeIndexFor(5); }), "index of 5 < 0 or >= string length (2)");
    EXPECT_EQ(messageOf([&] { s.codePointForGraphemeAtIndex(2); }), "index of 2 < 0 or >= string length (2)");
    // An empty string answers 0 here instead of raising, although index 5 is out of range.
    EXPECT_EQ(VNUnicodeString().codePointForGraphemeAtIndex(5), 0u);
    // Out-of-range slices raise instead of reading past the text.
    EXPECT_THROW(s.takeFromTo(1, 3), Vantle::InvalidArguments);
    EXPECT_THROW(s.takeFromTo(2, 1), Vantle::InvalidArguments);
    EXPECT_THROW(s.drop(3), Vantle::InvalidArguments);
    // Dropping exactly the whole length is still in range and leaves an empty string.
    EXPECT_EQ(s.drop(2), VNUnicodeString(""));
    EXPECT_EQ(s.takeFromTo(0, 1), VNUnicodeString("a"));
}

// A lone low surrogate has no code point and gives 0. With a combining mark, only the base
// character is returned, so A with an acute gives 0x41.
TEST(VNUnicodeString, CodePointOfABrokenClusterIsZero) {
    EXPECT_EQ(units({0xDC00, 0x41}).codePointForGraphemeAtIndex(0), 0u);
    EXPECT_EQ(units({0x41, 0x301}).codePointForGraphemeAtIndex(0), 0x41u);
}

// Empty pieces are left out, yet an empty text still gives one empty piece. The last argument
// limits the cuts, not the pieces: 1 gives "one" and the uncut rest, 0 cuts nothing, and -1 sets
// no limit. Separators match whole clusters, so "\n" does not split CR LF.
TEST(VNUnicodeString, Split) {
    struct Case {
        const char* text;
        const char* separator;
        int max;
        std::vector<const char*> pieces;
    } cases[] = {
        {"a,,b", ",", -1, {"a", "b"}},
        {",a,", ",", -1, {"a"}},
        {"", ",", -1, {""}},
        {"one two three", " ", 1, {"one", "two three"}},
        {"one two three", " ", 0, {"one two three"}},
        {"a\r\nb", "\n", -1, {"a\r\nb"}},
        {"no separator", ",", -1, {"no separator"}},
        {"x\ny\n", "\n", -1, {"x", "y"}},
    };
    for (const auto& c : cases) {
        auto pieces = VNUnicodeString(c.text).split(VNUnicodeString(c.separator), c.max);
        std::vector<std::string> got;
        for (const auto& p : pieces) got.push_back(p.utf8String());
        std::vector<std::string> expected(c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(got, expected) << '"' << c.text << '"';
    }
}

// The two ends follow different rules. With "." given, the right end loses spaces as well as dots,
// so "word. " becomes "word", while the left end loses dots only, so the space in " .word" stops
// it at once. With no characters given, both ends lose whitespace.
TEST(VNUnicodeString, Trim) {
    struct Case {
        const char* text;
        const char* chars;
        const char* ltrimmed;
        const char* rtrimmed;
        const char* trimmed;
    } cases[] = {
        {"word. ", ".", "word. ", "word", "word"},
        {" .word", ".", " .word", " .word", " .word"},
        {" \t\nword\r\n", "", "word\r\n", " \t\nword", "word"},
        {"..x..", ".", "x..", "..x", "x"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        VNUnicodeString text(c.text), chars(c.chars);
        EXPECT_EQ(text.ltrim(chars).utf8String(), c.ltrimmed) << '"' << c.text << '"';
        EXPECT_EQ(text.rtrim(chars).utf8String(), c.rtrimmed) << '"' << c.text << '"';
        EXPECT_EQ(text.trim(chars).utf8String(), c.trimmed) << '"' << c.text << '"';
    }
}

TEST(VNUnicodeString, FindMatchesWholeClustersOnly) {
    VNUnicodeString text("one two one");
    EXPECT_EQ(text.find("one", 0), 0u);
    EXPECT_EQ(text.find("one", 1), 8u);
    EXPECT_EQ(text.find("three", 0), VNUnicodeString::npos);
    // An empty search text is never found, not even at the start.
    EXPECT_EQ(text.find("", 0), VNUnicodeString::npos);
    EXPECT_EQ(VNUnicodeString("ab").find("abc", 0), VNUnicodeString::npos);
    VNUnicodeString accented = units({0x78, 0x65, 0x301});
    // The e is only half of the cluster it forms with the accent, so it does not match alone;
    // searching for both units finds them at offset 1.
    EXPECT_EQ(accented.find("e", 0), VNUnicodeString::npos);
    EXPECT_EQ(accented.find(units({0x65, 0x301}), 0), 1u);
}

// Each unpaired unit is replaced by one U+FFFD, so the length stays the same: two low surrogates
// in a row give two, and a high one at the end or before A gives one. A proper pair is kept.
TEST(VNUnicodeString, FixedStringReplacesUnpairedSurrogates) {
    EXPECT_EQ(units({0xDC00, 0xDFFF, 0x41}).fixedString().units(), u"\uFFFD\uFFFDA");
    EXPECT_EQ(units({0xD83D, 0xDE00}).fixedString().units(), u"\U0001F600");
    EXPECT_EQ(units({0x41, 0xD83D}).fixedString().units(), u"A\uFFFD");
    EXPECT_EQ(units({0xD83D, 0x41}).fixedString().units(), u"\uFFFDA");
}

TEST(VNUnicodeString, CaseMappingFollowsTheLanguageTag) {
    // The language can be set only once until reset, so a value left by an earlier test would make
    // setLang below raise.
    VNLocale::resetLang();
    EXPECT_EQ(VNUnicodeString("i").upperCaseString().units(), u"I");
    // The literal is split because a hex escape takes in every hex digit that follows, and e is
    // one. Upper-casing can lengthen the text: one sharp s becomes SS.
    EXPECT_EQ(VNUnicodeString("Stra\xC3\x9F" "e").upperCaseString().utf8String(), "STRASSE");
    EXPECT_EQ(VNUnicodeString("HELLO").lowerCaseString().utf8String(), "hello");
    VNLocale::setLang("tr-TR");
    // Turkish maps i to the dotted capital U+0130, which shows that the tag is really used.
    EXPECT_EQ(VNUnicodeString("i").upperCaseString().units(), u"\u0130");
    VNLocale::resetLang();
    EXPECT_EQ(VNUnicodeString().upperCaseString(), VNUnicodeString());
}

// The unassigned U+0378 and 0x110000, one past the last code point, both give 0 and raise nothing.
TEST(VNUnicodeString, Categories) {
    struct Case {
        uint32_t codePoint;
        int category;
    } cases[] = {{'A', 1}, {'a', 2}, {0x1C5, 3}, {0x2B0, 4}, {0x5D0, 5}, {0x301, 6},
                 {'7', 9}, {' ', 12}, {'\n', 15}, {'-', 19}, {'(', 20}, {')', 21},
                 {'_', 22}, {'!', 23}, {'+', 24}, {'$', 25}, {'^', 26}, {0x1F600, 27},
                 {0x2018, 28}, {0x2019, 29}, {0x378, 0}, {0x110000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VNUnicodeString::unicodeCategoryForCodePoint(c.codePoint), c.category)
            << std::hex << c.codePoint;

    VNUnicodeString mixed("Ab1 !\xE2\x80\x9C");
    EXPECT_TRUE(mixed.isGraphemeAtIndexUpperCase(0));
    EXPECT_TRUE(mixed.isGraphemeAtIndexLetter(1));
    EXPECT_FALSE(mixed.isGraphemeAtIndexLetter(2));
    EXPECT_TRUE(mixed.isGraphemeAtIndexQuotationMark(5));
    EXPECT_EQ(mixed.onlyLettersString().utf8String(), "Ab");
    EXPECT_TRUE(VNUnicodeString("\t").isGraphemeAtIndexControl(0));
}

TEST(VNUnicodeString, QuotationMarksAndPictographs) {
    for (uint32_t c : {0x22u, 0x27u, 0xABu, 0xBBu, 0x2018u, 0x201Fu, 0x2039u, 0x300Cu, 0x301Fu,
                       0xFE41u, 0xFF02u, 0xFF07u, 0xFF62u, 0xFF63u})
        EXPECT_TRUE(VNUnicodeString::isCodePointQuotationMark(c)) << std::hex << c;
    for (uint32_t c : {0x203Au, 0x2020u, 0x41u, 0x3010u})
        EXPECT_FALSE(VNUnicodeString::isCodePointQuotationMark(c)) << std::hex << c;
    // These values sit at the edges of the accepted ranges: U+2300 and U+26FF are in while U+22FF
    // and U+2700 are out, and U+1F6FF is in while U+1F700 is out.
    for (uint32_t c : {0x2300u, 0x26FFu, 0x1F100u, 0x1F6FFu})
        EXPECT_TRUE(VNUnicodeString::isCodePointPictograph(c)) << std::hex << c;
    for (uint32_t c : {0x22FFu, 0x2700u, 0x1F700u})
        EXPECT_FALSE(VNUnicodeString::isCodePointPictograph(c)) << std::hex << c;
}

TEST(VNUnicodeString, HashEqualityAndOrder) {
    VNUnicodeStringHash hash;
    // Exact values are expected, so a change to the hash function fails here even if equal strings
    // still hash alike.
    EXPECT_EQ(hash(VNUnicodeString()), 0x920B5217u);
    EXPECT_EQ(hash(VNUnicodeString("a")), 0x49A8079BE59246D2u);
    EXPECT_TRUE(VNUnicodeStringEqual()(VNUnicodeString("x"), VNUnicodeString("x")));
    EXPECT_FALSE(VNUnicodeStringEqual()(VNUnicodeString("x"), VNUnicodeString("xy")));
    // Ordered by UTF-16 units, so a surrogate pair sorts before U+FF5E.
    EXPECT_TRUE(VNUnicodeString("\xF0\x9F\x98\x80") < VNUnicodeString("\xEF\xBD\x9E"));
    // Order compares unit values without regard to case: Z is 0x5A and a is 0x61.
    EXPECT_TRUE(VNUnicodeString("Z") < VNUnicodeString("a"));
}

TEST(VNUnicodeString, ConcatenationAndPrefixes) {
    VNUnicodeString s("ab");
    EXPECT_EQ((s + "c").utf8String(), "abc");
    EXPECT_EQ(("x" + s).utf8String(), "xab");
    EXPECT_EQ((s + VNUnicodeString("\xC3\xA9")).utf8String(), "ab\xC3\xA9");
    EXPECT_TRUE(s.startsWith(VNUnicodeString("")));
    EXPECT_TRUE(s.startsWith(VNUnicodeString("a")));
    // A prefix longer than the text gives false and does not raise.
    EXPECT_FALSE(s.startsWith(VNUnicodeString("abc")));
}

} // namespace
