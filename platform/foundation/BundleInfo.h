#pragma once
// The main bundle's Info.plist: the program's identity and the settings
// the build wrote there.

#include "Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantle::bundle {

// The dictionary of Info.plist in the bundle's resource folder; empty when
// there is none or it is no dictionary.
Dictionary infoDictionary();
std::optional<Value> objectForInfoDictionaryKey(std::string_view key);
// The key's text, empty when it is absent or no text.
std::string infoString(std::string_view key);

} // namespace vantle::bundle
