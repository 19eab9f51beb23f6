#pragma once
// A browser sign-in to an OAuth 1.0a service (the micro-blog): a request
// token bought with the app's consumer key and a loopback callback, the
// user's consent in the browser, and the request token traded with the
// verifier the callback brings for the user's own token pair. The callback
// must carry the request token this sign-in asked for; one answer is
// accepted, within the time limit.

#include "HttpClient.h"
#include "LoopbackRedirect.h"
#include "NetResult.h"
#include "OAuth1.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantle::net {

struct OAuth1Configuration {
    std::string requestTokenURL;
    std::string authorizeURL;
    std::string accessTokenURL;
    std::string consumerKey;
    std::string consumerSecret; // never logged
    std::vector<std::string> browserCommand{"xdg-open"};
    std::chrono::seconds signInTimeLimit{300};
    std::chrono::milliseconds requestTimeout = kRequestTimeout;
    std::filesystem::path caFile;
};

struct OAuth1Grant {
    std::string token;
    std::string tokenSecret;
    std::string userID;
    std::string screenName;
};

NetResult<OAuth1Grant> signInWithOAuth1(const OAuth1Configuration& configuration,
                                        std::shared_ptr<HttpClient> http = HttpClient::shared());

} // namespace vantle::net
