#include "VantleProcess.h"

#include <Paths.h>

namespace vantle {

namespace {

unsigned char keyAt(std::size_t i) {
    return static_cast<unsigned char>(0x5B + 13 * i);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

bool isContainer() {
    return Bundle::mainIdentifier() == VANTLE_CONTAINER_BUNDLE_ID;
}
bool isExtension() {
    return Bundle::mainIdentifier() == VANTLE_EXTENSION_BUNDLE_ID;
}

std::string encode(std::string_view plain) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(plain.size() * 2);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(plain[i]) ^ keyAt(i);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string decode(std::string_view scrambled) {
    if (scrambled.size() % 2 != 0) return {};
    std::string out;
    out.reserve(scrambled.size() / 2);
    for (std::size_t i = 0; i < scrambled.size(); i += 2) {
        int hi = hexDigit(scrambled[i]);
        int lo = hexDigit(scrambled[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out += static_cast<char>(static_cast<unsigned char>(hi * 16 + lo) ^ keyAt(i / 2));
    }
    return out;
}

} // namespace vantle
