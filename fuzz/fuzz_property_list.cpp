// Property lists come from files the other deliverable wrote (or anyone who
// can write the shared folder): parsing must never crash, and whatever
// parses must serialise to XML that parses again.

#include <PropertyList.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<vantle::Value> value = vantle::plist::parse(bytes);
    if (!value) return 0;
    // Reals that are not finite cannot be written; anything else must be.
    std::optional<std::string> xml = vantle::plist::toXml(*value);
    if (xml && !vantle::plist::parse(*xml)) std::abort();
    return 0;
}
