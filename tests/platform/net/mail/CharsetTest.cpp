#include "Charset.h"

#include <gtest/gtest.h>

namespace vantle {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

struct ConversionCase {
    const char* name;
    std::string bytes;
    const char* charset;
    std::string expected;
};

// Test names and failure messages show the case by its name.
void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

class ConvertToUTF8 : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertToUTF8, GivesValidUTF8) {
    const ConversionCase& c = GetParam();
    std::string out = convertToUTF8(c.bytes, c.charset);
    EXPECT_EQ(out, c.expected);
    EXPECT_TRUE(isValidUTF8(out));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertToUTF8,
    ::testing::Values(
        ConversionCase{"Latin1", "caf\xE9", "ISO-8859-1", "caf\xC3\xA9"},
        // Mail labelled Latin-1 often carries Windows-1252's curly quotes.
        ConversionCase{"Latin1LabelWindowsQuotes", "\x93hi\x94", "iso-8859-1", "\xE2\x80\x9Chi\xE2\x80\x9D"},
        ConversionCase{"QuotedLabel", "caf\xE9", "\"windows-1252\"", "caf\xC3\xA9"},
        ConversionCase{"KOI8R", "\xF0\xD2\xC9", "koi8-r", "\xD0\x9F\xD1\x80\xD0\xB8"},
        ConversionCase{"ByteUndefinedInCharset", "a\x81z", "windows-1252", "a" + kReplacement + "z"},
        ConversionCase{"UTF8Kept", "caf\xC3\xA9", "utf-8", "caf\xC3\xA9"},
        ConversionCase{"UTF8BadByte", "a\xFFz", "UTF-8", "a" + kReplacement + "z"},
        ConversionCase{"UTF8CutAtEnd", "ab\xE2\x82", "utf-8", "ab" + kReplacement},
        ConversionCase{"UTF8Overlong", "\xC0\xAF!", "utf-8", kReplacement + kReplacement + "!"},
        ConversionCase{"UTF8Surrogate", "\xED\xA0\x80", "utf-8", kReplacement + kReplacement + kReplacement},
        // Unlabelled text: UTF-8 when it is valid UTF-8, else Windows-1252.
        ConversionCase{"NoLabelUTF8", "caf\xC3\xA9", "", "caf\xC3\xA9"},
        ConversionCase{"NoLabelEightBit", "caf\xE9", "", "caf\xC3\xA9"},
        ConversionCase{"UnknownCharset", "ok\xFF", "x-no-such-charset", "ok" + kReplacement}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderText, DecodesEncodedWords) {
    struct Case {
        std::string raw;
        std::string expected;
    };
    const Case cases[] = {
        {"=?iso-8859-1?q?R=E9sum=E9_du_jour?=", "R\xC3\xA9sum\xC3\xA9 du jour"},
        {"=?UTF-8?B?Q2Fmw6k=?=", "Caf\xC3\xA9"},
        // White space between two encoded words is not text; other text is.
        {"=?utf-8?q?a?= =?utf-8?q?b?=", "ab"},
        {"=?utf-8?q?a?= and =?utf-8?q?b?=", "a and b"},
        {"Plain =?utf-8?q?caf=C3=A9?= end", "Plain caf\xC3\xA9 end"},
        // A character split between two words is joined before decoding.
        {"=?utf-8?B?w6k=?= =?utf-8?B?w6k=?=", "\xC3\xA9\xC3\xA9"},
        {"=?utf-8?q?=C3?= =?utf-8?q?=A9?=", "\xC3\xA9"},
        {"=?utf-8?q?bad=FFbyte?=", "bad" + kReplacement + "byte"},
        // What is no encoded word stays as it was.
        {"=?utf-8?x?nope?= and =? alone", "=?utf-8?x?nope?= and =? alone"},
        {"=?utf-8?B?not base64!?=", "=?utf-8?B?not base64!?="},
        // Raw eight-bit headers: UTF-8 when valid, else Windows-1252.
        {"Ren\xC3\xA9", "Ren\xC3\xA9"},
        {"Ren\xE9", "Ren\xC3\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeHeaderText(c.raw), c.expected) << c.raw;
}

} // namespace
} // namespace vantle
