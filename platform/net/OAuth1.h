#pragma once
// OAuth 1.0a (RFC 5849) request signing with HMAC-SHA1, as the micro-blog's
// API wants it: the signature covers the method, the URL without its query,
// and every query, form and protocol parameter, sorted and percent-encoded;
// the protocol parameters and the signature travel in the Authorization
// header. Keys and secrets are never logged.

#include "FormEncoding.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantle::net::oauth1 {

struct Credentials {
    std::string consumerKey;
    std::string consumerSecret;
    std::string token; // empty while asking for a request token
    std::string tokenSecret;
};

// METHOD&encoded-base-URL&encoded-parameters; empty for a URL that does not parse.
std::string signatureBaseString(std::string_view method, std::string_view url,
                                const FormFields& parameters);

// base64(HMAC-SHA1(encoded consumer secret & encoded token secret, base string)).
std::string signature(std::string_view baseString, std::string_view consumerSecret,
                      std::string_view tokenSecret);

// 32 random hexadecimal digits.
std::string makeNonce();

// The Authorization header's value for a request whose URL may hold a
// query and whose form body holds bodyFields. Extra protocol parameters
// (oauth_callback, oauth_verifier) are signed and sent along. Nonce and
// timestamp are made here unless given.
std::string authorizationHeader(std::string_view method, std::string_view url,
                                const FormFields& bodyFields, const Credentials& credentials,
                                const FormFields& extraProtocolFields = {}, std::string nonce = {},
                                std::int64_t timestamp = 0);

} // namespace vantle::net::oauth1
