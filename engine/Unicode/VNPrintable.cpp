/*
 * Copies text into a message one character at a time, writing escapes for what must not reach the
 * output raw. ASCII is decided byte by byte; everything else goes through libunistring's decoder,
 * and there only well-formed characters outside the C1 range are copied unchanged.
 */
#include "VNPrintable.h"

#include <unistr.h>

#include <cstdint>
#include <cstdio>

namespace {

void appendHex(std::string& out, unsigned value) {
    // Callers pass at most 0xFF, so the four characters and the NUL fit.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", value);
    out += escape;
}

} // namespace

std::string vnPrintable(std::string_view utf8, bool keepLineBreaks) {
    std::string out;
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t c = bytes[i];
        if (c < 0x80) {
            if (c == '\n' && keepLineBreaks) {
                out += '\n';
            } else if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else if (c < 0x20 || c == 0x7F) {
                appendHex(out, c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        ucs4_t codePoint = 0;
        const int length = u8_mbtouc(&codePoint, bytes + i, utf8.size() - i);
        // u8_mbtouc answers U+FFFD for a malformed sequence as well; only the
        // bytes EF BF BD are the character itself.
        const bool malformed =
            codePoint == 0xFFFD &&
            !(length == 3 && bytes[i] == 0xEF && bytes[i + 1] == 0xBF && bytes[i + 2] == 0xBD);
        if (malformed) {
            // Escapes one byte whatever length the decoder reported, so the next byte is tried
            // afresh as a possible start.
            appendHex(out, c);
            ++i;
            continue;
        }
        // U+0085, bytes C2 85, comes out as the single escape \x85.
        if (codePoint >= 0x80 && codePoint <= 0x9F)
            appendHex(out, codePoint);
        else
            out.append(utf8.substr(i, static_cast<size_t>(length)));
        i += static_cast<size_t>(length);
    }
    return out;
}
