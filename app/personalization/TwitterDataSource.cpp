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
    Texts texts;
    if (!answer.array()) return texts;
    texts.reserve(answer.array()->size());
    for (const Value& post : *answer.array()) {
        const Value* text = post.find("text");
        if (text && text->string()) texts.push_back(*text->string());
    }
    return texts;
}

void TwitterDataSource::fetchSourceWithSuccess(Success success, Failure failure) {
    performRequestWithSuccess(
        [success](const Value& answer) {
            if (success) success(textsOfAnswer(answer));
        },
        [failure](const Error& error) {
            if (failure) failure(error);
        });
}

} // namespace vantle
