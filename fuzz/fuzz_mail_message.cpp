// Mail comes from anyone who can send the user a message: reading it must
// never crash, and everything it yields must be valid UTF-8.

#include <Charset.h>
#include <HTMLFlattener.h>
#include <MessageParser.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vantle::MessageParser parser(bytes);
    auto html = parser.htmlRendering();
    std::string text = parser.plainTextBodyRendering();
    if (!vantle::isValidUTF8(text) || !vantle::isValidUTF8(parser.header().subject)) std::abort();
    if (html) {
        if (!vantle::isValidUTF8(*html)) std::abort();
        std::string flat = vantle::HTMLFlattener::flatten(*html, {.keepBlockquotes = false, .keepLinkAddresses = false});
        if (!vantle::isValidUTF8(flat)) std::abort();
    }
    // The same bytes as HTML and as a header line.
    if (!vantle::isValidUTF8(vantle::HTMLFlattener::flatten(bytes))) std::abort();
    if (!vantle::isValidUTF8(vantle::decodeHeaderText(bytes))) std::abort();
    return 0;
}
