#include "Charset.h"

#include "TransferEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <optional>

namespace vantle {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 with
// `consumed` set to the length of its maximal ill-formed subpart.
std::size_t wellFormedLength(std::string_view s, std::size_t& consumed) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(0);
    consumed = 1;
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return 0;
        unsigned char b = byte(i);
        bool ok = i == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!ok) return 0;
        consumed = i + 1;
    }
    return length;
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmedLabel(std::string_view charset) {
    auto isSpaceOrQuote = [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\''; };
    while (!charset.empty() && isSpaceOrQuote(charset.front())) charset.remove_prefix(1);
    while (!charset.empty() && isSpaceOrQuote(charset.back())) charset.remove_suffix(1);
    // RFC 2231 lets a language follow the charset ("utf-8*en").
    if (auto star = charset.find('*'); star != std::string_view::npos) charset = charset.substr(0, star);
    return lowercase(charset);
}

// Labels that mail in the wild uses for a superset, or that iconv spells
// differently. ISO-8859-1 and US-ASCII are read as Windows-1252, as web
// browsers do: mail so labelled often holds its curly quotes and dashes.
std::optional<std::string_view> iconvName(const std::string& label) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> aliases{{
        {"iso-8859-1", "WINDOWS-1252"}, {"iso8859-1", "WINDOWS-1252"}, {"iso_8859-1", "WINDOWS-1252"},
        {"latin1", "WINDOWS-1252"}, {"l1", "WINDOWS-1252"}, {"cp819", "WINDOWS-1252"},
        {"us-ascii", "WINDOWS-1252"}, {"ascii", "WINDOWS-1252"}, {"ansi_x3.4-1968", "WINDOWS-1252"},
        {"gb2312", "GB18030"}, {"gbk", "GB18030"}, {"x-gbk", "GB18030"},
        {"ks_c_5601-1987", "CP949"}, {"shift_jis", "CP932"}, {"x-sjis", "CP932"},
        {"iso-8859-8-i", "ISO-8859-8"},
    }};
    for (const auto& [name, target] : aliases)
        if (label == name) return target;
    return std::nullopt;
}

std::string convertWithIconv(iconv_t cd, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::array<char, 4096> buffer;
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        std::size_t rc = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ: a byte the charset does not define; EINVAL: a sequence cut
        // off at the end. Either way one byte becomes one replacement.
        out.append(kReplacement);
        ++in;
        --inLeft;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush the shift state of stateful charsets.
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    ::iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer.data(), buffer.size() - outLeft);
    return out;
}

std::string convertNamed(std::string_view bytes, const char* name) {
    iconv_t cd = ::iconv_open("UTF-8", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return sanitizeUTF8(bytes);
    std::string out = convertWithIconv(cd, bytes);
    ::iconv_close(cd);
    return out;
}

struct EncodedWord {
    std::string charset;
    std::string bytes;
    std::size_t end; // one past the closing "?="
};

// Reads "=?charset?B|Q?text?=" starting at `start`, which holds "=?".
std::optional<EncodedWord> readEncodedWord(std::string_view raw, std::size_t start) {
    std::size_t charsetEnd = raw.find('?', start + 2);
    if (charsetEnd == std::string_view::npos || charsetEnd == start + 2) return std::nullopt;
    if (charsetEnd + 2 >= raw.size() || raw[charsetEnd + 2] != '?') return std::nullopt;
    char encoding = static_cast<char>(std::toupper(static_cast<unsigned char>(raw[charsetEnd + 1])));
    std::size_t textStart = charsetEnd + 3;
    std::size_t textEnd = raw.find("?=", textStart);
    if (textEnd == std::string_view::npos) return std::nullopt;
    std::string_view charset = raw.substr(start + 2, charsetEnd - start - 2);
    if (charset.find_first_of(" \t\r\n") != std::string_view::npos) return std::nullopt;
    std::string_view text = raw.substr(textStart, textEnd - textStart);
    EncodedWord word;
    word.charset = std::string(charset);
    word.end = textEnd + 2;
    if (encoding == 'B') {
        auto decoded = decodeBase64(text, Base64Reading::Strict);
        if (!decoded) return std::nullopt;
        word.bytes = std::move(*decoded);
    } else if (encoding == 'Q') {
        word.bytes = decodeQuotedPrintable(text, QuotedPrintableUse::EncodedWord);
    } else {
        return std::nullopt;
    }
    return word;
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

} // namespace

bool isValidUTF8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t consumed;
        std::size_t length = wellFormedLength(bytes.substr(i), consumed);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string sanitizeUTF8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t consumed;
        std::size_t length = wellFormedLength(bytes.substr(i), consumed);
        if (length == 0) {
            out.append(kReplacement);
            i += consumed;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string convertToUTF8(std::string_view bytes, std::string_view charset) {
    std::string label = trimmedLabel(charset);
    if (label == "utf-8" || label == "utf8") return sanitizeUTF8(bytes);
    // No label, or plain ASCII: text that is valid UTF-8 was almost surely
    // meant as UTF-8 (ASCII is), anything else as Windows-1252.
    if (label.empty() || label == "us-ascii" || label == "ascii") {
        if (isValidUTF8(bytes)) return std::string(bytes);
        return convertNamed(bytes, "WINDOWS-1252");
    }
    if (auto alias = iconvName(label)) return convertNamed(bytes, std::string(*alias).c_str());
    // A charset iconv does not know is read as UTF-8: at worst some letters
    // become replacement characters.
    return convertNamed(bytes, label.c_str());
}

std::string decodeHeaderText(std::string_view raw) {
    std::string out;
    // Adjacent encoded words in one charset are joined before converting: a
    // character's bytes may be split between them.
    std::string pendingCharset;
    std::string pendingBytes;
    auto flush = [&] {
        if (!pendingBytes.empty()) out += convertToUTF8(pendingBytes, pendingCharset);
        pendingBytes.clear();
        pendingCharset.clear();
    };
    bool lastWasWord = false;
    std::size_t i = 0;
    while (i < raw.size()) {
        std::size_t start = raw.find("=?", i);
        std::optional<EncodedWord> word;
        while (start != std::string_view::npos && !(word = readEncodedWord(raw, start)))
            start = raw.find("=?", start + 2);
        std::string_view text = raw.substr(i, start == std::string_view::npos ? std::string_view::npos : start - i);
        // White space between two encoded words is not part of the text.
        if (!(lastWasWord && word && isBlank(text)) && !text.empty()) {
            flush();
            out += convertToUTF8(text, "");
            lastWasWord = false;
        }
        if (!word) break;
        if (!pendingBytes.empty() && lowercase(word->charset) != lowercase(pendingCharset)) flush();
        pendingCharset = word->charset;
        pendingBytes += word->bytes;
        lastWasWord = true;
        i = word->end;
    }
    flush();
    return out;
}

} // namespace vantle
