#pragma once
// Reader of binary property lists ("bplist00"). Shared files may be
// written by anyone who can write the shared folder, so the reader checks
// every offset, count and reference, refuses cycles and caps the work a
// small file can ask for.

#include "Error.h"
#include "Value.h"

#include <optional>
#include <string_view>

namespace vantle::plist {

bool looksBinary(std::string_view bytes);
std::optional<Value> parseBinary(std::string_view bytes, Error* error = nullptr);

} // namespace vantle::plist
