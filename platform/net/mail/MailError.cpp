/*
 * Fills an Error for the mail layer, pairing the shared domain with the numeric value of the code.
 */
#include "MailError.h"

namespace vantle {

Error mailError(MailErrorCode code, std::string description, std::string failureReason) {
    Error error;
    error.domain = kMailErrorDomain;
    error.code = static_cast<int>(code);
    error.description = std::move(description);
    error.failureReason = std::move(failureReason);
    return error;
}

} // namespace vantle
