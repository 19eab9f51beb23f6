/*
 * Carries an OAuth 2 authorization through its life: sign-in with a code and PKCE, storage in the
 * keychain, renewal and revocation. signIn sends the browser out, checks the answer that comes
 * back on the loopback listener, trades the code through tokenRequest and then asks for the user
 * with readUser; refresh reuses tokenRequest on top of the earlier authorization. OAuth2SignIn
 * runs signIn on its own thread, saves the outcome and posts the completion to a run loop. Its
 * mutex guards the started and cancelled flags and the listener, which start and cancel share.
 */
#include "OAuth2.h"

#include <Clock.h>
#include <Json.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <thread>

namespace vantle::net {

namespace {

// Base64 in the alphabet that URLs allow, without padding. 32 bytes give 44 characters including
// one "=", so 43 remain; 16 bytes give 24 with two, so 22 remain.
std::string base64Url(const unsigned char* bytes, std::size_t length) {
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes,
                                  static_cast<int>(length));
    out.resize(static_cast<std::size_t>(n));
    for (char& c : out) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    while (!out.empty() && out.back() == '=')
        out.pop_back();
    return out;
}

std::string randomToken(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) return {};
    return base64Url(buffer.data(), buffer.size());
}

// The length test comes first because CRYPTO_memcmp reads the same number of bytes from both
// strings. The comparison then takes the same time wherever they differ, so timing does not tell
// how much of a guess was right.
bool equalInConstantTime(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// What a service says went wrong ("invalid_grant"), when it is a plain code;
// anything else it sends stays out of errors and logs.
std::string errorCode(const std::optional<std::string>& code) {
    // 64 characters still pass, 65 do not. "access_denied" comes through whole, while "access
    // denied" is dropped entirely because of the space rather than trimmed.
    if (!code || code->empty() || code->size() > 64) return {};
    for (char c : *code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return {};
    return *code;
}

// Reads a field as text. Integers are converted, so a user id sent as 12345 becomes "12345"; a
// missing field or another type gives an empty string, which the callers treat as absent.
std::string text(const Value& object, const std::string& key) {
    const Value* v = object.find(key);
    if (!v) return {};
    if (v->string()) return *v->string();
    if (v->isInteger()) return std::to_string(v->integerValue());
    return {};
}

// A transport error goes back as it is, and code and what are then unused. Otherwise the reason is
// built from the status and, if the body is JSON with a plain error code, that code: "HTTP 400
// invalid_grant". A body that is not JSON just leaves the status.
Error fromHttp(const HttpResult& result, SignInErrorCode code, const char* what) {
    if (result.error) return *result.error;
    std::string reason = "HTTP " + std::to_string(result.response.status);
    std::optional<Value> body = json::parse(result.response.body);
    if (body) {
        const std::string said =
            errorCode(body->find("error") && body->find("error")->string()
                          ? std::optional<std::string>(*body->find("error")->string())
                          : std::nullopt);
        if (!said.empty()) reason += " " + said;
    }
    return signInError(code, what, reason);
}

} // namespace

// --- The stored form ---------------------------------------------------------------------

std::string OAuth2Authorization::serialized() const {
    // The key names are the storage format and must stay the same as those in parse, or sign-ins
    // already stored would lose fields when read.
    Dictionary d{{"accessToken", Value(accessToken)}, {"refreshToken", Value(refreshToken)},
                 {"tokenType", Value(tokenType)},     {"scope", Value(scope)},
                 {"userID", Value(userID)},           {"userEmail", Value(userEmail)}};
    // Left out when unknown, so that parse gives back an unset date and not the year 1970.
    if (expirationDate) d.emplace("expirationDate", Value(expirationDate->secondsSince1970));
    return json::serialize(Value(std::move(d)));
}

// Only text that is not a JSON dictionary is rejected. Missing fields become empty strings, so a
// caller has to check the token it needs, as refresh and revoke do.
std::optional<OAuth2Authorization> OAuth2Authorization::parse(std::string_view stored) {
    std::optional<Value> root = json::parse(stored);
    if (!root || !root->isDictionary()) return std::nullopt;
    OAuth2Authorization a;
    a.accessToken = text(*root, "accessToken");
    a.refreshToken = text(*root, "refreshToken");
    a.tokenType = text(*root, "tokenType");
    a.scope = text(*root, "scope");
    a.userID = text(*root, "userID");
    a.userEmail = text(*root, "userEmail");
    if (const Value* date = root->find("expirationDate"); date && date->isNumber())
        a.expirationDate = Date{date->doubleValue()};
    return a;
}

// Nothing comes back either when the keychain gives no item or when the item cannot be parsed.
// Only the second case sets an error here; the first leaves error to what the keychain call did
// with it. The pointer may be null.
std::optional<OAuth2Authorization> OAuth2TokenStore::load(Error* error) const {
    std::optional<std::string> stored = keychain_->item(itemName_, error);
    if (!stored) return std::nullopt;
    std::optional<OAuth2Authorization> parsed = OAuth2Authorization::parse(*stored);
    if (!parsed && error)
        *error = signInError(SignInErrorCode::NotSignedIn, "The stored sign-in is not readable");
    return parsed;
}

MaybeError OAuth2TokenStore::save(const OAuth2Authorization& authorization) const {
    return keychain_->setItem(itemName_, authorization.serialized());
}

MaybeError OAuth2TokenStore::remove() const {
    return keychain_->removeItem(itemName_);
}

// --- The client --------------------------------------------------------------------------

OAuth2Client::OAuth2Client(OAuth2Configuration configuration, std::shared_ptr<HttpClient> http)
    : configuration_(std::move(configuration)), http_(std::move(http)) {}

// The challenge is the SHA-256 of the verifier's text, not of the random bytes behind it, because
// the text is what the service later receives and hashes. Both come out 43 characters long.
OAuth2Client::Pkce OAuth2Client::makePkce() {
    Pkce pkce;
    pkce.verifier = randomToken(32);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(pkce.verifier.data(), pkce.verifier.size(), digest, &length, EVP_sha256(), nullptr);
    pkce.challenge = base64Url(digest, length);
    return pkce;
}

std::string OAuth2Client::makeState() {
    return randomToken(16);
}

// Only the challenge and its method travel through the browser. The verifier is held back until
// the code is traded, so a code seen on the way is not enough to get tokens.
std::string OAuth2Client::authorizationRequestURL(const std::string& redirectURI,
                                                  const std::string& state,
                                                  const std::string& challenge) const {
    return appendQuery(configuration_.authorizationURL, {{"response_type", "code"},
                                                         {"client_id", configuration_.clientID},
                                                         {"redirect_uri", redirectURI},
                                                         {"scope", configuration_.scope},
                                                         {"state", state},
                                                         {"code_challenge", challenge},
                                                         {"code_challenge_method", "S256"}});
}

// Shared by the token and revocation requests. The client id and secret travel among the form
// fields, not in a header.
HttpRequest OAuth2Client::formPost(const std::string& url, const FormFields& fields) const {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = formEncode(fields);
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                       {"Accept", "application/json"}};
    request.timeout = configuration_.requestTimeout;
    request.caFile = configuration_.caFile;
    return request;
}

// Blocks until the browser answers, the time limit passes or the wait is cancelled. A caller that
// wants to cancel passes its own listener and keeps a pointer to it; with null, one is opened here
// that nobody else can reach.
NetResult<OAuth2Authorization>
OAuth2Client::signIn(const std::shared_ptr<LoopbackRedirect>& given) const {
    NetResult<OAuth2Authorization> result;
    std::shared_ptr<LoopbackRedirect> redirect = given;
    if (!redirect) {
        NetResult<std::shared_ptr<LoopbackRedirect>> opened = LoopbackRedirect::open();
        if (!opened) {
            result.error = opened.error;
            return result;
        }
        redirect = *opened.value;
    }
    const Pkce pkce = makePkce();
    const std::string state = makeState();
    // Kept in a variable because the token request must repeat the very address the authorization
    // request named.
    const std::string redirectURI = redirect->redirectURI();
    if (MaybeError error =
            openInBrowser(configuration_.browserCommand,
                          authorizationRequestURL(redirectURI, state, pkce.challenge))) {
        result.error = error;
        return result;
    }
    // The time limit starts once the browser command has been launched and covers only the wait,
    // not the requests that follow.
    const auto deadline = std::chrono::steady_clock::now() + configuration_.signInTimeLimit;
    NetResult<FormFields> answer = redirect->waitForAnswer(
        deadline, [&](const FormFields& query) -> std::optional<std::string> {
            // The state is checked before anything else, so an error or code from an answer that
            // belongs to another sign-in is neither used nor reported.
            const std::optional<std::string> returned = fieldValue(query, "state");
            if (!returned || !equalInConstantTime(*returned, state))
                return "the state does not match";
            // An error outranks a code. One that errorCode passes is quoted, as in "the service
            // said access_denied"; other text only yields the general sentence.
            if (std::optional<std::string> said = fieldValue(query, "error")) {
                const std::string code = errorCode(said);
                return code.empty() ? "the service said no" : "the service said " + code;
            }
            const std::optional<std::string> code = fieldValue(query, "code");
            if (!code || code->empty()) return "no code came back";
            return std::nullopt;
        });
    if (!answer) {
        result.error = answer.error;
        return result;
    }
    // A null previous starts from a blank authorization. The check above has already made sure
    // that the code is there and not empty.
    result = tokenRequest({{"grant_type", "authorization_code"},
                           {"code", fieldValue(*answer.value, "code").value_or("")},
                           {"redirect_uri", redirectURI},
                           {"client_id", configuration_.clientID},
                           {"client_secret", configuration_.clientSecret},
                           {"code_verifier", pkce.verifier}},
                          nullptr);
    if (!result) return result;
    // Tokens without a known user do not count as a sign-in, so the value is dropped and only the
    // error is returned.
    if (MaybeError error = readUser(*result.value)) {
        result.value.reset();
        result.error = error;
    }
    return result;
}

// Used for both the first trade and a renewal; previous is null for the first. The caller chooses
// the grant through the fields.
NetResult<OAuth2Authorization>
OAuth2Client::tokenRequest(const FormFields& fields, const OAuth2Authorization* previous) const {
    NetResult<OAuth2Authorization> result;
    const HttpResult answer = http_->perform(formPost(configuration_.tokenURL, fields));
    if (!answer.succeeded()) {
        result.error =
            fromHttp(answer, SignInErrorCode::Exchange, "The service did not hand out tokens");
        return result;
    }
    std::optional<Value> body = json::parse(answer.response.body);
    const std::string accessToken = body ? text(*body, "access_token") : std::string();
    // A successful status is not enough without a token. This return also guarantees that body
    // holds a value for the reads below, since accessToken can only be filled from it.
    if (accessToken.empty()) {
        result.error = signInError(SignInErrorCode::Exchange, "The service did not hand out tokens",
                                   "no access token in its answer");
        return result;
    }
    // Starting from the previous authorization keeps what a renewal's answer may omit: the refresh
    // token, type and scope are replaced only by non-empty values, and the user's id and e-mail
    // stay as they were.
    OAuth2Authorization authorization = previous ? *previous : OAuth2Authorization{};
    authorization.accessToken = accessToken;
    if (std::string refresh = text(*body, "refresh_token"); !refresh.empty())
        authorization.refreshToken = refresh;
    if (std::string type = text(*body, "token_type"); !type.empty()) authorization.tokenType = type;
    if (std::string scope = text(*body, "scope"); !scope.empty()) authorization.scope = scope;
    // The service sends a lifetime, which is turned into a point in time that can be stored: with
    // the clock at 1000000 seconds and expires_in 3600, the date is 1003600.
    if (const Value* expires = body->find("expires_in"); expires && expires->isNumber()) {
        const auto now =
            std::chrono::duration<double>(Clock::current()->wallNow().time_since_epoch()).count();
        authorization.expirationDate = Date{now + expires->doubleValue()};
    }
    result.value = std::move(authorization);
    return result;
}

// Asks with the access token just received who the user is. The field names come from the
// configuration because services name them differently. The authorization is changed only when
// both values are present, so a failure leaves it untouched.
MaybeError OAuth2Client::readUser(OAuth2Authorization& authorization) const {
    HttpRequest request;
    request.url = configuration_.userInfoURL;
    request.headers = {{"Authorization", "Bearer " + authorization.accessToken},
                       {"Accept", "application/json"}};
    request.timeout = configuration_.requestTimeout;
    request.caFile = configuration_.caFile;
    const HttpResult answer = http_->perform(request);
    if (!answer.succeeded())
        return fromHttp(answer, SignInErrorCode::NoUser, "The service did not name the user");
    std::optional<Value> body = json::parse(answer.response.body);
    const std::string id = body ? text(*body, configuration_.userIDField) : std::string();
    const std::string email = body ? text(*body, configuration_.userEmailField) : std::string();
    if (id.empty() || email.empty())
        return signInError(SignInErrorCode::NoUser, "The service did not name the user",
                           id.empty() ? "no user id" : "no e-mail address");
    authorization.userID = id;
    authorization.userEmail = email;
    return std::nullopt;
}

// Fails without a request when there is no refresh token. The user is not asked for again, as
// tokenRequest carries the id and e-mail over from the authorization passed in.
NetResult<OAuth2Authorization>
OAuth2Client::refresh(const OAuth2Authorization& authorization) const {
    if (authorization.refreshToken.empty()) {
        NetResult<OAuth2Authorization> result;
        result.error = signInError(SignInErrorCode::NotSignedIn, "The sign-in cannot be renewed",
                                   "there is no refresh token");
        return result;
    }
    return tokenRequest({{"grant_type", "refresh_token"},
                         {"refresh_token", authorization.refreshToken},
                         {"client_id", configuration_.clientID},
                         {"client_secret", configuration_.clientSecret}},
                        &authorization);
}

NetResult<OAuth2Authorization> OAuth2Client::refresh(const OAuth2TokenStore& store) const {
    NetResult<OAuth2Authorization> result;
    Error error;
    std::optional<OAuth2Authorization> stored = store.load(&error);
    if (!stored) {
        // An empty domain means load reported no error, so there is simply no stored sign-in;
        // otherwise the keychain's or the parser's own error is passed on.
        result.error = error.domain.empty()
                           ? signInError(SignInErrorCode::NotSignedIn, "Nobody is signed in")
                           : error;
        return result;
    }
    result = refresh(*stored);
    // The renewed authorization is returned only once it is stored, so a caller does not go on
    // with tokens that the store lacks.
    if (result)
        if (MaybeError saveError = store.save(*result.value)) {
            result.value.reset();
            result.error = saveError;
        }
    return result;
}

// Prefers the refresh token, which could otherwise still buy new access tokens, and falls back to
// the access token. The type hint follows the same choice. The stored copy is not touched;
// removing it is a separate call on the store.
MaybeError OAuth2Client::revoke(const OAuth2Authorization& authorization) const {
    const bool refresh = !authorization.refreshToken.empty();
    const std::string& token = refresh ? authorization.refreshToken : authorization.accessToken;
    if (token.empty())
        return signInError(SignInErrorCode::NotSignedIn, "There is no token to revoke");
    const HttpResult answer =
        http_->perform(formPost(configuration_.revocationURL,
                                {{"token", token},
                                 {"token_type_hint", refresh ? "refresh_token" : "access_token"},
                                 {"client_id", configuration_.clientID},
                                 {"client_secret", configuration_.clientSecret}}));
    if (!answer.succeeded())
        return fromHttp(answer, SignInErrorCode::Exchange,
                        "The service did not revoke the sign-in");
    return std::nullopt;
}

// --- A sign-in on its own thread ---------------------------------------------------------

OAuth2SignIn::OAuth2SignIn(OAuth2Configuration configuration, OAuth2TokenStore store)
    : client_(std::move(configuration)), store_(std::move(store)) {}

// Works once per object: a later call returns at once and its completion is never called. The
// object must be owned by a shared_ptr, because the thread takes its share with shared_from_this.
void OAuth2SignIn::start(Completion completion, RunLoop& loop) {
    std::shared_ptr<LoopbackRedirect> redirect;
    MaybeError openError;
    {
        // Opening the listener under the lock leaves cancel two cases: it runs first and its flag
        // is seen below, or it runs afterwards and finds redirect_ set.
        std::lock_guard lock(mutex_);
        if (started_) return;
        started_ = true;
        NetResult<std::shared_ptr<LoopbackRedirect>> opened = LoopbackRedirect::open();
        if (opened)
            redirect_ = *opened.value;
        else
            openError = opened.error;
        if (cancelled_)
            openError = signInError(SignInErrorCode::Cancelled, "The sign-in was cancelled");
        redirect = redirect_;
    }
    if (openError) {
        // Even an early failure goes through the loop, so the completion never runs inside start
        // itself.
        loop.post([completion, openError] { completion(std::nullopt, openError); });
        return;
    }
    // The thread is detached, and self keeps the object alive until it ends. The loop is held only
    // by reference and has to outlive the thread. The local copy of redirect lets the thread use
    // the listener without taking the lock.
    std::thread([self = shared_from_this(), redirect, completion, &loop] {
        NetResult<OAuth2Authorization> result = self->client_.signIn(redirect);
        {
            std::lock_guard lock(self->mutex_);
            // A cancel that comes while tokens are being traded no longer has a wait to end, so
            // the flag is looked at again here, before the save. The result then becomes an error
            // and nothing is stored.
            if (self->cancelled_) {
                result.value.reset();
                result.error = signInError(SignInErrorCode::Cancelled, "The sign-in was cancelled");
            }
        }
        // The completion is posted after the save, so by the time it reports success the sign-in
        // can be loaded from the store.
        if (result)
            if (MaybeError error = self->store_.save(*result.value)) {
                result.value.reset();
                result.error = error;
            }
        loop.post(
            [completion, result = std::move(result)] { completion(result.value, result.error); });
    }).detach();
}

// May be called before, during or after the wait. The flag covers the times when nobody is
// waiting, and the listener's cancel wakes a wait in progress. The completion is not called from
// here; it still arrives through the loop once start or its thread has seen the cancellation.
void OAuth2SignIn::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (redirect_) redirect_->cancel();
}

} // namespace vantle::net
