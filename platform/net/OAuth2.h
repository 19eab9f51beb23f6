#pragma once
// OAuth 2 sign-in in the system browser: the authorization code flow with
// PKCE (S256) and a loopback redirect on 127.0.0.1, the `state` checked on
// the way back, one answer accepted, within a time limit. The code is
// exchanged for tokens, and the user's id and e-mail are read from the
// service's userinfo endpoint; a sign-in that yields no token, no id or no
// e-mail fails. Refreshing keeps the user and writes the new tokens back to
// where they are kept; revoking tells the service to forget the grant.
//
// Tokens and codes are never logged, and errors never carry them.

#include "HttpClient.h"
#include "Keychain.h"
#include "LoopbackRedirect.h"
#include "NetResult.h"

#include <RunLoop.h>
#include <Value.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantle::net {

struct OAuth2Configuration {
    std::string authorizationURL;
    std::string tokenURL;
    std::string userInfoURL;
    std::string revocationURL;
    std::string clientID;
    std::string clientSecret; // a setting; never logged
    std::string scope;
    // Where the userinfo answer names the user.
    std::string userIDField = "sub";
    std::string userEmailField = "email";
    // The program and its first arguments; the URL is added as the last one.
    std::vector<std::string> browserCommand{"xdg-open"};
    std::chrono::seconds signInTimeLimit{300};
    std::chrono::milliseconds requestTimeout = kRequestTimeout;
    std::filesystem::path caFile;
};

struct OAuth2Authorization {
    std::string accessToken;
    std::string refreshToken; // empty when the service gave none
    std::string tokenType;
    std::string scope;
    std::optional<Date> expirationDate;
    std::string userID;
    std::string userEmail;

    bool canAuthorize() const { return !accessToken.empty(); }

    // The stored form (JSON) and back; none for text that is not one.
    std::string serialized() const;
    static std::optional<OAuth2Authorization> parse(std::string_view text);
};

// A sign-in kept in a keychain item.
class OAuth2TokenStore {
public:
    OAuth2TokenStore(Keychain& keychain, std::string itemName)
        : keychain_(&keychain), itemName_(std::move(itemName)) {}

    const std::string& itemName() const { return itemName_; }
    // None without an error when nothing is stored.
    std::optional<OAuth2Authorization> load(Error* error = nullptr) const;
    MaybeError save(const OAuth2Authorization& authorization) const;
    MaybeError remove() const;

private:
    Keychain* keychain_;
    std::string itemName_;
};

class OAuth2Client {
public:
    explicit OAuth2Client(OAuth2Configuration configuration,
                          std::shared_ptr<HttpClient> http = HttpClient::shared());

    const OAuth2Configuration& configuration() const { return configuration_; }

    // The whole sign-in, blocking the calling thread (never the main one)
    // until it ends; a redirect listener given from outside lets another
    // thread cancel it.
    NetResult<OAuth2Authorization>
    signIn(const std::shared_ptr<LoopbackRedirect>& redirect = nullptr) const;

    // A new access token (and refresh token, when the service sends one)
    // for the same user.
    NetResult<OAuth2Authorization> refresh(const OAuth2Authorization& authorization) const;
    // Loads the stored sign-in, refreshes it and stores the result.
    NetResult<OAuth2Authorization> refresh(const OAuth2TokenStore& store) const;

    // Revokes the refresh token (the access token when there is none).
    MaybeError revoke(const OAuth2Authorization& authorization) const;

    // The user's id and e-mail for an access token.
    MaybeError readUser(OAuth2Authorization& authorization) const;

    // Pieces of the flow, for its tests.
    struct Pkce {
        std::string verifier;
        std::string challenge;
    };
    static Pkce makePkce();
    static std::string makeState();
    std::string authorizationRequestURL(const std::string& redirectURI, const std::string& state,
                                        const std::string& challenge) const;

private:
    NetResult<OAuth2Authorization> tokenRequest(const FormFields& fields,
                                                const OAuth2Authorization* previous) const;
    HttpRequest formPost(const std::string& url, const FormFields& fields) const;

    OAuth2Configuration configuration_;
    std::shared_ptr<HttpClient> http_;
};

// A sign-in running on a thread of its own, its end posted to a run loop
// (which must outlive it) once: the authorization (stored in the token
// store) or an error. The base of the app's sign-in screen.
class OAuth2SignIn : public std::enable_shared_from_this<OAuth2SignIn> {
public:
    using Completion = std::function<void(const std::optional<OAuth2Authorization>& authorization,
                                          const MaybeError& error)>;

    OAuth2SignIn(OAuth2Configuration configuration, OAuth2TokenStore store);

    // Once; a second start does nothing.
    void start(Completion completion, RunLoop& loop = RunLoop::main());
    // Ends a running sign-in with a Cancelled error.
    void cancel();

private:
    OAuth2Client client_;
    OAuth2TokenStore store_;
    std::mutex mutex_;
    std::shared_ptr<LoopbackRedirect> redirect_;
    bool started_ = false;
    bool cancelled_ = false;
};

} // namespace vantle::net
