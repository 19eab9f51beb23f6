#include "PersonalizationErrors.h"

namespace vantle {

Error personalizationError(PersonalizationErrorCode code, std::string description) {
    return Error{
        kPersonalizationErrorDomain, static_cast<std::int64_t>(code), std::move(description), {}};
}

bool isCancellation(const Error& error) {
    return error.domain == kPersonalizationErrorDomain &&
           error.code == static_cast<std::int64_t>(PersonalizationErrorCode::Cancelled);
}

std::string describeForLog(const Error& error) {
    return error.domain + " " + std::to_string(error.code) + ": " + error.description;
}

} // namespace vantle
