// What personalization reads from outside: posts and mail text to count,
// the social services' JSON, sign-in answers (JSON, forms, the stored sign-in)
// and the token service's XML. Each reader takes any bytes.

#include <FacebookDataSource.h>
#include <PersonalizationTracker.h>
#include <TwitterDataSource.h>

#include <FormEncoding.h>
#include <OAuth2.h>
#include <WebIdentityCredentials.h>

#include <Json.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    vantle::PersonalizationTracker tracker;
    tracker.tokenizeContent(text);
    for (const auto& [word, count] : tracker.keywordsDictionary())
        if (word.empty() || count.integerValue() <= 0) __builtin_trap();

    if (std::optional<vantle::Value> answer = vantle::json::parse(text)) {
        vantle::FacebookDataSource::textsOfAnswer(*answer);
        vantle::TwitterDataSource::textsOfAnswer(*answer);
    }
    vantle::net::OAuth2Authorization::parse(text);
    vantle::net::parseForm(text);
    if (auto credentials = vantle::net::parseWebIdentityAnswer(text))
        if (credentials->sessionToken.empty()) __builtin_trap();
    return 0;
}
