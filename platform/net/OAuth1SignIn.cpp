/*
 * Runs the three-legged sign-in as one blocking call: get a request token, send the user to the
 * browser, then trade the token and the returned verifier for the user's own pair. Both trades go
 * through signedPost; the browser's answer arrives through the loopback listener. Each step needs
 * a value from the one before, so the order is fixed, and the first failure ends the sign-in with
 * its error and no value.
 */
#include "OAuth1SignIn.h"

#include <openssl/crypto.h>

namespace vantle::net {

namespace {

// A POST signed with the consumer key and, once there is one, a token.
NetResult<FormFields> signedPost(HttpClient& http, const OAuth1Configuration& configuration,
                                 const std::string& url, const oauth1::Credentials& credentials,
                                 const FormFields& protocolFields) {
    NetResult<FormFields> result;
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    // The empty field list matches a request without a body. Form fields added to the body would
    // have to be passed here too, or the signature would not cover them.
    request.headers = {{"Authorization",
                        oauth1::authorizationHeader("POST", url, {}, credentials, protocolFields)}};
    request.timeout = configuration.requestTimeout;
    request.caFile = configuration.caFile;
    const HttpResult answer = http.perform(request);
    // A transport error is passed on unchanged; an answer with a failing status is reported by its
    // number alone, without its body.
    if (answer.error) {
        result.error = *answer.error;
        return result;
    }
    if (!answer.succeeded()) {
        result.error = signInError(SignInErrorCode::Exchange, "The service did not hand out tokens",
                                   "HTTP " + std::to_string(answer.response.status));
        return result;
    }
    result.value = parseForm(answer.response.body);
    return result;
}

} // namespace

NetResult<OAuth1Grant> signInWithOAuth1(const OAuth1Configuration& configuration,
                                        std::shared_ptr<HttpClient> http) {
    NetResult<OAuth1Grant> result;
    // Hands back the shared result with only the error set; value is filled on the last step
    // alone, so a failed result never holds a partial grant.
    auto fail = [&](Error error) {
        result.error = std::move(error);
        return result;
    };
    // The listener comes first because its port is part of the callback address that the request
    // token is bought with.
    NetResult<std::shared_ptr<LoopbackRedirect>> opened = LoopbackRedirect::open();
    if (!opened) return fail(*opened.error);
    std::shared_ptr<LoopbackRedirect> redirect = *opened.value;

    // With an empty token, authorizationHeader leaves out oauth_token and the signing key has
    // nothing after its ampersand.
    const oauth1::Credentials consumer{
        configuration.consumerKey, configuration.consumerSecret, {}, {}};
    NetResult<FormFields> requestToken =
        signedPost(*http, configuration, configuration.requestTokenURL, consumer,
                   {{"oauth_callback", redirect->redirectURI()}});
    if (!requestToken) return fail(*requestToken.error);
    const std::string token = fieldValue(*requestToken.value, "oauth_token").value_or("");
    const std::string tokenSecret =
        fieldValue(*requestToken.value, "oauth_token_secret").value_or("");
    // A missing oauth_callback_confirmed compares unequal to "true" and is refused as well. The
    // check for an empty token also means an answer without a token cannot match below.
    if (token.empty() || fieldValue(*requestToken.value, "oauth_callback_confirmed") != "true")
        return fail(signInError(SignInErrorCode::Exchange, "The service did not hand out tokens",
                                "no confirmed request token"));

    if (MaybeError error =
            openInBrowser(configuration.browserCommand,
                          appendQuery(configuration.authorizeURL, {{"oauth_token", token}})))
        return fail(*error);
    NetResult<FormFields> answer = redirect->waitForAnswer(
        std::chrono::steady_clock::now() + configuration.signInTimeLimit,
        [&](const FormFields& query) -> std::optional<std::string> {
            const std::string returned = fieldValue(query, "oauth_token").value_or("");
            // The lengths are compared first because CRYPTO_memcmp reads token.size() bytes from
            // both sides. Its running time does not show where the two differ.
            if (returned.size() != token.size() ||
                CRYPTO_memcmp(returned.data(), token.data(), token.size()) != 0)
                return "the request token does not match";
            if (fieldValue(query, "oauth_verifier").value_or("").empty())
                return "no verifier came back";
            return std::nullopt;
        });
    if (!answer) return fail(*answer.error);

    // From here the request token's secret is part of the signing key, which ties the trade to the
    // token obtained above.
    const oauth1::Credentials requestCredentials{configuration.consumerKey,
                                                 configuration.consumerSecret, token, tokenSecret};
    NetResult<FormFields> access =
        signedPost(*http, configuration, configuration.accessTokenURL, requestCredentials,
                   {{"oauth_verifier", fieldValue(*answer.value, "oauth_verifier").value_or("")}});
    if (!access) return fail(*access.error);
    OAuth1Grant grant;
    grant.token = fieldValue(*access.value, "oauth_token").value_or("");
    grant.tokenSecret = fieldValue(*access.value, "oauth_token_secret").value_or("");
    grant.userID = fieldValue(*access.value, "user_id").value_or("");
    grant.screenName = fieldValue(*access.value, "screen_name").value_or("");
    if (grant.token.empty() || grant.tokenSecret.empty())
        return fail(signInError(SignInErrorCode::Exchange, "The service did not hand out tokens",
                                "no token pair"));
    // The user's id and name come in the same answer as the token pair, so no further request is
    // made; a pair without either of them is not returned.
    if (grant.userID.empty() || grant.screenName.empty())
        return fail(signInError(SignInErrorCode::NoUser, "The service did not name the user"));
    result.value = std::move(grant);
    return result;
}

} // namespace vantle::net
