#pragma once
// A page of HTML as the web view shows it, flattened into attributed text:
// libxml2's forgiving HTML parser, which never touches the network, reads
// it; headings come out bold and larger, emphasis bold or slanted, links
// underlined with their addresses, list items with a bullet or number, and
// images in the flow of the text when they are PNG files inside the bundle
// folder (else their alternative text). Scripts, style sheets, frames and
// embedded objects show nothing.

#include "NSAttributedString.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

struct HTMLPage {
    std::string title;
    NSAttributedString text;
    // The links' addresses, in the order they appear.
    std::vector<std::string> links;
};

class HTMLPageFlattener {
public:
    HTMLPageFlattener() = delete;
    // Links and images resolve against the page's own address; images load
    // only from inside the bundle folder. Bytes that are not UTF-8 become
    // U+FFFD, whatever the page's meta tags say.
    static HTMLPage flatten(std::string_view html, const std::string& pageURL,
                            const std::filesystem::path& bundleFolder);

    // A link or an image source as the page gives it, made absolute: one
    // with a scheme stays exactly as written (less the white space around
    // it); a relative one is taken from the page's folder (a file address).
    static std::string resolve(std::string_view reference, const std::string& pageURL);
    // "file://" and the path, its bytes other than letters, digits and
    // "-._~/" percent-encoded; and back (none for any other address, or a
    // host other than "localhost"). A query or fragment is no part of the path.
    static std::string fileURLWithPath(const std::filesystem::path& path);
    static std::optional<std::filesystem::path> pathOfFileURL(std::string_view url);
};

} // namespace vantle
