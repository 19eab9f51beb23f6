#pragma once
// Failures that are returned (Error) and programming errors that are raised
// (NamedException).

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace vantle {

struct Error {
    std::string domain;
    std::int64_t code = 0;
    std::string description;   // the localized description shown or logged
    std::string failureReason; // optional detail, empty when there is none

    friend bool operator==(const Error&, const Error&) = default;
};

// Domain of errors that carry an errno value as their code.
inline constexpr const char* kPosixErrorDomain = "vantle.posix";

// An Error for a failed system call on a path: code errno, a readable text.
Error posixError(int errnoValue, const std::string& operation, const std::string& path);

// A result or the error that prevented it.
using MaybeError = std::optional<Error>;

class NamedException : public std::exception {
public:
    NamedException(std::string name, std::string reason);
    const std::string& name() const noexcept { return name_; }
    const std::string& reason() const noexcept { return reason_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string name_;
    std::string reason_;
    std::string what_;
};

} // namespace vantle
