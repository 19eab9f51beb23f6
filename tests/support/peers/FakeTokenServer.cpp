/*
 * Runs an OAuth server in memory: authorize stores a code with its redirect URI and challenge,
 * token trades the code for a grant, and the other routes use, test or end the tokens.
 * accessToRefresh_ ties these together: an access token is live while it has an entry there, and
 * the entry names the refresh token behind it. Handlers and accessors lock mutex_, while refuse
 * and issueGrantLocked rely on the caller's lock. Each refusal leaves a short reason for the test
 * to read.
 */
#include "FakeTokenServer.h"

#include "LogCapture.h"

#include <Json.h>

#include <httplib.h>

namespace vantle::test {

namespace {

std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

void answerJson(httplib::Response& response, int status, const Value& body) {
    response.status = status;
    response.set_content(json::serialize(body), "application/json");
}

} // namespace

FakeTokenServer::FakeTokenServer() : FakeTokenServer(Options{}) {}

FakeTokenServer::FakeTokenServer(Options options) : options_(std::move(options)) {
    // options was moved from above, so the secret is read from the member.
    LogCapture::forbid(options_.clientSecret);
    server().Get("/authorize",
                 [this](const httplib::Request& q, httplib::Response& r) { authorize(q, r); });
    server().Post("/token",
                  [this](const httplib::Request& q, httplib::Response& r) { token(q, r); });
    server().Get("/userinfo",
                 [this](const httplib::Request& q, httplib::Response& r) { userInfo(q, r); });
    server().Post("/revoke",
                  [this](const httplib::Request& q, httplib::Response& r) { revoke(q, r); });
    server().Post("/introspect",
                  [this](const httplib::Request& q, httplib::Response& r) { introspect(q, r); });
    // The routes must be in place before requests can arrive, so this comes last.
    start();
}

FakeTokenServer::~FakeTokenServer() {
    // Called before the members are destroyed, because the handlers use them through this.
    stop();
}

// Without a value, authorize echoes the state the client sent; with one, it sends this value
// instead, so a client can be handed a state it never issued.
void FakeTokenServer::setReturnedState(std::optional<std::string> state) {
    std::lock_guard lock(mutex_);
    returnedState_ = std::move(state);
}

void FakeTokenServer::setOmitEmail(bool omit) {
    std::lock_guard lock(mutex_);
    omitEmail_ = omit;
}

void FakeTokenServer::setDenyConsent(bool deny) {
    std::lock_guard lock(mutex_);
    denyConsent_ = deny;
}

std::vector<std::string> FakeTokenServer::refusals() const {
    std::lock_guard lock(mutex_);
    return refusals_;
}

std::vector<std::string> FakeTokenServer::grantTypesServed() const {
    std::lock_guard lock(mutex_);
    return grantTypes_;
}

// Liveness ends only through revoke. No clock is involved, whatever expires_in told the client.
bool FakeTokenServer::isActive(const std::string& accessToken) const {
    std::lock_guard lock(mutex_);
    return accessToRefresh_.count(accessToken) > 0;
}

// True for any string that revoke has processed, even one that was never issued here.
bool FakeTokenServer::isRevoked(const std::string& token) const {
    std::lock_guard lock(mutex_);
    return revoked_.count(token) > 0;
}

FakeTokenServer::Grant FakeTokenServer::issueGrant() {
    std::lock_guard lock(mutex_);
    return issueGrantLocked();
}

// Needs mutex_ held by the caller: issueGrant takes it and token already has it. A std::mutex must
// not be locked twice by one thread.
FakeTokenServer::Grant FakeTokenServer::issueGrantLocked() {
    Grant grant{issueSecret("at-"), issueSecret("rt-")};
    refreshTokens_.insert(grant.refreshToken);
    accessToRefresh_[grant.accessToken] = grant.refreshToken;
    return grant;
}

void FakeTokenServer::refuse(httplib::Response& response, int status, const std::string& error,
                             const std::string& why) {
    // The reason stays on the test's side. The client sees only the error, so "unknown code",
    // "code used" and "verifier" all reach it as invalid_grant.
    refusals_.push_back(why);
    answerJson(response, status, Value(Dictionary{{"error", Value(error)}}));
}

std::string FakeTokenServer::bearerOf(const httplib::Request& request) const {
    const std::string header = request.get_header_value("Authorization");
    // 7 is the length of "Bearer ". Another scheme or a missing header gives an empty string.
    return header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
}

void FakeTokenServer::authorize(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const std::string redirectURI = param(request, "redirect_uri");
    // Returning the void call writes the answer and ends the handler. These refusals are answered
    // directly, without a redirect to the URI in the request.
    if (param(request, "client_id") != options_.clientID)
        return refuse(response, 400, "invalid_client", "client");
    if (redirectURI.rfind("http://127.0.0.1:", 0) != 0)
        return refuse(response, 400, "invalid_request", "redirect uri");
    if (param(request, "response_type") != "code" ||
        param(request, "code_challenge_method") != "S256" ||
        param(request, "code_challenge").empty() || param(request, "state").empty())
        return refuse(response, 400, "invalid_request", "parameters");
    const std::string state = returnedState_.value_or(param(request, "state"));
    std::string location = redirectURI + "?state=" + rfc3986Encode(state);
    // A denied consent still redirects and carries the state, but no code is created.
    if (denyConsent_) {
        location += "&error=access_denied";
    } else {
        const std::string code = issueSecret("code-");
        // The redirect URI and challenge are kept because token compares both with what the
        // exchange sends.
        codes_[code] = Code{redirectURI, param(request, "code_challenge"), false};
        location += "&code=" + rfc3986Encode(code);
    }
    response.status = 302;
    response.set_header("Location", location);
}

void FakeTokenServer::token(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const std::string grantType = param(request, "grant_type");
    // Recorded before any check, so refused requests and unknown grant types are listed too.
    grantTypes_.push_back(grantType);
    if (param(request, "client_id") != options_.clientID ||
        param(request, "client_secret") != options_.clientSecret)
        return refuse(response, 401, "invalid_client", "client secret");
    if (grantType == "authorization_code") {
        auto it = codes_.find(param(request, "code"));
        if (it == codes_.end()) return refuse(response, 400, "invalid_grant", "unknown code");
        if (it->second.used) return refuse(response, 400, "invalid_grant", "code used");
        // Marked before the checks below, so a failed exchange spends the code as well: after a
        // wrong verifier, a second try with the right one is refused as "code used".
        it->second.used = true;
        if (it->second.redirectURI != param(request, "redirect_uri"))
            return refuse(response, 400, "invalid_grant", "redirect uri");
        // authorize saw only the challenge; the verifier first arrives here and has to produce
        // that same challenge.
        if (pkceChallengeOf(param(request, "code_verifier")) != it->second.challenge)
            return refuse(response, 400, "invalid_grant", "verifier");
        const Grant grant = issueGrantLocked();
        return answerJson(response, 200,
                          Value(Dictionary{{"access_token", Value(grant.accessToken)},
                                           {"refresh_token", Value(grant.refreshToken)},
                                           {"expires_in", Value(3600)},
                                           {"token_type", Value("Bearer")}}));
    }
    if (grantType == "refresh_token") {
        const std::string refresh = param(request, "refresh_token");
        if (!refreshTokens_.count(refresh))
            return refuse(response, 400, "invalid_grant", "refresh token");
        // The refresh token is not replaced: the answer contains none, the old one stays valid,
        // and earlier access tokens stay live beside the new one.
        const std::string access = issueSecret("at-");
        accessToRefresh_[access] = refresh;
        return answerJson(response, 200,
                          Value(Dictionary{{"access_token", Value(access)},
                                           {"expires_in", Value(3600)},
                                           {"token_type", Value("Bearer")}}));
    }
    refuse(response, 400, "unsupported_grant_type", "grant type");
}

void FakeTokenServer::userInfo(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    if (!accessToRefresh_.count(bearerOf(request)))
        return refuse(response, 401, "invalid_token", "userinfo token");
    // Both field names come from the options, so a test can imitate providers that name them
    // differently.
    Dictionary user{{options_.userIDField, Value(options_.userID)}};
    if (!omitEmail_) user.emplace(options_.userEmailField, Value(options_.userEmail));
    answerJson(response, 200, Value(std::move(user)));
}

void FakeTokenServer::revoke(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    if (param(request, "client_id") != options_.clientID ||
        param(request, "client_secret") != options_.clientSecret)
        return refuse(response, 401, "invalid_client", "revoke client");
    const std::string token = param(request, "token");
    // erase returns 1 for a live refresh token: with rt behind at1 and at2, all three end. For an
    // access token it returns 0, the loop is skipped and that token ends alone, leaving its
    // refresh token usable.
    if (refreshTokens_.erase(token)) {
        for (auto it = accessToRefresh_.begin(); it != accessToRefresh_.end();) {
            if (it->second != token) {
                ++it;
                continue;
            }
            revoked_.insert(it->first);
            // erase returns the next entry; the erased iterator itself could no longer be
            // advanced.
            it = accessToRefresh_.erase(it);
        }
    }
    accessToRefresh_.erase(token);
    revoked_.insert(token);
    // Also the answer for an unknown token; only wrong client credentials are refused.
    response.status = 200;
}

void FakeTokenServer::introspect(const httplib::Request& request, httplib::Response& response) {
    // The counter is atomic, so it is raised outside the lock and introspectionCount reads it
    // without one.
    ++introspections_;
    std::lock_guard lock(mutex_);
    // Looks at access tokens alone, so a live refresh token is reported as inactive.
    const bool active = accessToRefresh_.count(param(request, "token")) > 0;
    answerJson(
        response, 200,
        active ? Value(Dictionary{{"active", Value(true)}, {"email", Value(options_.userEmail)}})
               : Value(Dictionary{{"active", Value(false)}}));
}

} // namespace vantle::test
