/*
 * Builds the signed Authorization header in layers: parameters are encoded, sorted and joined into
 * a base string, that string is hashed with a key made from both secrets, and the signature joins
 * the protocol parameters in the header. authorizationHeader drives the other functions and fills
 * in a nonce and a timestamp where none are given. No state is kept between calls. The service
 * repeats the same calculation, so encoding and order have to match to the byte.
 */
#include "OAuth1.h"

#include "HttpClient.h"

#include <Clock.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>

namespace vantle::net::oauth1 {

namespace {

std::string base64(const unsigned char* bytes, unsigned length) {
    // EVP_EncodeBlock also writes a terminating NUL, hence the extra byte. A 20-byte SHA-1 digest
    // needs 4 * (22 / 3) = 28 characters, so 29 are reserved and the resize below drops the NUL.
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes,
                                  static_cast<int>(length));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// scheme://host[:port]/path, the port left out where it is the scheme's own.
std::string baseURL(const UrlParts& url) {
    std::string out = url.scheme + "://" + url.host;
    // The port has to match its own scheme: https with 443 loses it, while http with 443 keeps
    // ":443".
    const bool defaultPort = !url.port || (url.scheme == "http" && *url.port == 80) ||
                             (url.scheme == "https" && *url.port == 443);
    if (!defaultPort) out += ":" + std::to_string(*url.port);
    out += url.path;
    return out;
}

} // namespace

std::string signatureBaseString(std::string_view method, std::string_view url,
                                const FormFields& parameters) {
    std::optional<UrlParts> parts = parseUrl(url);
    if (!parts) return {};
    std::vector<std::pair<std::string, std::string>> encoded;
    auto add = [&](const FormFields& fields) {
        // Names and values are encoded before the sort because the order is defined on the encoded
        // text. Pairs compare by name, then by value, so repeated names are all kept in a fixed
        // order.
        for (const auto& [name, value] : fields)
            encoded.emplace_back(percentEncode(name), percentEncode(value));
    };
    add(parseForm(parts->query));
    add(parameters);
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& [name, value] : encoded) {
        if (!normalized.empty()) normalized += '&';
        normalized += name + "=" + value;
    }
    std::string upperMethod(method);
    std::transform(upperMethod.begin(), upperMethod.end(), upperMethod.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The joined parameters are encoded a second time, so a=1&b=2 ends up as a%3D1%26b%3D2 and the
    // only bare ampersands are the two separators.
    return upperMethod + "&" + percentEncode(baseURL(*parts)) + "&" + percentEncode(normalized);
}

std::string signature(std::string_view baseString, std::string_view consumerSecret,
                      std::string_view tokenSecret) {
    // The ampersand stays even when there is no token secret yet; the key is then the encoded
    // consumer secret followed by "&".
    const std::string key = percentEncode(consumerSecret) + "&" + percentEncode(tokenSecret);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(baseString.data()), baseString.size(), digest,
         &length);
    return base64(digest, length);
}

std::string makeNonce() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High four bits first: the byte 0xA7 becomes "a7".
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string authorizationHeader(std::string_view method, std::string_view url,
                                const FormFields& bodyFields, const Credentials& credentials,
                                const FormFields& extraProtocolFields, std::string nonce,
                                std::int64_t timestamp) {
    if (nonce.empty()) nonce = makeNonce();
    // Zero stands for "not given", so it cannot be used as a real timestamp.
    if (timestamp == 0)
        timestamp = std::chrono::duration_cast<std::chrono::seconds>(
                        Clock::current()->wallNow().time_since_epoch())
                        .count();
    FormFields protocol = {
        {"oauth_consumer_key", credentials.consumerKey},
        {"oauth_nonce", nonce},
        {"oauth_signature_method", "HMAC-SHA1"},
        {"oauth_timestamp", std::to_string(timestamp)},
        {"oauth_version", "1.0"},
    };
    if (!credentials.token.empty()) protocol.emplace_back("oauth_token", credentials.token);
    protocol.insert(protocol.end(), extraProtocolFields.begin(), extraProtocolFields.end());

    // Body fields are signed but stay out of the header, so they go into a copy. Query fields are
    // not added here, since signatureBaseString takes them from the URL itself.
    FormFields signed_ = protocol;
    signed_.insert(signed_.end(), bodyFields.begin(), bodyFields.end());
    const std::string base = signatureBaseString(method, url, signed_);
    // Added only after the base string is made, because the signature cannot cover itself.
    protocol.emplace_back("oauth_signature",
                          signature(base, credentials.consumerSecret, credentials.tokenSecret));
    std::sort(protocol.begin(), protocol.end());

    std::string header = "OAuth ";
    for (std::size_t i = 0; i < protocol.size(); ++i) {
        if (i) header += ", ";
        header +=
            percentEncode(protocol[i].first) + "=\"" + percentEncode(protocol[i].second) + "\"";
    }
    return header;
}

} // namespace vantle::net::oauth1
