#pragma once
// The user's own micro-blog timeline: at most 150 posts, replies left out.

#include "SocialDataSource.h"

namespace vantle {

class TwitterDataSource : public SocialDataSource {
public:
    using SocialDataSource::SocialDataSource;

    std::string requestEndpointUrl() const override;
    // screen_name is the account's user name.
    net::FormFields requestParameters() const override;
    net::SocialServiceType requestServiceType() const override {
        return net::SocialServiceType::Twitter;
    }
    std::string accountTypeIdentifier() const override { return net::kAccountTypeTwitter; }
    void fetchSourceWithSuccess(Success success, Failure failure) override;

    // The "text" of every element of the answer's top-level array; elements
    // without a text are skipped, and an answer that is no array has none.
    static Texts textsOfAnswer(const Value& answer);
};

} // namespace vantle
