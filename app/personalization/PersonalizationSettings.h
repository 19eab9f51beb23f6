#pragma once
// What personalization needs to know of the services it talks to: hosts,
// the app's ids and secrets with each service, the mail scope, the backup's
// bucket and roles, a CA file, the browser command and timeouts. They come
// from one bundle file ("Personalization.plist"), which a deployment
// replaces with its own and tests write themselves. Secrets are never
// logged.

#include <FormEncoding.h>
#include <OAuth1SignIn.h>
#include <OAuth2.h>

#include <Error.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

inline constexpr const char* kPersonalizationSettingsFile = "Personalization.plist";

struct PersonalizationSettings {
    std::filesystem::path caFile;
    std::vector<std::string> browserCommand{"xdg-open"};
    std::chrono::seconds requestTimeout{30};
    std::chrono::seconds signInTimeLimit{300};

    // The social network.
    std::string facebookGraphURL;
    std::string facebookAppID;
    std::string facebookAuthorizationURL;
    std::string facebookTokenURL;
    std::string facebookUserInfoURL;
    std::string facebookClientSecret;
    std::string facebookScope;

    // The micro-blog.
    std::string twitterAPIURL;
    std::string twitterConsumerKey;
    std::string twitterConsumerSecret;
    std::string twitterRequestTokenURL;
    std::string twitterAuthorizeURL;
    std::string twitterAccessTokenURL;

    // The mail service.
    std::string gmailIMAPHost;
    std::uint16_t gmailIMAPPort = 993;
    std::chrono::seconds gmailIMAPTimeout{30};
    std::string gmailAuthorizationURL;
    // Further parameters of the authorization request, sent as given (the
    // real service hands out refresh tokens only when asked for offline use).
    net::FormFields gmailAuthorizationParameters;
    std::string gmailTokenURL;
    std::string gmailUserInfoURL;
    std::string gmailRevocationURL;
    std::string gmailClientID;
    std::string gmailClientSecret;
    std::string gmailScope;

    // The cloud backup.
    std::string backupStorageEndpoint;
    std::string backupStorageRegion = "us-east-1";
    std::string backupBucket;
    std::string backupTokenServiceURL;
    std::string backupFacebookRoleARN;
    std::string backupGoogleRoleARN;
    std::string backupFacebookProviderID;
    std::string backupGoogleProviderID;

    // Missing keys keep the defaults above; a key of the wrong type is an error.
    static std::optional<PersonalizationSettings> load(const std::filesystem::path& file,
                                                       Error* error = nullptr);
    // The bundle's file; the defaults (and a warning in the log) when it
    // cannot be read.
    static PersonalizationSettings fromBundle();

    // The sign-in configurations the settings make.
    net::OAuth2Configuration gmailSignIn() const;
    net::OAuth2Configuration facebookSignIn() const;
    net::OAuth1Configuration twitterSignIn() const;
};

} // namespace vantle
