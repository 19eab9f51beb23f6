#include "SocialRequest.h"

#include "OAuth1.h"

namespace vantle::net {

namespace {

Error socialError(SocialErrorCode code, std::string description) {
    return Error{kSocialErrorDomain, static_cast<std::int64_t>(code), std::move(description), {}};
}

const char* accountTypeFor(SocialServiceType type) {
    return type == SocialServiceType::Facebook ? kAccountTypeFacebook : kAccountTypeTwitter;
}

} // namespace

SocialRequest::SocialRequest(SocialServiceType serviceType, std::string requestMethod,
                             std::string url, FormFields parameters)
    : serviceType_(serviceType), method_(std::move(requestMethod)), url_(std::move(url)),
      parameters_(std::move(parameters)) {}

void SocialRequest::setAccount(Account account, AccountCredential credential) {
    account_ = std::move(account);
    credential_ = std::move(credential);
}

std::optional<HttpRequest> SocialRequest::preparedURLRequest(Error* error) const {
    auto fail = [&](SocialErrorCode code, const char* why) -> std::optional<HttpRequest> {
        if (error) *error = socialError(code, why);
        return std::nullopt;
    };
    if (!account_ || account_->accountType != accountTypeFor(serviceType_))
        return fail(SocialErrorCode::NoAccount, "The request has no account of its service");
    if (credential_.oauthToken.empty())
        return fail(SocialErrorCode::NoCredential, "The account has no token");
    if (!parseUrl(url_))
        return fail(SocialErrorCode::BadRequest, "The request's URL does not parse");

    HttpRequest request;
    request.method = method_;
    request.caFile = caFile_;
    request.timeout = timeout_;
    const bool inQuery = method_ == "GET" || method_ == "HEAD" || method_ == "DELETE";
    request.url = inQuery ? appendQuery(url_, parameters_) : url_;
    if (!inQuery) {
        request.body = formEncode(parameters_);
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    if (serviceType_ == SocialServiceType::Facebook) {
        request.headers.emplace_back("Authorization", "Bearer " + credential_.oauthToken);
    } else {
        const oauth1::Credentials credentials{consumer_.key, consumer_.secret,
                                              credential_.oauthToken, credential_.oauthTokenSecret};
        request.headers.emplace_back(
            "Authorization",
            oauth1::authorizationHeader(method_, request.url, inQuery ? FormFields{} : parameters_,
                                        credentials));
    }
    request.headers.emplace_back("Accept", "application/json");
    return request;
}

} // namespace vantle::net
