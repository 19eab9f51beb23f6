#pragma once
// HTML as the plain text a reader sees: libxml2's forgiving HTML parser, never
// touching the network or an external entity. Scripts, style sheets, the
// document head and comments give no text; images give none either.

#include <string>
#include <string_view>

namespace vantle {

class HTMLFlattener {
public:
    struct Options {
        // Quoted text (block quotes), usually earlier mails of other people.
        bool keepBlockquotes = true;
        // A link's address after its text, as "text (address)".
        bool keepLinkAddresses = true;
    };

    // Blocks become lines; runs of white space inside a line become one
    // space; the result has no white space at either end. The input is
    // UTF-8 (bad bytes become U+FFFD), whatever its own meta tags say.
    static std::string flatten(std::string_view html, const Options& options);
    static std::string flatten(std::string_view html) { return flatten(html, Options{}); }
};

// Prepares libxml2 for use from several threads at once; idempotent.
void initializeHTMLParser();

} // namespace vantle
