#pragma once
// The system's list of the keyboards the user added in its settings: the
// global settings' "AppleKeyboards", a list of bundle identifiers. Adding
// is what the user does in the system settings; here `vantle-keyboard
// --add` and the app's scripts do it.

#include "Error.h"

#include <string_view>

namespace vantle {

inline constexpr const char* kSystemKeyboardsKey = "AppleKeyboards";

// Appends the identifier unless the list holds it already (a list of
// another type is replaced). Answers whether the write failed.
MaybeError addSystemKeyboard(std::string_view identifier);

} // namespace vantle
