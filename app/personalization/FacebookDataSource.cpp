#include "FacebookDataSource.h"

namespace vantle {

std::string FacebookDataSource::requestEndpointUrl() const {
    return settings().facebookGraphURL + "/me/statuses";
}

net::FormFields FacebookDataSource::requestParameters() const {
    return {{"fields", "message"}, {"limit", "150"}};
}

Dictionary FacebookDataSource::requestAccessOptions() const {
    return {{"appId", Value(settings().facebookAppID)},
            {"permissions", Value(Array{Value("email"), Value("read_stream")})}};
}

KeywordsDataSource::Texts FacebookDataSource::textsOfAnswer(const Value& answer) {
    return textsOfElements(answer.find("data"), "message");
}

void FacebookDataSource::fetchSourceWithSuccess(Success success, Failure failure) {
    fetchTexts(std::move(success), std::move(failure), &textsOfAnswer);
}

} // namespace vantle
