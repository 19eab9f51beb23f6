#pragma once
// Reading a dictionary where a stored null means "nothing there".

#include <Value.h>

#include <optional>
#include <string_view>

namespace vantle {

class DictionaryVNAdditions {
public:
    DictionaryVNAdditions() = delete;
    // The value for the key; none when it is absent or null.
    static std::optional<Value> safeObjectForKey(const Dictionary& dictionary, std::string_view key);
    // The default when it is absent or null.
    static Value safeObjectForKey(const Dictionary& dictionary, std::string_view key,
                                  const Value& withDefault);
};

} // namespace vantle
