#pragma once
// JSON text to and from Values (event records, analytics lines).

#include "Error.h"
#include "Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantle::json {

// Parses one JSON document (UTF-8). Numbers without a fraction become
// integers, others reals; null becomes a null Value.
std::optional<Value> parse(std::string_view text, Error* error = nullptr);

// Compact JSON on one line, members in key order, non-ASCII text kept as
// UTF-8. Data becomes its base64 text and a date its seconds since 1970.
std::string serialize(const Value& value);

} // namespace vantle::json
