#pragma once
// Name–value pairs as they travel in URLs and form bodies, and the parts of
// a URL that signatures are computed over.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantle::net {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// name=value pairs joined by '&', both percent-encoded per RFC 3986.
std::string formEncode(const FormFields& fields);
// The pairs of a query or form body; '+' reads as a space, bad escapes stay
// as written.
FormFields parseForm(std::string_view text);
std::string percentDecode(std::string_view text, bool plusIsSpace);

// The value of the first field of that name.
std::optional<std::string> fieldValue(const FormFields& fields, std::string_view name);

// The URL with the fields added to its query.
std::string appendQuery(std::string_view url, const FormFields& fields);

struct UrlParts {
    std::string scheme;                // lower case
    std::string host;                  // lower case
    std::optional<std::uint16_t> port; // none when the URL gives none
    std::string path;                  // "/" at the least
    std::string query;                 // without its '?'
};
// None for a URL that does not parse.
std::optional<UrlParts> parseUrl(std::string_view url);

} // namespace vantle::net
