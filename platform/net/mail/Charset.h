#pragma once
// Text of mail in whatever charset it came in, as UTF-8. Nothing here fails:
// bytes that are not valid in their charset become U+FFFD, so one bad byte
// costs one character and never the rest of the message.

#include <string>
#include <string_view>

namespace vantle {

bool isValidUTF8(std::string_view bytes);

// Valid UTF-8 with every ill-formed sequence replaced by U+FFFD (one per
// maximal ill-formed subpart, as Unicode recommends).
std::string sanitizeUTF8(std::string_view bytes);

// Converts text labelled with a MIME charset name (any case) to UTF-8.
std::string convertToUTF8(std::string_view bytes, std::string_view charset);

// A header value as UTF-8: RFC 2047 encoded words decoded, raw bytes read as
// UTF-8 when they are valid UTF-8 and as Windows-1252 otherwise.
std::string decodeHeaderText(std::string_view raw);

} // namespace vantle
