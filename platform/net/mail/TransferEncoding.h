#pragma once
// The transfer encodings of mail: base64 and quoted-printable, for bodies
// (Content-Transfer-Encoding) and for encoded words in headers (RFC 2047).

#include <optional>
#include <string>
#include <string_view>

namespace vantle {

// Base64. A body's line breaks and stray characters are skipped; an encoded
// word, being strict, is none (nullopt) when it holds any of them.
enum class Base64Reading { Lenient, Strict };
std::optional<std::string> decodeBase64(std::string_view text, Base64Reading reading);

// Quoted-printable: "=XX" escapes and soft line breaks ("=" at a line's
// end). An "=" that starts neither is kept as it stands. In an encoded word
// ("Q" encoding), "_" stands for a space.
enum class QuotedPrintableUse { Body, EncodedWord };
std::string decodeQuotedPrintable(std::string_view text, QuotedPrintableUse use);

} // namespace vantle
