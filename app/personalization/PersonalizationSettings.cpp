#include "PersonalizationSettings.h"

#include <FormEncoding.h>
#include <LoopbackRedirect.h>

#include <Log.h>
#include <Paths.h>
#include <PropertyList.h>

namespace vantle {

namespace {

constexpr const char* kSettingsErrorDomain = "com.vantle.personalization.settings";

} // namespace

std::optional<PersonalizationSettings>
PersonalizationSettings::load(const std::filesystem::path& file, Error* error) {
    std::optional<Value> root = plist::readFile(file, error);
    if (!root) return std::nullopt;
    if (!root->isDictionary()) {
        if (error)
            *error = Error{
                kSettingsErrorDomain, 1, "The personalization settings are no dictionary", {}};
        return std::nullopt;
    }
    PersonalizationSettings s;
    std::string wrongKey;
    auto text = [&](const char* key, std::string& into) {
        const Value* v = root->find(key);
        if (!v) return;
        if (!v->string())
            wrongKey = key;
        else
            into = *v->string();
    };
    auto seconds = [&](const char* key, std::chrono::seconds& into) {
        const Value* v = root->find(key);
        if (!v) return;
        if (!v->isInteger() || v->integerValue() < 0)
            wrongKey = key;
        else
            into = std::chrono::seconds(v->integerValue());
    };
    std::string caFile, browser;
    text("CAFile", caFile);
    text("Browser", browser);
    seconds("RequestTimeoutSeconds", s.requestTimeout);
    seconds("SignInTimeLimitSeconds", s.signInTimeLimit);
    text("FacebookGraphURL", s.facebookGraphURL);
    text("FacebookAppID", s.facebookAppID);
    text("FacebookAuthorizationURL", s.facebookAuthorizationURL);
    text("FacebookTokenURL", s.facebookTokenURL);
    text("FacebookUserInfoURL", s.facebookUserInfoURL);
    text("FacebookClientSecret", s.facebookClientSecret);
    text("FacebookScope", s.facebookScope);
    text("TwitterAPIURL", s.twitterAPIURL);
    text("TwitterConsumerKey", s.twitterConsumerKey);
    text("TwitterConsumerSecret", s.twitterConsumerSecret);
    text("TwitterRequestTokenURL", s.twitterRequestTokenURL);
    text("TwitterAuthorizeURL", s.twitterAuthorizeURL);
    text("TwitterAccessTokenURL", s.twitterAccessTokenURL);
    text("GmailIMAPHost", s.gmailIMAPHost);
    if (const Value* port = root->find("GmailIMAPPort")) {
        if (!port->isInteger() || port->integerValue() <= 0 || port->integerValue() > 65535)
            wrongKey = "GmailIMAPPort";
        else
            s.gmailIMAPPort = static_cast<std::uint16_t>(port->integerValue());
    }
    seconds("GmailIMAPTimeoutSeconds", s.gmailIMAPTimeout);
    text("GmailAuthorizationURL", s.gmailAuthorizationURL);
    if (const Value* parameters = root->find("GmailAuthorizationParameters")) {
        const Dictionary* fields = parameters->dictionary();
        if (!fields) wrongKey = "GmailAuthorizationParameters";
        for (const auto& [name, value] : fields ? *fields : Dictionary{}) {
            if (!value.string()) {
                wrongKey = "GmailAuthorizationParameters";
                break;
            }
            s.gmailAuthorizationParameters.emplace_back(name, *value.string());
        }
    }
    text("GmailTokenURL", s.gmailTokenURL);
    text("GmailUserInfoURL", s.gmailUserInfoURL);
    text("GmailRevocationURL", s.gmailRevocationURL);
    text("GmailClientID", s.gmailClientID);
    text("GmailClientSecret", s.gmailClientSecret);
    text("GmailScope", s.gmailScope);
    text("BackupStorageEndpoint", s.backupStorageEndpoint);
    text("BackupStorageRegion", s.backupStorageRegion);
    text("BackupBucket", s.backupBucket);
    text("BackupTokenServiceURL", s.backupTokenServiceURL);
    text("BackupFacebookRoleARN", s.backupFacebookRoleARN);
    text("BackupGoogleRoleARN", s.backupGoogleRoleARN);
    text("BackupFacebookProviderID", s.backupFacebookProviderID);
    text("BackupGoogleProviderID", s.backupGoogleProviderID);
    if (!wrongKey.empty()) {
        // The key's name only: its value may be a secret.
        if (error)
            *error = Error{kSettingsErrorDomain,
                           2,
                           "The personalization setting " + wrongKey + " has the wrong type",
                           {}};
        return std::nullopt;
    }
    s.caFile = caFile;
    if (!browser.empty()) s.browserCommand = net::splitCommand(browser);
    return s;
}

PersonalizationSettings PersonalizationSettings::fromBundle() {
    Error error;
    std::optional<PersonalizationSettings> loaded =
        load(paths::bundleResourcesDirectory() / kPersonalizationSettingsFile, &error);
    if (loaded) return *loaded;
    log(LogLevel::Warning, "personalization", "No personalization settings: " + error.description);
    return PersonalizationSettings{};
}

namespace {

// What every browser sign-in shares: the browser, its time limit, the
// request timeout and the CA file.
template <class Configuration> Configuration browserSignIn(const PersonalizationSettings& s) {
    Configuration c;
    c.browserCommand = s.browserCommand;
    c.signInTimeLimit = s.signInTimeLimit;
    c.requestTimeout = s.requestTimeout;
    c.caFile = s.caFile;
    return c;
}

} // namespace

net::OAuth2Configuration PersonalizationSettings::gmailSignIn() const {
    auto c = browserSignIn<net::OAuth2Configuration>(*this);
    c.authorizationURL = net::appendQuery(gmailAuthorizationURL, gmailAuthorizationParameters);
    c.tokenURL = gmailTokenURL;
    c.userInfoURL = gmailUserInfoURL;
    c.revocationURL = gmailRevocationURL;
    c.clientID = gmailClientID;
    c.clientSecret = gmailClientSecret;
    c.scope = gmailScope;
    return c;
}

net::OAuth2Configuration PersonalizationSettings::facebookSignIn() const {
    auto c = browserSignIn<net::OAuth2Configuration>(*this);
    c.authorizationURL = facebookAuthorizationURL;
    c.tokenURL = facebookTokenURL;
    c.userInfoURL = facebookUserInfoURL;
    c.clientID = facebookAppID;
    c.clientSecret = facebookClientSecret;
    c.scope = facebookScope;
    c.userIDField = "id";
    return c;
}

net::OAuth1Configuration PersonalizationSettings::twitterSignIn() const {
    auto c = browserSignIn<net::OAuth1Configuration>(*this);
    c.requestTokenURL = twitterRequestTokenURL;
    c.authorizeURL = twitterAuthorizeURL;
    c.accessTokenURL = twitterAccessTokenURL;
    c.consumerKey = twitterConsumerKey;
    c.consumerSecret = twitterConsumerSecret;
    return c;
}

} // namespace vantle
