#pragma once
// Text between the keyboard side (UTF-8 strings) and the engine.
// (The names carry no leading underscore: before a capital letter that is
// reserved to the compiler.)

#include <VNUnicodeString.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// No string converts as the empty one.
VNUnicodeString NSStringToString(const std::optional<std::string>& text);
VNUnicodeString NSStringToString(std::string_view text);
std::string StringToNSString(const VNUnicodeString& text);
std::vector<std::string> arrayWithVectorOfVNString(const std::vector<VNUnicodeString>& strings);
