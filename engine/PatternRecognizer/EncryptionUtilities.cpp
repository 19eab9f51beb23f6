#include "EncryptionUtilities.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const EVP_CIPHER* cipherForKey(const char* key, size_t& keyLength) {
    if (!key) return nullptr;
    keyLength = std::strlen(key);
    switch (keyLength) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Runs the raw CBC transform over n bytes (a multiple of 16) from in to out;
// in and out may be the same buffer.
bool runCipher(bool encrypt, const char* key, const unsigned char* iv, const unsigned char* in,
               unsigned char* out, size_t n) {
    size_t keyLength = 0;
    const EVP_CIPHER* cipher = cipherForKey(key, keyLength);
    if (!cipher || n % 16 != 0) return false;
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    auto keyBytes = reinterpret_cast<const unsigned char*>(key);
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, iv, encrypt ? 1 : 0) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // EVP takes int lengths: feed large buffers in pieces.
    constexpr size_t kPiece = size_t(1) << 30;
    size_t done = 0;
    while (done < n) {
        size_t piece = std::min(kPiece, n - done);
        int produced = 0;
        if (EVP_CipherUpdate(ctx.get(), out + done, &produced, in + done, int(piece)) != 1 ||
            size_t(produced) != piece)
            return false;
        done += piece;
    }
    int tail = 0;
    return EVP_CipherFinal_ex(ctx.get(), out + done, &tail) == 1 && tail == 0;
}

const unsigned char kZeroIV[16] = {};

} // namespace

bool EncryptionUtilities::cbc(bool encrypt, const char* key, const unsigned char iv[16],
                              const unsigned char* in, unsigned char* out, size_t n) {
    return runCipher(encrypt, key, iv, in, out, n);
}

void* EncryptionUtilities::encrypt(const void* data, size_t n, size_t& outLength, const char* key) {
    outLength = 0;
    size_t keyLength = 0;
    if (!cipherForKey(key, keyLength) || (n > 0 && !data)) return nullptr;
    size_t total = encryptedLength(n);
    auto* buffer = static_cast<unsigned char*>(std::calloc(total, 1));
    if (!buffer) return nullptr;
    uint64_t plainLength = n;
    for (int i = 0; i < 8; ++i)
        buffer[i] = static_cast<unsigned char>(plainLength >> (8 * i));
    if (n > 0) std::memcpy(buffer + 16, data, n);
    if (!runCipher(true, key, kZeroIV, buffer, buffer, total)) {
        std::free(buffer);
        return nullptr;
    }
    outLength = total;
    return buffer;
}

void* EncryptionUtilities::decrypt(void* data, size_t n, size_t& plainLength, const char* key) {
    plainLength = 0;
    size_t keyLength = 0;
    if (!data || n < 16 || n % 16 != 0 || !cipherForKey(key, keyLength)) return nullptr;
    auto* bytes = static_cast<unsigned char*>(data);
    if (!runCipher(false, key, kZeroIV, bytes, bytes, n)) return nullptr;
    uint64_t stored = 0;
    for (int i = 0; i < 8; ++i)
        stored |= uint64_t(bytes[i]) << (8 * i);
    if (stored > n - 16) return nullptr;
    plainLength = size_t(stored);
    return bytes + 16;
}

std::string EncryptionUtilities::encryptBytes(std::string_view plain, const char* key) {
    size_t length = 0;
    void* buffer = encrypt(plain.data(), plain.size(), length, key);
    if (!buffer) return {};
    std::string result(static_cast<const char*>(buffer), length);
    std::free(buffer);
    return result;
}

std::optional<std::string> EncryptionUtilities::decryptBytes(std::string_view enciphered,
                                                             const char* key) {
    std::string copy(enciphered);
    size_t plainLength = 0;
    void* plain = decrypt(copy.data(), copy.size(), plainLength, key);
    if (!plain) return std::nullopt;
    return std::string(static_cast<const char*>(plain), plainLength);
}
