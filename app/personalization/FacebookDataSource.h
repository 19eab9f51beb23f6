#pragma once
// The social network's status messages of the user: "/me/statuses" with
// the message field, at most 150.

#include "SocialDataSource.h"

namespace vantle {

class FacebookDataSource : public SocialDataSource {
public:
    using SocialDataSource::SocialDataSource;

    std::string requestEndpointUrl() const override;
    net::FormFields requestParameters() const override;
    net::SocialServiceType requestServiceType() const override {
        return net::SocialServiceType::Facebook;
    }
    std::string accountTypeIdentifier() const override { return net::kAccountTypeFacebook; }
    // The app's identifier with the service and the permissions it asks for.
    Dictionary requestAccessOptions() const override;
    void fetchSourceWithSuccess(Success success, Failure failure) override;

    // The "message" of every element of the answer's "data" array; elements
    // without a text message are skipped, and an answer whose "data" is no
    // array has none.
    static Texts textsOfAnswer(const Value& answer);
};

} // namespace vantle
