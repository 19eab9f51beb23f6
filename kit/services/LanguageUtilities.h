#pragma once
// Language codes and the names shown for them.

#include <optional>
#include <string>
#include <string_view>

namespace vantle {

class LanguageUtilities {
public:
    LanguageUtilities() = delete;

    // The English name of a language code ("-" read as "_"): the language's
    // name from the ISO 639 tables, then in parentheses its script and
    // region from the ISO 15924 and 3166 tables ("de-DE" is "German
    // (Germany)"); a part the tables do not know is shown as written. None
    // when the language itself has no name. "es-LA" and "ca-ES" have fixed
    // names.
    static std::optional<std::string> nameForLanguageCode(std::string_view code);
};

} // namespace vantle
