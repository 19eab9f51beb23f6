#pragma once
// Which deliverable this process is, and the names the two share.

#include <string>
#include <string_view>

namespace vantle {

inline constexpr const char* VANTLE_APP_GROUP = "group.com.morravine.Vantle";
inline constexpr const char* VANTLE_CONTAINER_BUNDLE_ID = "com.morravine.Vantle";
inline constexpr const char* VANTLE_EXTENSION_BUNDLE_ID = "com.morravine.Vantle.extension";

// Decided from the main bundle's identifier (Bundle::mainIdentifier).
bool isContainer();
bool isExtension();

// The program's own string scrambler: names that must not sit in the binary
// as plain text are stored scrambled and turned back with decode. A text
// that is no scrambled form decodes to an empty text.
std::string decode(std::string_view scrambled);
std::string encode(std::string_view plain);

} // namespace vantle
