#pragma once
// A value, or the error that kept it from being made.

#include <Error.h>

#include <optional>

namespace vantle::net {

template <typename T> struct NetResult {
    std::optional<T> value;
    std::optional<Error> error;
    explicit operator bool() const { return value.has_value(); }
};

} // namespace vantle::net
