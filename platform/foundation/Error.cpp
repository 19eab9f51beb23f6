#include "Error.h"

#include <cstring>

namespace vantle {

Error posixError(int errnoValue, const std::string& operation, const std::string& path) {
    Error error;
    error.domain = kPosixErrorDomain;
    error.code = errnoValue;
    error.description = operation + " " + path + ": " + std::strerror(errnoValue);
    return error;
}

NamedException::NamedException(std::string name, std::string reason)
    : name_(std::move(name)), reason_(std::move(reason)), what_(name_ + ": " + reason_) {}

} // namespace vantle
