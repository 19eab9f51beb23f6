#include "TwitterDataSource.h"

namespace vantle {

std::string TwitterDataSource::requestEndpointUrl() const {
    return settings().twitterAPIURL + "/1.1/statuses/user_timeline.json";
}

net::FormFields TwitterDataSource::requestParameters() const {
    const std::optional<net::Account> current = account();
    return {{"screen_name", current ? current->username : std::string()},
            {"count", "150"},
            {"trim_user", "true"},
            {"exclude_replies", "true"}};
}

KeywordsDataSource::Texts TwitterDataSource::textsOfAnswer(const Value& answer) {
    return textsOfElements(&answer, "text");
}

void TwitterDataSource::fetchSourceWithSuccess(Success success, Failure failure) {
    fetchTexts(std::move(success), std::move(failure), &textsOfAnswer);
}

} // namespace vantle
