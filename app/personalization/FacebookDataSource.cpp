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
    Texts texts;
    const Value* data = answer.find("data");
    if (!data || !data->array()) return texts;
    texts.reserve(data->array()->size());
    for (const Value& status : *data->array()) {
        const Value* message = status.find("message");
        if (message && message->string()) texts.push_back(*message->string());
    }
    return texts;
}

void FacebookDataSource::fetchSourceWithSuccess(Success success, Failure failure) {
    performRequestWithSuccess(
        [success](const Value& answer) {
            if (success) success(textsOfAnswer(answer));
        },
        [failure](const Error& error) {
            if (failure) failure(error);
        });
}

} // namespace vantle
