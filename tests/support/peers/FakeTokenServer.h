#pragma once
// An OAuth 2 authorization server on 127.0.0.1 that checks what a real one
// checks. Its authorization endpoint plays the user who consents: it
// redirects at once to the loopback redirect URI with a single-use code
// (and the state it was given). The token endpoint checks the client's id
// and secret, the redirect URI and the PKCE verifier against the code's
// S256 challenge, refuses a code used before, and renews access tokens for
// refresh tokens. Userinfo names the user for a live access token;
// revocation ends a refresh token and its access tokens; introspection
// answers a mail server the way it expects ({"active": …, "email": …},
// always with 200).

#include "HttpPeer.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantle::test {

class FakeTokenServer : public HttpPeer {
public:
    struct Options {
        std::string clientID = "vantle-test.apps.example.test";
        std::string clientSecret = "ts-client-secret-3f9a1c7e"; // 24 characters
        std::string userIDField = "sub";
        std::string userEmailField = "email";
        std::string userID = "110248495921238986420";
        std::string userEmail = "writer@example.test";
    };
    struct Grant {
        std::string accessToken;
        std::string refreshToken;
    };

    FakeTokenServer();
    explicit FakeTokenServer(Options options);
    ~FakeTokenServer() override;

    const Options& options() const { return options_; }
    std::string authorizationURL() const { return url("/authorize"); }
    std::string tokenURL() const { return url("/token"); }
    std::string userInfoURL() const { return url("/userinfo"); }
    std::string revocationURL() const { return url("/revoke"); }
    std::string introspectionURL() const { return url("/introspect"); }

    // Misbehaviour on request.
    void setReturnedState(std::optional<std::string> state);
    void setOmitEmail(bool omit);
    void setDenyConsent(bool deny);

    // A grant as a finished sign-in would have it, without the browser.
    Grant issueGrant();
    bool isActive(const std::string& accessToken) const;
    bool isRevoked(const std::string& token) const;
    int introspectionCount() const { return introspections_.load(); }
    // Why requests were refused, in order ("verifier", "code used", …).
    std::vector<std::string> refusals() const;
    std::vector<std::string> grantTypesServed() const;

private:
    struct Code {
        std::string redirectURI;
        std::string challenge;
        bool used = false;
    };
    void authorize(const httplib::Request& request, httplib::Response& response);
    void token(const httplib::Request& request, httplib::Response& response);
    void userInfo(const httplib::Request& request, httplib::Response& response);
    void revoke(const httplib::Request& request, httplib::Response& response);
    void introspect(const httplib::Request& request, httplib::Response& response);
    void refuse(httplib::Response& response, int status, const std::string& error,
                const std::string& why);
    Grant issueGrantLocked();
    std::string bearerOf(const httplib::Request& request) const;

    Options options_;
    mutable std::mutex mutex_;
    std::map<std::string, Code> codes_;
    std::map<std::string, std::string> accessToRefresh_; // live access tokens
    std::set<std::string> refreshTokens_;                // live refresh tokens
    std::set<std::string> revoked_;
    std::optional<std::string> returnedState_;
    bool omitEmail_ = false;
    bool denyConsent_ = false;
    std::vector<std::string> refusals_;
    std::vector<std::string> grantTypes_;
    std::atomic<int> introspections_{0};
};

} // namespace vantle::test
