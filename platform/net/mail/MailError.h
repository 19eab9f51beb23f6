#pragma once
// Errors of the mail layer. Every code is non-zero, so a caller can tell an
// error from its absence by the code alone.

#include "Error.h"

#include <string>

namespace vantle {

inline constexpr const char* kMailErrorDomain = "vantle.mail";

enum class MailErrorCode : int {
    Connection = 1,      // the server could not be reached or the connection broke
    TLSHandshake,        // TLS could not be set up
    Certificate,         // the server's certificate is untrusted or not for this host
    Authentication,      // the server refused the credentials
    Timeout,             // the server stopped answering for longer than the timeout
    Cancelled,           // the operation was cancelled (or its session ended)
    Parse,               // the server's answer could not be read
    NonExistentFolder,   // the folder could not be opened
    NotFound,            // the message is not (or no longer) in the folder
    Server,              // the server answered a command with NO or BAD
    InvalidArgument,     // the operation was asked for something impossible
};

Error mailError(MailErrorCode code, std::string description, std::string failureReason = {});

} // namespace vantle
