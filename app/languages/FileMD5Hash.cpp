/*
 * Feeds a file to OpenSSL's MD5 piece by piece, so memory use depends on the chunk size and not on
 * the file's length, then writes the digest as hex text.
 */
#include "FileMD5Hash.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace vantle {

std::optional<std::string> FileMD5HashCreateWithPath(const std::string& filePath,
                                                     std::size_t chunkSizeForReadingData) {
    const std::size_t chunkSize = chunkSizeForReadingData == 0 ? 4096 : chunkSizeForReadingData;
    // The deleter closes the file on every return path; the digest context below is freed the same
    // way.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(filePath.c_str(), "rbe"),
                                                         &std::fclose);
    if (!file) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return std::nullopt;
    std::vector<unsigned char> chunk(chunkSize);
    for (;;) {
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (n > 0 && EVP_DigestUpdate(context.get(), chunk.data(), n) != 1) return std::nullopt;
        // A short read means the end or an error, and ferror tells which. With chunks of 4096, a
        // file of 8192 bytes takes a third read, of 0 bytes, to end the loop.
        if (n < chunk.size()) {
            if (std::ferror(file.get())) return std::nullopt;
            break;
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        // High half first: the byte 0x3f gives "3", then "f".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

} // namespace vantle
