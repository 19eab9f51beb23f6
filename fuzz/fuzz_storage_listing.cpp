// The object store's answers are outside input: listing pages, error
// documents and delete results are parsed from whatever the server sends.

#include <ObjectStorageClient.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    if (auto page = vantle::net::parseListingPage(xml)) {
        for (const auto& object : page->listing.objects)
            if (object.key.empty()) __builtin_trap();
    }
    const std::string code = vantle::net::parseStoreErrorCode(xml);
    for (char c : code)
        if (c == '<' || c == '\n') __builtin_trap();
    return 0;
}
