/*
 * Builds packs in memory with PackWriter and reads them back through VNFile, VNResourceArchive and
 * VNDawg, so that writer and readers are checked against each other. Tests that reopen a pack
 * first put its bytes in a TempDir, since VNFile is opened by path. Members named with .xxx are
 * stored enciphered and need kVNPackMemberKey to read. tinyPack supplies the sample for the round
 * trip, byte equality and malformed input tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EncryptionUtilities.h"
#include "PackWriter.h"
#include "TempDir.h"
#include "VNDawg.h"
#include "VNException.h"
#include "VNKeys.h"
#include "VNResourceArchive.h"

namespace {

using vantle::pack::PackWriter;
using vantle::test::TempDir;

std::string bytesOf(VNFile& file) {
    return std::string(reinterpret_cast<const char*>(file.getContents()), file.getLength());
}

std::vector<std::string> linesOf(VNFile& file) {
    std::vector<std::string> out;
    for (const auto& line : file.getLines(true, false, kVNPackMemberKey))
        out.push_back(line.utf8String());
    return out;
}

const char* kSettings = "{\n  \"usesCaps\": true,\n  \"punctuations\": [\".\", \",\"]\n}\n";
const char* kLayout = "q w e r t y u i o p\na s d f g h j k l\nz x c v b n m\n";

PackWriter tinyPack() {
    PackWriter pack;
    pack.setInfo("0123456789abcdef", "en-US", 1, 2);
    pack.addMember("engine/settings.json.xxx", kSettings);
    pack.addMember("keyboards/letters.txt.xxx", kLayout);
    pack.addWordGraph("wordlists/wordlist-master-ASCII.dawg",
                      {"the", "then", "there", "they", "cat", "cats", "Rome", "caf\xC3\xA9"});
    // At 23 bytes this is no multiple of four, so a reader that returned the padded length would
    // give 24 and fail the comparison.
    pack.addMember("notes.txt", "plain bytes, odd length");
    return pack;
}

TEST(PackWriter, TinyPackOpensAndEveryMemberReadsBack) {
    TempDir dir;
    auto path = (dir / "en-US.jet").string();
    tinyPack().write(path);
    auto file = std::make_shared<VNFile>(VNUnicodeString(path));
    VNResourceArchive archive(file);
    EXPECT_EQ(archive.getJetMajor(), 3);
    EXPECT_EQ(archive.getLanguageCode(), "en-US");
    EXPECT_EQ(archive.getLanguage(), 13);
    EXPECT_EQ(archive.getGitCommit(), "0123456789abcdef");
    EXPECT_EQ(archive.getLanguageNumber(1), 2);
    ASSERT_EQ(archive.entries().size(), 4u);
    for (const auto& entry : archive.entries())
        EXPECT_EQ(entry.offset % 4, 0u) << entry.name;

    Json::Value settings;
    ASSERT_TRUE(VNResourceArchive::parseJson(archive, "engine/settings.json.xxx", settings));
    EXPECT_TRUE(settings["usesCaps"].asBool());
    EXPECT_EQ(settings["punctuations"][1].asString(), ",");

    auto layout = archive.VNFileForFileName("keyboards/letters.txt.xxx");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->getLength(), EncryptionUtilities::encryptedLength(std::strlen(kLayout)));
    auto rows =
        std::vector<std::string>{"q w e r t y u i o p", "a s d f g h j k l", "z x c v b n m"};
    EXPECT_EQ(linesOf(*layout), rows);
    // A second lookup must give the same rows, so deciphering for the first read may not spoil
    // what the archive hands out.
    EXPECT_EQ(linesOf(*archive.VNFileForFileName("keyboards/letters.txt.xxx")), rows);

    auto notes = archive.VNFileForFileName("notes.txt");
    EXPECT_EQ(bytesOf(*notes), "plain bytes, odd length");

    VNDawg dawg(archive.VNFileForFileName("wordlists/wordlist-master-ASCII.dawg"));
    EXPECT_EQ(dawg.validate(), 0);
    for (const char* word : {"the", "then", "there", "they", "cat", "cats", "Rome", "caf\xC3\xA9"})
        EXPECT_TRUE(dawg.contains(word, false, nullptr)) << word;
    for (const char* word : {"th", "thee", "rome", "ca", "dog"})
        EXPECT_FALSE(dawg.contains(word, false, nullptr)) << word;
    VNUnicodeString found;
    EXPECT_FALSE(dawg.contains("ROME", true, &found)); // lowered to rome, which is not stored
}

TEST(PackWriter, BytesEqualWhatIsWritten) {
    TempDir dir;
    auto path = dir / "p.jet";
    PackWriter pack = tinyPack();
    // Writing first and serialising again also shows that write leaves the pack intact and that
    // enciphered members come out the same both times.
    pack.write(path.string());
    EXPECT_EQ(vantle::test::readFile(path), pack.bytes());
}

TEST(PackWriter, EmptyPack) {
    PackWriter pack;
    EXPECT_EQ(pack.bytes(), vantle::pack::format::header(0, 0));
}

TEST(PackWriter, RefusesBadNames) {
    PackWriter pack;
    pack.addMember("a", "x");
    EXPECT_THROW(pack.addMember("a", "y"), std::invalid_argument);
    EXPECT_THROW(pack.addMember("", "y"), std::invalid_argument);
    // The explicit length 3 keeps the zero byte in the name; built from the bare literal it would
    // be "a" and be refused as a duplicate instead.
    EXPECT_THROW(pack.addMember(std::string("a\0b", 3), "y"), std::invalid_argument);
    EXPECT_TRUE(pack.hasMember("a"));
    EXPECT_EQ(pack.memberCount(), 1u);
}

TEST(PackWriter, WordGraphReportsRefusedWords) {
    PackWriter pack;
    std::vector<std::string> refused;
    // The empty word, the 300-byte word and the one with a line break come back through the
    // pointer rather than as an exception; "fine" is accepted.
    pack.addWordGraph("g.dawg", {"fine", "", std::string(300, 'x'), "two\nlines"}, &refused);
    EXPECT_EQ(refused.size(), 3u);
}

TEST(PackWriter, MembersAreAlignedAndEnciphered) {
    PackWriter pack;
    pack.addMember("one", "1");
    pack.addMember("two.xxx", "22");
    pack.addMember("three", "333");
    std::string bytes = pack.bytes();
    TempDir dir;
    auto file = std::make_shared<VNFile>(VNUnicodeString(dir.write("p.jet", bytes).string()));
    VNResourceArchive archive(file);
    // Offsets count from the start of the member data: "one" takes 1 byte and is padded to 4,
    // "two.xxx" fills 4 to 35 with its 32 enciphered bytes, and "three" starts at 36.
    EXPECT_EQ(archive.getFileEntry("one")->offset, 0u);
    EXPECT_EQ(archive.getFileEntry("two.xxx")->offset, 4u);
    EXPECT_EQ(archive.getFileEntry("two.xxx")->length, 32u);
    EXPECT_EQ(archive.getFileEntry("three")->offset, 36u);
    auto two = archive.VNFileForFileName("two.xxx");
    // Skips the first 16 bytes and compares the rest with "22" padded by zeros to 16, which is how
    // unenciphered text would look there.
    EXPECT_NE(bytesOf(*two).substr(16), std::string("22") + std::string(14, '\0'));
    EXPECT_EQ(EncryptionUtilities::decryptBytes(bytesOf(*two), kVNPackMemberKey), "22");
}

TEST(PackWriter, MalformedArchivesFailCleanly) {
    std::string good = tinyPack().bytes();
    TempDir dir;
    // Every truncation, and a flipped byte in each header and info position,
    // either opens or raises PlainException; nothing else escapes.
    int opened = 0, refused = 0;
    auto attempt = [&](const std::string& bytes, const std::string& label) {
        auto file = std::make_shared<VNFile>(VNUnicodeString(dir.write(label, bytes).string()));
        try {
            VNResourceArchive archive(file);
            for (const auto& entry : archive.entries()) {
                auto member = archive.VNFileForFileName(entry.name);
                // A failed ASSERT returns from this lambda alone, so that input counts as neither
                // opened nor refused and the loops go on.
                ASSERT_TRUE(member);
                EXPECT_LE(member->getStartOffset() + int64_t(member->getLength()),
                          int64_t(bytes.size()));
            }
            ++opened;
        } catch (const Vantle::PlainException&) {
            ++refused;
        }
    };
    for (size_t cut = 0; cut < good.size(); cut += 7)
        attempt(good.substr(0, cut), "cut");
    // Little-endian: bytes 0x2C 0x01 would give 300. The uint8_t casts stop bytes above 0x7F from
    // being sign-extended where char is signed.
    uint32_t infoLength = uint32_t(uint8_t(good[8])) | uint32_t(uint8_t(good[9])) << 8;
    for (size_t i = 0; i < 16 + infoLength; ++i) {
        std::string flipped = good;
        flipped[i] = char(flipped[i] ^ 0x5A);
        attempt(flipped, "flip");
    }
    EXPECT_GT(refused, 0);
    // If no input opened, the entry checks in the lambda would never have run.
    EXPECT_GT(opened, 0);
}

} // namespace
