#pragma once
// A language as the app lists it: its English name, its code and the name
// shown to the user. Entries compare by all three.

#include <Value.h>

#include <compare>
#include <optional>
#include <set>
#include <string>

namespace vantle {

struct LanguageEntry {
    std::string name;    // "English (US)"
    std::string code;    // "en-US"
    std::string display; // the localized name

    friend auto operator<=>(const LanguageEntry&, const LanguageEntry&) = default;

    // {"name", "code", "display"}.
    Value toValue() const;
    // None unless the value is a dictionary of those three strings and the
    // code is a well-formed language code.
    static std::optional<LanguageEntry> fromValue(const Value& value);
};

using LanguageSet = std::set<LanguageEntry>;

} // namespace vantle
