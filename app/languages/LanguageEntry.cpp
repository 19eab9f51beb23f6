/*
 * Converts a language entry to a dictionary value and back, under the same three keys, so a valid
 * entry survives the round trip.
 */
#include "LanguageEntry.h"

#include <VantleFileManager.h>

namespace vantle {

Value LanguageEntry::toValue() const {
    return Value(Dictionary{{"name", name}, {"code", code}, {"display", display}});
}

std::optional<LanguageEntry> LanguageEntry::fromValue(const Value& value) {
    const Value* name = value.find("name");
    const Value* code = value.find("code");
    const Value* display = value.find("display");
    // The order matters: presence is checked first, then type, and only then is the code's text
    // dereferenced and validated.
    if (!name || !code || !display || !name->isString() || !code->isString() ||
        !display->isString() || !VantleFileManager::isValidLanguageCode(*code->string()))
        return std::nullopt;
    return LanguageEntry{*name->string(), *code->string(), *display->string()};
}

} // namespace vantle
