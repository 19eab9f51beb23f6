/*
 * Turns name-value pairs into query or form text and back, and splits URLs into normalised parts.
 * Escaping is left to percentEncode and URL parsing to libcurl, whose allocated strings are copied
 * and freed here. Encoding writes a space as %20, while parseForm also accepts '+', so both
 * spellings decode alike.
 */
#include "FormEncoding.h"

#include "HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace vantle::net {

namespace {

std::string lower(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Lets every early return in parseUrl release the handle.
struct CurlUrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> part(CURLU* url, CURLUPart which) {
    char* raw = nullptr;
    if (curl_url_get(url, which, &raw, 0) != CURLUE_OK || !raw) return std::nullopt;
    std::string value(raw);
    curl_free(raw);
    return value;
}

} // namespace

std::string formEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

// With plusIsSpace, "a%2Bb+c" becomes "a+b c".
std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string spaced(text);
    // Before the escapes are read, so that an escaped plus stays a plus.
    if (plusIsSpace) std::replace(spaced.begin(), spaced.end(), '+', ' ');
    int length = 0;
    char* decoded =
        curl_easy_unescape(nullptr, spaced.data(), static_cast<int>(spaced.size()), &length);
    if (!decoded) return spaced;
    // The length comes from curl, not from a terminator, because "%00" decodes to a NUL inside the
    // text.
    std::string out(decoded, static_cast<std::size_t>(length));
    curl_free(decoded);
    return out;
}

// Empty pairs are skipped and a name without '=' gets an empty value: "a=1&&b" gives (a, 1) and
// (b, ""). Only the first '=' separates, so "a=b=c" gives the value "b=c". Order and duplicates
// are kept.
FormFields parseForm(std::string_view text) {
    FormFields fields;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        fields.emplace_back(percentDecode(pair.substr(0, eq), true),
                            eq == std::string_view::npos
                                ? std::string()
                                : percentDecode(pair.substr(eq + 1), true));
    }
    return fields;
}

std::optional<std::string> fieldValue(const FormFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return std::nullopt;
}

std::string appendQuery(std::string_view url, const FormFields& fields) {
    std::string out(url);
    if (fields.empty()) return out;
    out += out.find('?') == std::string::npos ? '?' : '&';
    out += formEncode(fields);
    return out;
}

// The URL must carry its scheme, since curl is not told to assume one: "example.com/x" gives none.
std::optional<UrlParts> parseUrl(std::string_view url) {
    std::unique_ptr<CURLU, CurlUrlFree> parsed(curl_url());
    if (!parsed) return std::nullopt;
    const std::string text(url);
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    UrlParts parts;
    std::optional<std::string> scheme = part(parsed.get(), CURLUPART_SCHEME);
    std::optional<std::string> host = part(parsed.get(), CURLUPART_HOST);
    if (!scheme || !host) return std::nullopt;
    parts.scheme = lower(*scheme);
    parts.host = lower(*host);
    if (std::optional<std::string> port = part(parsed.get(), CURLUPART_PORT)) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port->data(), port->data() + port->size(), value);
        if (ec != std::errc() || end != port->data() + port->size() || value > 65535)
            return std::nullopt;
        parts.port = static_cast<std::uint16_t>(value);
    }
    std::string path = part(parsed.get(), CURLUPART_PATH).value_or(std::string());
    parts.path = path.empty() ? std::string(1, '/') : std::move(path);
    parts.query = part(parsed.get(), CURLUPART_QUERY).value_or("");
    return parts;
}

} // namespace vantle::net
