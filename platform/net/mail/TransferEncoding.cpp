/*
 * Decodes the two transfer encodings of mail, base64 and quoted-printable, into raw bytes; the
 * calls keep no state between them.
 */
#include "TransferEncoding.h"

namespace vantle {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::optional<std::string> decodeBase64(std::string_view text, Base64Reading reading) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        int v = base64Value(c);
        if (v < 0) {
            if (reading == Base64Reading::Strict) return std::nullopt;
            continue;
        }
        // Each character adds six bits, and a byte leaves once eight are there: "TW" holds 12
        // bits, which give "M" and leave 4. Bits already used shift out of the unsigned value, and
        // an incomplete rest at the end is dropped.
        value = (value << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

std::string decodeQuotedPrintable(std::string_view text, QuotedPrintableUse use) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '_' && use == QuotedPrintableUse::EncodedWord) {
            out.push_back(' ');
            continue;
        }
        if (c != '=') {
            out.push_back(c);
            continue;
        }
        // "=3D" gives 3 * 16 + 13 = 61, the character "=". Both digits must lie within the text,
        // so a cut-off "=4" stays as it is.
        if (i + 2 < n && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
            continue;
        }
        // A soft line break; white space may stand between "=" and the break.
        std::size_t j = i + 1;
        while (j < n && (text[j] == ' ' || text[j] == '\t')) ++j;
        if (j < n && (text[j] == '\r' || text[j] == '\n')) {
            if (text[j] == '\r' && j + 1 < n && text[j + 1] == '\n') ++j;
            // Stops on the last character of the break; the loop's own ++i then steps past it.
            i = j;
            continue;
        }
        if (j == n && use == QuotedPrintableUse::Body) break; // "=" ends the body: a break before nothing
        // An "=" that starts neither an escape nor a line break is kept literally.
        out.push_back(c);
    }
    return out;
}

} // namespace vantle
