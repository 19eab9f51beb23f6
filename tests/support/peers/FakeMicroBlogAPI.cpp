/*
 * Plays a micro-blog server whose signed routes share verify, which rebuilds the OAuth signature
 * and names the first mismatch. A sign-in passes through three handlers: requestToken stores a
 * token with its secret and callback, authorize replaces the stored callback with a verifier and
 * redirects, and accessToken trades token and verifier for an account. The timeline handler then
 * accepts that account's token just as it does one from addAccount. Handlers and accessors share
 * one mutex, because requests arrive on the server's threads. Signed requests are recorded whether
 * accepted or refused; authorize records nothing.
 */
#include "FakeMicroBlogAPI.h"

#include "LogCapture.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace vantle::test {

namespace {

std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// oauth_… parameters of an "OAuth k="v", …" header, decoded.
std::map<std::string, std::string> protocolParameters(const std::string& header) {
    std::map<std::string, std::string> out;
    // A missing header arrives as an empty string and also ends here, with an empty map.
    if (header.rfind("OAuth ", 0) != 0) return out;
    std::size_t at = 6;
    // Each round reads one k="v" pair. For OAuth a="1", b="2" the first round has at 6, eq 7 and
    // close 10, stores "1" under a and goes on from 11, where the comma and space are skipped. A
    // pair without its quotes ends the parse and keeps what was read before it.
    while (at < header.size()) {
        while (at < header.size() && (header[at] == ' ' || header[at] == ','))
            ++at;
        const std::size_t eq = header.find('=', at);
        if (eq == std::string::npos || eq + 1 >= header.size() || header[eq + 1] != '"') break;
        const std::size_t close = header.find('"', eq + 2);
        if (close == std::string::npos) break;
        // The false keeps a plus sign as it is instead of making it a space; a base64 signature
        // can contain one. A repeated name keeps its last value.
        out[httplib::detail::decode_url(header.substr(at, eq - at), false)] =
            httplib::detail::decode_url(header.substr(eq + 2, close - eq - 2), false);
        at = close + 1;
    }
    return out;
}

std::string hmacSha1Base64(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    // A SHA-1 digest has 20 bytes, which encode to 28 characters plus the null that
    // EVP_EncodeBlock appends; n does not count that null.
    unsigned char encoded[64] = {0};
    const int n = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
    return std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(n));
}

void answerForm(httplib::Response& response, const std::string& body) {
    response.set_content(body, "application/x-www-form-urlencoded");
}

} // namespace

// The result of verify: ok, or the first reason for refusing. oauth holds the header's parameters
// in both cases, so the handlers can read the callback, token or verifier from it.
struct FakeMicroBlogAPI::Check {
    bool ok = false;
    std::string refusal;
    std::map<std::string, std::string> oauth;
};

FakeMicroBlogAPI::FakeMicroBlogAPI(std::string consumerKey, std::string consumerSecret)
    : consumerKey_(std::move(consumerKey)), consumerSecret_(std::move(consumerSecret)) {
    // Reads the member, because the parameter has already been moved from.
    LogCapture::forbid(consumerSecret_);
    server().Get("/1.1/statuses/user_timeline.json",
                 [this](const httplib::Request& q, httplib::Response& r) { timeline(q, r); });
    server().Post("/oauth/request_token",
                  [this](const httplib::Request& q, httplib::Response& r) { requestToken(q, r); });
    server().Get("/oauth/authorize",
                 [this](const httplib::Request& q, httplib::Response& r) { authorize(q, r); });
    server().Post("/oauth/access_token",
                  [this](const httplib::Request& q, httplib::Response& r) { accessToken(q, r); });
    // Comes after the routes, so no request can arrive while they are still being added.
    start();
}

FakeMicroBlogAPI::~FakeMicroBlogAPI() {
    // Called in the destructor body, while the mutex and maps that the handlers reach through this
    // still exist.
    stop();
}

FakeMicroBlogAPI::Account FakeMicroBlogAPI::addAccount(const std::string& screenName,
                                                       const std::string& userID) {
    std::lock_guard lock(mutex_);
    Account account{screenName, userID, issueSecret(userID + "-"), issueSecret("ts-")};
    // Keyed by token, not by user, because a signed request names only its token.
    accounts_[account.token] = account;
    return account;
}

void FakeMicroBlogAPI::setConsentingUser(const std::string& screenName, const std::string& userID) {
    std::lock_guard lock(mutex_);
    consentingName_ = screenName;
    consentingID_ = userID;
}

void FakeMicroBlogAPI::setTimeline(const std::string& screenName, int status, std::string body) {
    std::lock_guard lock(mutex_);
    timelines_[screenName] = {status, std::move(body)};
}

std::vector<FakeMicroBlogAPI::Seen> FakeMicroBlogAPI::requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

// Called with the lock held. `secrets` maps the tokens this step accepts to
// their secrets.
FakeMicroBlogAPI::Check
FakeMicroBlogAPI::verify(const httplib::Request& request, bool needsToken,
                         const std::map<std::string, std::string>& secrets) {
    Check check;
    check.oauth = protocolParameters(request.get_header_value("Authorization"));
    const auto& oauth = check.oauth;
    auto get = [&](const char* name) {
        auto it = oauth.find(name);
        return it == oauth.end() ? std::string() : it->second;
    };
    // The comma expression sets the refusal and then returns check, in one statement.
    if (get("oauth_consumer_key") != consumerKey_) return check.refusal = "consumer key", check;
    if (get("oauth_signature_method") != "HMAC-SHA1")
        return check.refusal = "signature method", check;
    // The timestamp only has to be present; its value counts through the signature alone.
    if (get("oauth_nonce").empty() || get("oauth_timestamp").empty())
        return check.refusal = "nonce", check;
    // Stays empty for the step that has no token yet, so the signing key then ends with the "&".
    std::string tokenSecret;
    if (needsToken) {
        auto it = secrets.find(get("oauth_token"));
        if (it == secrets.end()) return check.refusal = "token", check;
        tokenSecret = it->second;
    }

    // Names and values are encoded before sorting, because the order of the encoded text goes into
    // the signature. Pairs compare by name first and value second, so b=1, a=2 and a=1 become
    // a=1&a=2&b=1. The signature itself is left out, since it cannot cover itself.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, value] : oauth)
        if (name != "oauth_signature")
            pairs.emplace_back(rfc3986Encode(name), rfc3986Encode(value));
    // httplib puts the parameters of the query and of a form body into params, so both are
    // covered.
    for (const auto& [name, value] : request.params)
        pairs.emplace_back(rfc3986Encode(name), rfc3986Encode(value));
    std::sort(pairs.begin(), pairs.end());
    std::string normalized;
    for (const auto& [name, value] : pairs)
        normalized += (normalized.empty() ? "" : "&") + name + "=" + value;
    // The normalized string is encoded once more as a whole: its "&" and "=" become %26 and %3D,
    // and only the two "&" that join method, URL and parameters stay plain.
    const std::string base =
        request.method + "&" + rfc3986Encode(url(request.path)) + "&" + rfc3986Encode(normalized);
    const std::string expected =
        hmacSha1Base64(rfc3986Encode(consumerSecret_) + "&" + rfc3986Encode(tokenSecret), base);
    if (expected != get("oauth_signature")) return check.refusal = "signature", check;
    // insert reports false for a nonce already in the set. This comes after the signature check,
    // so a request refused for its signature does not use up its nonce.
    if (!nonces_.insert(get("oauth_nonce")).second) return check.refusal = "nonce reused", check;
    check.ok = true;
    return check;
}

void FakeMicroBlogAPI::timeline(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> secrets;
    for (const auto& [token, account] : accounts_)
        secrets[token] = account.tokenSecret;
    const Check check = verify(request, true, secrets);
    Seen seen{request.path,
              check.ok,
              check.refusal,
              param(request, "screen_name"),
              param(request, "count"),
              param(request, "trim_user"),
              param(request, "exclude_replies")};
    // Recorded before the refusal is answered, so tests also see refused requests with their
    // reason.
    seen_.push_back(seen);
    if (!check.ok) {
        response.status = 401;
        response.set_content(
            R"({"errors": [{"code": 32, "message": "Could not authenticate you."}]})",
            "application/json");
        return;
    }
    auto it = timelines_.find(seen.screenName);
    // A name without a timeline gets 200 and an empty array. A status the test set, such as 503,
    // is sent only once the signature has passed.
    response.status = it == timelines_.end() ? 200 : it->second.first;
    response.set_content(it == timelines_.end() ? "[]" : it->second.second, "application/json");
}

void FakeMicroBlogAPI::requestToken(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const Check check = verify(request, false, {});
    // accepted shows the outcome of verify alone; the callback test below does not alter it.
    seen_.push_back(Seen{request.path, check.ok, check.refusal, {}, {}, {}, {}});
    const auto callback = check.oauth.find("oauth_callback");
    // rfind at position 0 is a prefix test, so the callback must be plain http on the loopback
    // address with a port.
    if (!check.ok || callback == check.oauth.end() ||
        callback->second.rfind("http://127.0.0.1:", 0) != 0) {
        response.status = 401;
        return;
    }
    // Both maps gain the token here and lose it together in accessToken, so a token that verify
    // accepts there also has an entry in verifiers_.
    const std::string token = issueSecret("rq-");
    requestTokens_[token] = issueSecret("rqs-");
    verifiers_[token] = callback->second; // the callback until authorize swaps in a verifier
    answerForm(response, "oauth_token=" + token + "&oauth_token_secret=" + requestTokens_[token] +
                             "&oauth_callback_confirmed=true");
}

void FakeMicroBlogAPI::authorize(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const std::string token = param(request, "oauth_token");
    auto it = verifiers_.find(token);
    if (it == verifiers_.end()) {
        response.status = 400;
        return;
    }
    // A copy, because the next line overwrites the stored callback.
    const std::string callback = it->second;
    it->second = issueSecret("vf-");
    response.status = 302;
    // A callback ending in /cb continues with "?oauth_token=", one ending in /cb?x=1 with
    // "&oauth_token=".
    response.set_header("Location", callback +
                                        (callback.find('?') == std::string::npos ? "?" : "&") +
                                        "oauth_token=" + rfc3986Encode(token) +
                                        "&oauth_verifier=" + rfc3986Encode(it->second));
}

void FakeMicroBlogAPI::accessToken(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const Check check = verify(request, true, requestTokens_);
    seen_.push_back(Seen{request.path, check.ok, check.refusal, {}, {}, {}, {}});
    // Empty after a refusal; the condition below stops at check.ok before using it as a key.
    const std::string token = check.ok ? check.oauth.at("oauth_token") : std::string();
    const auto verifier = check.oauth.find("oauth_verifier");
    if (!check.ok || verifier == check.oauth.end() || verifiers_[token] != verifier->second) {
        response.status = 401;
        return;
    }
    // The request token is spent: a second exchange is refused in verify with "token".
    requestTokens_.erase(token);
    verifiers_.erase(token);
    // Takes the consenting user as set at this moment, not as it was during authorize.
    Account account{consentingName_, consentingID_, issueSecret(consentingID_ + "-"),
                    issueSecret("ts-")};
    accounts_[account.token] = account;
    answerForm(response, "oauth_token=" + account.token +
                             "&oauth_token_secret=" + account.tokenSecret +
                             "&user_id=" + account.userID + "&screen_name=" + account.screenName);
}

} // namespace vantle::test
