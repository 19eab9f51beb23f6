#pragma once
// Reading the grammar settings: members of values that may not be objects,
// and texts that may not be texts. A rule set comes with a language pack, so
// a value of the wrong kind is a clear error, never a crash.

#include <cstring>
#include <string>

#include <json/value.h>

namespace TextProc::JsonRead {

// The member, or null when v is not an object or has no such member.
inline const Json::Value* member(const Json::Value& v, const char* key) {
    if (!v.isObject()) return nullptr;
    return v.find(key, key + std::strlen(key));
}

inline bool has(const Json::Value& v, const char* key) {
    return member(v, key) != nullptr;
}

// The value as the JSON library converts it to a string (numbers and truth
// values become their text, null the empty text); arrays and objects throw
// Vantle::IOError naming `what`.
std::string text(const Json::Value& v, const char* what);

// The member as text, or fallback when it is missing.
std::string memberText(const Json::Value& v, const char* key, const std::string& fallback);

} // namespace TextProc::JsonRead
