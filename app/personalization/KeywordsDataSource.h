#pragma once
// What a personalization source offers: whether it can fetch, and a fetch
// of the texts the user wrote there.

#include <Error.h>

#include <functional>
#include <string>
#include <vector>

namespace vantle {

class KeywordsDataSource {
public:
    using Texts = std::vector<std::string>;
    using Success = std::function<void(Texts texts)>;
    using Failure = std::function<void(const Error& error)>;

    virtual ~KeywordsDataSource() = default;

    // The source has what it needs to fetch (an account, or a user name and
    // a token).
    virtual bool isDataSourceAvailable() = 0;

    // Every call ends in exactly one of the two, on a thread of the
    // source's choosing (never waited for by the caller).
    virtual void fetchSourceWithSuccess(Success success, Failure failure) = 0;

    // Stops the source's fetches under way; a stopped fetch may still end
    // in either way, and its outcome is ignored by whoever stopped it.
    virtual void cancelFetch() {}
};

} // namespace vantle
