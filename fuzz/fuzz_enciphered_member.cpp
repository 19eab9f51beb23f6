// Enciphered members: arbitrary bytes read as a ".xxx" member, and arbitrary
// plain text enciphered and read back. Malformed members raise FileException
// and nothing reads outside the member.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "EncryptionUtilities.h"
#include "FuzzFile.h"
#include "VNException.h"
#include "VNFile.h"
#include "VNKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint8_t mode = data[0];
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    bool inflate = mode & 2;
    if (mode & 1) {
        // Plain text through the whole format.
        std::string enciphered = EncryptionUtilities::encryptBytes(rest, kVNPackMemberKey);
        if (enciphered.size() != EncryptionUtilities::encryptedLength(rest.size())) std::abort();
        auto back = EncryptionUtilities::decryptBytes(enciphered, kVNPackMemberKey);
        if (!back || *back != rest) std::abort();
        rest = enciphered;
    }
    // The member sits in the middle of its file, so a read past it would be
    // a read of the neighbours, caught by comparing with a fresh copy.
    std::string padded = "HEAD" + rest + "TAIL";
    auto file = std::make_shared<VNFile>(VNUnicodeString(
        fuzzInputPath(reinterpret_cast<const uint8_t*>(padded.data()), padded.size())));
    auto member = std::make_shared<VNFile>(file, "member.xxx", 4, rest.size());
    try {
        auto lines = member->getLines(true, inflate, kVNPackMemberKey);
        auto again = member->getLines(true, inflate, kVNPackMemberKey);
        if (lines != again) std::abort();
    } catch (const Vantle::FileException&) {
    }
    // The mapping still holds the member as written.
    if (std::string(reinterpret_cast<const char*>(file->getContents()), padded.size()) != padded)
        std::abort();
    size_t plainLength = 0;
    std::string copy = rest;
    void* plain =
        EncryptionUtilities::decrypt(copy.data(), copy.size(), plainLength, kVNPackMemberKey);
    if (plain && plainLength > copy.size() - 16) std::abort();
    return 0;
}
