#pragma once
// A request to a social service's API made on behalf of an account of the
// account store, signed the way that service wants: the social network
// takes the account's token as a bearer header (never in the URL, where
// logs and proxies would keep it); the micro-blog takes an OAuth 1.0a
// signature made with the app's consumer key and secret and the account's
// token and token secret.

#include "AccountStore.h"
#include "FormEncoding.h"
#include "HttpClient.h"

#include <Error.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace vantle::net {

enum class SocialServiceType { Facebook, Twitter };

inline constexpr const char* kSocialErrorDomain = "vantle.social";
enum class SocialErrorCode : std::int64_t {
    NoAccount = 1,    // no account, or one of another service
    NoCredential = 2, // the account's token is missing
    BadRequest = 3,   // the URL or method cannot be sent
};

// The micro-blog app's own key and secret (settings, never logged).
struct SocialConsumer {
    std::string key;
    std::string secret;
};

class SocialRequest {
public:
    SocialRequest(SocialServiceType serviceType, std::string requestMethod, std::string url,
                  FormFields parameters);

    SocialServiceType serviceType() const { return serviceType_; }
    void setAccount(Account account, AccountCredential credential);
    void setConsumer(SocialConsumer consumer) { consumer_ = std::move(consumer); }
    void setCAFile(std::filesystem::path file) { caFile_ = std::move(file); }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    // The signed request; parameters go in the query of a GET and in a form
    // body otherwise.
    std::optional<HttpRequest> preparedURLRequest(Error* error = nullptr) const;

private:
    SocialServiceType serviceType_;
    std::string method_;
    std::string url_;
    FormFields parameters_;
    std::optional<Account> account_;
    AccountCredential credential_;
    SocialConsumer consumer_;
    std::filesystem::path caFile_;
    std::chrono::milliseconds timeout_ = kRequestTimeout;
};

} // namespace vantle::net
