/*
 * Runs the OAuth 2 client against a fake token server inside the test, with curl standing in for
 * the browser. A sign-in starts the browser command with the authorization URL; curl follows the
 * redirects back to the client, which checks the answer and exchanges the code for tokens. Other
 * tests refresh and revoke grants the server issues directly, without a browser. Results are
 * checked on both sides: in what the client returns or stores, and in what the server records as
 * served, refused, active or revoked.
 */
#include <OAuth2.h>

#include <FakeTokenServer.h>
#include <HttpPeer.h>
#include <LogCapture.h>
#include <TempDir.h>

#include <gtest/gtest.h>

#include <fstream>

namespace vantle::net {
namespace {

using test::FakeTokenServer;
using test::TempDir;

// A browser that follows every redirect and shows nothing.
const std::vector<std::string> kCurlBrowser = {"curl", "-s", "-L", "-o", "/dev/null"};

// Gives each test its own server, temporary folder and file keychain, so recorded refusals, grants
// and stored items never carry over from one test to the next. The keychain's folder lies inside
// the temporary one, so home has to be declared before keychain: members are built in the order of
// their declaration.
class OAuth2Test : public ::testing::Test {
protected:
    // Builds a new configuration from the server's current addresses and client credentials, so a
    // test can change its copy, as with a wrong secret or another browser command, and leave the
    // next call unaffected.
    OAuth2Configuration configuration() const {
        OAuth2Configuration c;
        c.authorizationURL = server.authorizationURL();
        c.tokenURL = server.tokenURL();
        c.userInfoURL = server.userInfoURL();
        c.revocationURL = server.revocationURL();
        c.clientID = server.options().clientID;
        c.clientSecret = server.options().clientSecret;
        c.scope = "https://mail.example.test/ openid email";
        c.browserCommand = kCurlBrowser;
        c.signInTimeLimit = std::chrono::seconds(60); // a hang guard: curl answers at once
        return c;
    }
    // An empty error passes; whether there must be an error is for the calling test to assert
    // first.
    void expectNoLeak(const MaybeError& error) {
        if (error) {
            EXPECT_TRUE(test::LogCapture::leaksIn(*error).empty()) << error->failureReason;
        }
    }

    FakeTokenServer server;
    TempDir home;
    Keychain keychain{"com.morravine.Vantle", home / "Keychain", Keychain::Backend::File};
};

TEST_F(OAuth2Test, ASignInInTheBrowserYieldsTokensAndTheUser) {
    NetResult<OAuth2Authorization> result = OAuth2Client(configuration()).signIn();
    ASSERT_TRUE(result) << result.error->description << ": " << result.error->failureReason;
    EXPECT_TRUE(server.isActive(result.value->accessToken));
    EXPECT_FALSE(result.value->refreshToken.empty());
    EXPECT_EQ(result.value->userID, server.options().userID);
    EXPECT_EQ(result.value->userEmail, server.options().userEmail);
    EXPECT_TRUE(result.value->expirationDate.has_value());
    // The server checked client, secret, redirect URI and the PKCE verifier.
    EXPECT_TRUE(server.refusals().empty());
}

TEST_F(OAuth2Test, AnAnswerThatDoesNotBelongToThisSignInIsRefused) {
    struct Case {
        const char* name;
        std::function<void(FakeTokenServer&)> misbehave;
        const char* reason;
    };
    const Case cases[] = {
        {"another sign-in's state", [](FakeTokenServer& s) { s.setReturnedState("forged-state"); },
         "the state does not match"},
        {"the user said no", [](FakeTokenServer& s) { s.setDenyConsent(true); },
         "the service said access_denied"},
    };
    // Each case gets a server of its own, so one case's misbehaviour cannot reach the next. Only
    // the authorization and token addresses move to it; the client ID and secret still come from
    // the fixture's server, and the sign-in ends before they are used in an exchange.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTokenServer fresh;
        c.misbehave(fresh);
        OAuth2Configuration configuration = this->configuration();
        configuration.authorizationURL = fresh.authorizationURL();
        configuration.tokenURL = fresh.tokenURL();
        NetResult<OAuth2Authorization> result = OAuth2Client(configuration).signIn();
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error->code, static_cast<std::int64_t>(SignInErrorCode::Refused));
        EXPECT_EQ(result.error->failureReason, c.reason);
        // The refusal has to come before the token request: a client that exchanged the code first
        // and checked the state afterwards would leave a grant type here.
        EXPECT_TRUE(fresh.grantTypesServed().empty()) << "no code was exchanged";
    }
}

TEST_F(OAuth2Test, TheServerChecksTheVerifierAndUsesACodeOnce) {
    // The first leg by hand, to hold the code the browser would carry.
    HttpClient http;
    // The challenge goes into the authorization request and the verifier is held back for the
    // exchange, where the server compares the two.
    const OAuth2Client::Pkce pkce = OAuth2Client::makePkce();
    const std::string redirect = "http://127.0.0.1:9/callback";
    HttpRequest authorize;
    authorize.url =
        OAuth2Client(configuration()).authorizationRequestURL(redirect, "s", pkce.challenge);
    HttpResult consent = http.perform(authorize);
    // The redirect itself is the wanted answer. Following it would lead to port 9, where the test
    // has no listener, and the code would be lost.
    ASSERT_EQ(consent.response.status, 302);
    const std::string location = consent.response.header("Location").value_or("");
    const std::string code =
        fieldValue(parseForm(location.substr(location.find('?') + 1)), "code").value_or("");
    ASSERT_FALSE(code.empty());

    // Everything but the verifier is the same on each call, so a different outcome can only come
    // from the verifier or from what the server remembers about the code.
    auto exchange = [&](const std::string& verifier) {
        HttpRequest post;
        post.method = "POST";
        post.url = server.tokenURL();
        post.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        post.body = formEncode({{"grant_type", "authorization_code"},
                                {"code", code},
                                {"redirect_uri", redirect},
                                {"client_id", server.options().clientID},
                                {"client_secret", server.options().clientSecret},
                                {"code_verifier", verifier}});
        return http.perform(post).response.status;
    };
    // A new pair's verifier does not belong to the challenge sent above. The order matters: this
    // failure uses up the code, so the right verifier is then refused too, for "code used" and not
    // for "verifier".
    EXPECT_EQ(exchange(OAuth2Client::makePkce().verifier), 400);
    EXPECT_EQ(server.refusals(), std::vector<std::string>{"verifier"});
    EXPECT_EQ(exchange(pkce.verifier), 400) << "the code died with the failed attempt";
    EXPECT_EQ(server.refusals().back(), "code used");
}

TEST_F(OAuth2Test, ASignInWithoutAnEmailFails) {
    server.setOmitEmail(true);
    NetResult<OAuth2Authorization> result = OAuth2Client(configuration()).signIn();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error->code, static_cast<std::int64_t>(SignInErrorCode::NoUser));
    expectNoLeak(result.error);
}

TEST_F(OAuth2Test, RefreshingWritesTheNewTokenBackAndKeepsTheUser) {
    // The grant comes straight from the server, which is why the list of served grant types at the
    // end holds the refresh alone.
    const FakeTokenServer::Grant grant = server.issueGrant();
    OAuth2TokenStore store(keychain, "com.morravine.Vantle.Google.Oauth2-new");
    OAuth2Authorization stored;
    stored.accessToken = grant.accessToken;
    stored.refreshToken = grant.refreshToken;
    stored.userID = "42";
    stored.userEmail = "writer@example.test";
    ASSERT_FALSE(store.save(stored));

    NetResult<OAuth2Authorization> refreshed = OAuth2Client(configuration()).refresh(store);
    ASSERT_TRUE(refreshed) << refreshed.error->description;
    EXPECT_NE(refreshed.value->accessToken, grant.accessToken);
    EXPECT_TRUE(server.isActive(refreshed.value->accessToken));
    std::optional<OAuth2Authorization> reread = store.load();
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->accessToken, refreshed.value->accessToken);
    // The user and the refresh token must survive the write. A refresh that saved only the new
    // access token would lose the means for the next refresh.
    EXPECT_EQ(reread->refreshToken, grant.refreshToken);
    EXPECT_EQ(reread->userID, "42");
    EXPECT_EQ(reread->userEmail, "writer@example.test");
    EXPECT_EQ(server.grantTypesServed(), std::vector<std::string>{"refresh_token"});

    // Nothing stored: an error, not a sign-in.
    OAuth2TokenStore empty(keychain, "nothing-here");
    EXPECT_EQ(OAuth2Client(configuration()).refresh(empty).error->code,
              static_cast<std::int64_t>(SignInErrorCode::NotSignedIn));
}

TEST_F(OAuth2Test, RevokingEndsTheRefreshTokenAndItsAccessTokens) {
    const FakeTokenServer::Grant grant = server.issueGrant();
    OAuth2Authorization authorization;
    authorization.accessToken = grant.accessToken;
    authorization.refreshToken = grant.refreshToken;
    ASSERT_FALSE(OAuth2Client(configuration()).revoke(authorization));
    EXPECT_TRUE(server.isRevoked(grant.refreshToken));
    EXPECT_FALSE(server.isActive(grant.accessToken));

    OAuth2Configuration wrongSecret = configuration();
    wrongSecret.clientSecret = "not-the-secret";
    // The tokens are already revoked here, yet the answer is about the client: its secret is
    // checked before the token matters.
    MaybeError refused = OAuth2Client(wrongSecret).revoke(authorization);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->failureReason, "HTTP 401 invalid_client");
}

TEST_F(OAuth2Test, TheBrowserGetsTheWholeURLAsOneArgument) {
    const std::filesystem::path record = home / "browser-arguments";
    OAuth2Configuration configuration = this->configuration();
    // Records its arguments, then behaves as the curl browser.
    configuration.browserCommand = {"/bin/sh", "-c",
                                    "printf '%s\\n' \"$@\" > '" + record.string() +
                                        "'; exec curl -s -L -o /dev/null \"$1\"",
                                    "browser"};
    // sh takes "browser" as $0, so "$@" holds just what the client appended. printf writes one
    // line per argument; a URL split at a space or an ampersand would give more than one line, or
    // a shortened first one.
    ASSERT_TRUE(OAuth2Client(configuration).signIn());
    // The record is complete by now: the shell writes it before it starts curl, and the sign-in
    // cannot succeed until curl has called back.
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(lines[0].rfind(server.authorizationURL() + "?response_type=code&client_id=", 0), 0u);
    EXPECT_NE(lines[0].find("&code_challenge_method=S256"), std::string::npos);
    // The scope's spaces must arrive as %20, and its colon and slashes as %3A and %2F.
    EXPECT_NE(lines[0].find("&scope=https%3A%2F%2Fmail.example.test%2F%20openid%20email"),
              std::string::npos);
}

TEST_F(OAuth2Test, ASignInEndsAtItsTimeLimitOrWhenCancelled) {
    OAuth2Configuration configuration = this->configuration();
    // The command exits at once without opening the URL, so no answer can arrive and only the
    // limit or a cancel ends the sign-in.
    configuration.browserCommand = {"true"}; // a browser nobody uses
    configuration.signInTimeLimit = std::chrono::seconds(0);
    NetResult<OAuth2Authorization> late = OAuth2Client(configuration).signIn();
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error->code, static_cast<std::int64_t>(SignInErrorCode::TimedOut));

    configuration.signInTimeLimit = std::chrono::seconds(60);
    RunLoop loop;
    auto signIn = std::make_shared<OAuth2SignIn>(configuration, OAuth2TokenStore(keychain, "item"));
    int calls = 0;
    MaybeError error;
    signIn->start(
        [&](const std::optional<OAuth2Authorization>& authorization, const MaybeError& e) {
            ++calls;
            EXPECT_FALSE(authorization);
            error = e;
            loop.stop();
        },
        loop);
    signIn->cancel();
    signIn->cancel();
    loop.run();
    // run returns once the callback stops the loop. This second pass lets anything still queued
    // run, so a second report from the second cancel would raise calls to 2.
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, static_cast<std::int64_t>(SignInErrorCode::Cancelled));
    // A cancelled sign-in must leave nothing under the store's item name.
    EXPECT_FALSE(keychain.item("item"));
}

TEST_F(OAuth2Test, ASignInOnItsOwnThreadStoresWhatItGot) {
    RunLoop loop;
    OAuth2TokenStore store(keychain, "com.morravine.Vantle.Google.Oauth2-new");
    auto signIn = std::make_shared<OAuth2SignIn>(configuration(), store);
    std::optional<OAuth2Authorization> got;
    signIn->start(
        [&](const std::optional<OAuth2Authorization>& authorization, const MaybeError&) {
            got = authorization;
            loop.stop();
        },
        loop);
    // Blocks until the callback stops the loop, so got is set before it is read. The callback
    // holds got and loop by reference, and both outlive the run.
    loop.run();
    ASSERT_TRUE(got);
    std::optional<OAuth2Authorization> stored = store.load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->accessToken, got->accessToken);
    EXPECT_EQ(stored->userEmail, server.options().userEmail);
}

} // namespace
} // namespace vantle::net
