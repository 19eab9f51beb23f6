/*
 * Checks the quoted-printable and Base64 decoders on short strings, including damaged input, which
 * yields text or nullopt depending on the decoder and mode.
 */
#include "TransferEncoding.h"

#include <gtest/gtest.h>

namespace vantle {
namespace {

TEST(TransferEncoding, QuotedPrintable) {
    struct Case {
        std::string encoded;
        // Decides what an underscore means: Body keeps it, EncodedWord reads it as a space. An
        // escaped =5F is an underscore in both.
        QuotedPrintableUse use;
        std::string decoded;
    };
    const Case cases[] = {
        {"caf=C3=A9 cr=c3=a8me", QuotedPrintableUse::Body, "caf\xC3\xA9 cr\xC3\xA8me"},
        {"one =\r\ntwo=\nthree", QuotedPrintableUse::Body, "one twothree"},
        {"soft =  \r\nbreak", QuotedPrintableUse::Body, "soft break"},
        // Escapes cut off or malformed stay as they stand.
        {"caf=E", QuotedPrintableUse::Body, "caf=E"},
        {"ends =F", QuotedPrintableUse::Body, "ends =F"},
        {"a =ZZ b = c", QuotedPrintableUse::Body, "a =ZZ b = c"},
        {"last line=", QuotedPrintableUse::Body, "last line"},
        {"a_b=5F", QuotedPrintableUse::Body, "a_b_"},
        {"a_b=5F", QuotedPrintableUse::EncodedWord, "a b_"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeQuotedPrintable(c.encoded, c.use), c.decoded) << c.encoded;
}

// Lenient skips line breaks, spaces and stray characters. Strict refuses a space but accepts
// missing padding, and empty input decodes to an empty string, not nullopt.
TEST(TransferEncoding, Base64) {
    EXPECT_EQ(decodeBase64("SGVs\r\nbG8=", Base64Reading::Lenient), "Hello");
    EXPECT_EQ(decodeBase64("SGVs bG8*", Base64Reading::Lenient), "Hello");
    EXPECT_EQ(decodeBase64("SGVsbG8", Base64Reading::Strict), "Hello");
    EXPECT_EQ(decodeBase64("SGVs bG8", Base64Reading::Strict), std::nullopt);
    EXPECT_EQ(decodeBase64("", Base64Reading::Strict), "");
}

} // namespace
} // namespace vantle
