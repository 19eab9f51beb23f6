#pragma once
// Property lists on disk: XML is written, XML and binary are read.

#include "Error.h"
#include "Value.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantle::plist {

// Parses XML or binary property-list bytes.
std::optional<Value> parse(std::string_view bytes, Error* error = nullptr);

// Serialises to XML. Text that XML 1.0 cannot carry (control characters,
// malformed UTF-8, noncharacters) is replaced by U+FFFD first, so that one
// bad word never makes a whole list unreadable. A null anywhere is refused:
// a property list has no way to say it.
std::optional<std::string> toXml(const Value& value, Error* error = nullptr);

std::optional<Value> readFile(const std::filesystem::path& path, Error* error = nullptr);

// Writes the XML form; atomically means through a temporary file renamed
// into place.
MaybeError writeFile(const Value& value, const std::filesystem::path& path, bool atomically = true);

// The text with every character that XML 1.0 cannot carry replaced by U+FFFD.
std::string xmlSafeText(std::string_view text);

} // namespace vantle::plist
