/*
 * Checks the AES-CBC helper at two levels: the raw transform against published vectors, and the
 * enciphered format built on it, which puts a 16-byte length header before the zero-padded data.
 * The raw transform also serves as a tool, building expected output and images with a chosen
 * header that the normal encrypt call would not produce. Keys are passed as C strings, so their
 * length picks the cipher. Buffers from encrypt belong to the caller, and decrypt returns a
 * pointer into the buffer it was given.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "EncryptionUtilities.h"
#include "VNKeys.h"

namespace {

// Turns each pair of digits into one byte, so "603d" becomes 0x60 and 0x3d. A single digit left at
// the end is ignored, and a pair that does not start with a hex digit makes stoi throw.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// NIST SP 800-38A, F.2.5 CBC-AES256.Encrypt.
TEST(EncryptionUtilities, Aes256CbcKnownAnswer) {
    std::string key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    // The key goes in as a C string, so a zero byte inside it would cut it short. The check shows
    // that all 32 bytes count, which selects AES-256.
    ASSERT_EQ(std::strlen(key.c_str()), 32u);
    std::string iv = fromHex("000102030405060708090a0b0c0d0e0f");
    std::string plain = fromHex("6bc1bee22e409f96e93d7e117393172a"
                                "ae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52ef"
                                "f69f2445df4f9b17ad2b417be66c3710");
    std::string expected = fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"
                                   "9cfc4e967edb808d679f777bc6702c7d"
                                   "39f23369a9d9bacfa530e26304231461"
                                   "b2eb05e2c39be9fcda6c19078c6a9d1b");
    // The IV begins with a zero byte and is therefore passed as raw bytes, not as a string.
    auto ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
    // The raw transform adds no padding: the 64 bytes of input are four whole blocks and the
    // output has the same size.
    std::string out(plain.size(), '\0');
    ASSERT_TRUE(EncryptionUtilities::cbc(
        true, key.c_str(), ivBytes, reinterpret_cast<const unsigned char*>(plain.data()),
        reinterpret_cast<unsigned char*>(out.data()), plain.size()));
    EXPECT_EQ(out, expected);
    // Input and output are the same buffer, so this also checks that deciphering in place works.
    ASSERT_TRUE(EncryptionUtilities::cbc(false, key.c_str(), ivBytes,
                                         reinterpret_cast<const unsigned char*>(out.data()),
                                         reinterpret_cast<unsigned char*>(out.data()), out.size()));
    EXPECT_EQ(out, plain);
}

// The format is the raw transform from a zero IV over the header block and
// the zero-padded data.
TEST(EncryptionUtilities, FormatIsHeaderThenPaddedDataInOneChain) {
    std::string key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    std::string data = "seventeen bytes!!";
    // The 17 bytes of data pad to 32, and the header block adds 16, which makes 48.
    std::string plain(48, '\0');
    // The length sits in the header with its low byte first. For 17 the other header bytes stay
    // zero.
    plain[0] = char(data.size());
    plain.replace(16, data.size(), data);
    unsigned char zero[16] = {};
    std::string expected(plain.size(), '\0');
    ASSERT_TRUE(EncryptionUtilities::cbc(
        true, key.c_str(), zero, reinterpret_cast<const unsigned char*>(plain.data()),
        reinterpret_cast<unsigned char*>(expected.data()), plain.size()));
    EXPECT_EQ(EncryptionUtilities::encryptBytes(data, key.c_str()), expected);
}

// The size is 16 for the header plus the data rounded up to whole blocks: 16 bytes give 32, 17
// give 48, and empty data gives the header alone.
TEST(EncryptionUtilities, EncipheredSizes) {
    struct Case {
        size_t plain, enciphered;
    } cases[] = {{0, 16}, {1, 32}, {15, 32}, {16, 32}, {17, 48}, {32, 48}, {33, 64}};
    for (const auto& c : cases) {
        std::string data(c.plain, 'x');
        size_t length = 0;
        void* out =
            EncryptionUtilities::encrypt(data.data(), data.size(), length, kVNPackMemberKey);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(length, c.enciphered) << c.plain;
        EXPECT_EQ(EncryptionUtilities::encryptedLength(c.plain), c.enciphered);
        // Starts at a value no case expects, so a call that left it unset would be noticed.
        size_t plainLength = 99;
        void* back = EncryptionUtilities::decrypt(out, length, plainLength, kVNPackMemberKey);
        // Deciphering happens in place and the result points just past the header, so there is one
        // buffer to free and it must outlive every use of the result.
        ASSERT_EQ(back, static_cast<char*>(out) + 16);
        EXPECT_EQ(plainLength, c.plain);
        EXPECT_EQ(std::string(static_cast<char*>(back), plainLength), data);
        std::free(out);
    }
}

TEST(EncryptionUtilities, KeyLengthSelectsTheCipher) {
    // Keys of 16 and 24 characters select AES-128 and AES-192. The block size is 16 for both, so
    // five bytes still become 32.
    for (const char* key : {"0123456789abcdef", "0123456789abcdef01234567"}) {
        std::string enciphered = EncryptionUtilities::encryptBytes("hello", key);
        EXPECT_EQ(enciphered.size(), 32u);
        EXPECT_EQ(EncryptionUtilities::decryptBytes(enciphered, key), "hello");
    }
    // The starting 7 shows that a refused key, here of nine characters, sets the length to zero
    // besides returning null.
    size_t length = 7;
    EXPECT_EQ(EncryptionUtilities::encrypt("x", 1, length, "short key"), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(EncryptionUtilities, DecryptRefusesMalformedInput) {
    std::string good = EncryptionUtilities::encryptBytes("hello", kVNPackMemberKey);
    size_t plainLength = 0;
    // Fifteen bytes cannot hold the header block.
    std::string shorter = good.substr(0, 15);
    EXPECT_EQ(
        EncryptionUtilities::decrypt(shorter.data(), shorter.size(), plainLength, kVNPackMemberKey),
        nullptr);
    // At 33 bytes the input is not a whole number of blocks.
    std::string ragged = good + "x";
    EXPECT_EQ(
        EncryptionUtilities::decrypt(ragged.data(), ragged.size(), plainLength, kVNPackMemberKey),
        nullptr);
    // Deciphered with the wrong key, the stored length is garbage and exceeds the data.
    EXPECT_FALSE(EncryptionUtilities::decryptBytes(good, "plovern/CASTLE_HARBOR_LAMPS_WIRX"));
    // A stored length beyond n - 16.
    std::string header(16, '\0');
    // The header claims 17 bytes where 16 follow. It is enciphered with the right key, so the
    // length check is what has to refuse it.
    header[0] = 17;
    std::string forged = header + std::string(16, 'y');
    unsigned char zero[16] = {};
    std::string enciphered(forged.size(), '\0');
    ASSERT_TRUE(EncryptionUtilities::cbc(
        true, kVNPackMemberKey, zero, reinterpret_cast<const unsigned char*>(forged.data()),
        reinterpret_cast<unsigned char*>(enciphered.data()), forged.size()));
    EXPECT_FALSE(EncryptionUtilities::decryptBytes(enciphered, kVNPackMemberKey));
    // The largest length that fits, 16, is accepted, which pins the limit from the other side.
    header[0] = 16;
    forged = header + std::string(16, 'y');
    ASSERT_TRUE(EncryptionUtilities::cbc(
        true, kVNPackMemberKey, zero, reinterpret_cast<const unsigned char*>(forged.data()),
        reinterpret_cast<unsigned char*>(enciphered.data()), forged.size()));
    EXPECT_EQ(EncryptionUtilities::decryptBytes(enciphered, kVNPackMemberKey),
              std::string(16, 'y'));
}

// The length selects the cipher, so a change in the length of either key would change the cipher
// or have the key refused.
TEST(EncryptionUtilities, KeysAreThirtyTwoCharacters) {
    EXPECT_EQ(std::strlen(kVNPackMemberKey), 32u);
    EXPECT_EQ(std::strlen(kVNEventsFileKey), 32u);
}

} // namespace
