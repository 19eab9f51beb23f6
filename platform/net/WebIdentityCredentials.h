#pragma once
// Temporary object-storage credentials bought with a sign-in token: the
// security token service's AssumeRoleWithWebIdentity, asked as a form POST
// (no signature: the token is the proof). The answer's key id, secret and
// session token sign later requests; the session token travels with each
// of them as x-amz-security-token.

#include "HttpClient.h"
#include "NetResult.h"

#include <Value.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantle::net {

inline constexpr const char* kWebIdentityErrorDomain = "vantle.webidentity";
// Errors of that domain carry the HTTP status as their code, or this one
// for an answer that could not be read.
inline constexpr std::int64_t kWebIdentityMalformedAnswer = -1;

struct WebIdentityRequest {
    std::string endpoint; // the token service, "https://host[/]"
    std::string roleArn;
    std::string roleSessionName;
    std::string webIdentityToken; // never logged
    std::string providerId;       // empty for an OpenID Connect provider
    std::chrono::milliseconds timeout = kRequestTimeout;
    std::filesystem::path caFile;
};

struct TemporaryCredentials {
    std::string accessKeyId;
    std::string secretAccessKey;
    std::string sessionToken;
    std::optional<Date> expiration;
};

NetResult<TemporaryCredentials> assumeRoleWithWebIdentity(HttpClient& http,
                                                          const WebIdentityRequest& request);

// The credentials in a service answer; none for anything else. A
// document with a DTD is refused, nothing is fetched.
std::optional<TemporaryCredentials> parseWebIdentityAnswer(std::string_view xml);

} // namespace vantle::net
