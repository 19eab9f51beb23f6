#pragma once
// Errors of personalization, and how an error reaches a log line: its
// domain, code and description, which never hold a word, a text, a token or
// a secret (the services' answers stay out of them).

#include <Error.h>

#include <cstdint>
#include <string>

namespace vantle {

inline constexpr const char* kPersonalizationErrorDomain = "com.vantle.personalization";

enum class PersonalizationErrorCode : std::int64_t {
    ImportFailed = 1, // the counted words could not be written to the word list
    Cancelled = 2,    // the fetch was discarded (a reset); nothing was imported
    SourceFailed = 3, // the source could not even start its fetch
    NoSentFolder = 4, // the mail account names no folder of sent mail
    BadAnswer = 5,    // a service's answer could not be read
    Unsupported = 6,  // the operation does nothing for this kind of source
    BadIdentity = 7,  // the user identifier cannot name a backup folder
};

inline constexpr const char* kFailedImportingWordsText = "Failed importing words";

// The social sources' error when there is no account to ask with.
inline constexpr const char* kDataSourceNotAvailableDomain = "DataSource not available";
inline constexpr std::int64_t kDataSourceNotAvailableCode = 404;

Error personalizationError(PersonalizationErrorCode code, std::string description);
bool isCancellation(const Error& error);

// "<domain> <code>: <description>"
std::string describeForLog(const Error& error);

} // namespace vantle
