#include "VantleStringConversions.h"

VNUnicodeString NSStringToString(const std::optional<std::string>& text) {
    return text ? NSStringToString(std::string_view(*text)) : VNUnicodeString();
}

VNUnicodeString NSStringToString(std::string_view text) {
    return VNUnicodeString(std::string(text));
}

std::string StringToNSString(const VNUnicodeString& text) {
    return text.c_str();
}

std::vector<std::string> arrayWithVectorOfVNString(const std::vector<VNUnicodeString>& strings) {
    std::vector<std::string> out;
    out.reserve(strings.size());
    for (const VNUnicodeString& s : strings)
        out.push_back(StringToNSString(s));
    return out;
}
