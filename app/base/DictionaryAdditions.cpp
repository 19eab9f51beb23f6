/*
 * Lookup that folds an absent key and a stored null into one "none" result, on which the
 * defaulting overload builds.
 */
#include "DictionaryAdditions.h"

namespace vantle {

std::optional<Value> DictionaryVNAdditions::safeObjectForKey(const Dictionary& dictionary,
                                                             std::string_view key) {
    auto it = dictionary.find(key);
    if (it == dictionary.end() || it->second.isNull()) return std::nullopt;
    return it->second;
}

Value DictionaryVNAdditions::safeObjectForKey(const Dictionary& dictionary, std::string_view key,
                                              const Value& withDefault) {
    // Only absence or null brings in the default; a stored false or 0 is returned as it is.
    return safeObjectForKey(dictionary, key).value_or(withDefault);
}

} // namespace vantle
