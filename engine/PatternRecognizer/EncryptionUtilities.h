#pragma once
// The engine's enciphered format (".xxx" pack members and the usage-events
// file): AES-CBC from a zero IV, no padding, over a 16-byte header block that
// holds the plain length (64-bit little-endian, then eight zero bytes),
// followed by the data padded with zeros to a multiple of 16. The key's
// length (16, 24 or 32 bytes, up to its first NUL) selects AES-128/192/256.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class EncryptionUtilities {
public:
    // Size of the enciphered form of n plain bytes: 16 + n rounded up to 16.
    static size_t encryptedLength(size_t n) { return (16 + n + 15) / 16 * 16; }

    // A malloc'ed buffer (the caller frees it) with the enciphered form of
    // the n bytes; outLength receives its length. Null (outLength 0) when the
    // key has an unusable length or the cipher fails.
    static void* encrypt(const void* data, size_t n, size_t& outLength, const char* key);

    // Deciphers the n bytes in place and returns data + 16, the first plain
    // byte; plainLength receives the stored plain length. Returns null (and
    // plainLength 0) without touching anything past the n bytes when n is
    // below 16 or not a multiple of 16, when the key is unusable, or when the
    // stored plain length exceeds n - 16 (the bytes are then deciphered but
    // not to be trusted).
    static void* decrypt(void* data, size_t n, size_t& plainLength, const char* key);

    // The raw transform: AES-CBC without padding from the given IV over n
    // bytes (a multiple of 16); in and out may be the same buffer.
    static bool cbc(bool encrypt, const char* key, const unsigned char iv[16],
                    const unsigned char* in, unsigned char* out, size_t n);

    // Convenience forms over strings of bytes.
    static std::string encryptBytes(std::string_view plain, const char* key);
    static std::optional<std::string> decryptBytes(std::string_view enciphered, const char* key);
};
