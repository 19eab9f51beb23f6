#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "EncryptionUtilities.h"
#include "PackWriter.h"
#include "TempDir.h"
#include "VNException.h"
#include "VNKeys.h"
#include "VNResourceArchive.h"

namespace {

namespace format = vantle::pack::format;
using vantle::test::TempDir;

class ArchiveTest : public testing::Test {
protected:
    std::shared_ptr<VNFile> fileOf(const std::string& bytes) {
        auto path = dir_.write("pack" + std::to_string(++count_) + ".jet", bytes);
        return std::make_shared<VNFile>(VNUnicodeString(path.string()));
    }
    std::unique_ptr<VNResourceArchive> open(const std::string& bytes) {
        return std::make_unique<VNResourceArchive>(fileOf(bytes));
    }
    // The PlainException message of opening the bytes, or a marker.
    std::string failure(const std::string& bytes) {
        try {
            open(bytes);
        } catch (const Vantle::PlainException& e) {
            return e.message();
        }
        return "<opened>";
    }

    TempDir dir_;
    int count_ = 0;
};

std::string bytesOf(VNFile& file) {
    return std::string(reinterpret_cast<const char*>(file.getContents()), file.getLength());
}

TEST_F(ArchiveTest, HeaderChecks) {
    std::string valid = format::header(0, 0);
    ASSERT_EQ(valid.size(), 16u);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"15 bytes", valid.substr(0, 15), "archive length < 16!"},
        {"magic", "VNsb" + valid.substr(4), "invalid magic number in header!"},
        {"major 2", format::header(0, 0, 2, 0), "version.major != 3"},
        {"info past end", format::header(1, 0), "invalid info length!"},
        {"padding past end", format::header(5, 0) + std::string(5, '\xFF'),
         "invalid contents padding!"},
        {"contents past end", format::header(0, 1), "invalid contents length!"},
        {"contents past end after info", format::header(4, 4) + std::string(4, '\xFF') + "abc",
         "invalid contents length!"},
        {"huge info", format::header(0xFFFFFFFF, 0), "invalid info length!"},
        {"huge contents", format::header(0, 0xFFFFFFFF), "invalid contents length!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.bytes), c.message) << c.what;
}

TEST_F(ArchiveTest, SmallestValidArchive) {
    auto archive = open(format::header(0, 0));
    EXPECT_TRUE(archive->entries().empty());
    EXPECT_EQ(archive->getJetMajor(), 3);
    EXPECT_EQ(archive->getJetMinor(), 0);
    EXPECT_EQ(archive->getLanguageCode(), "");
    EXPECT_EQ(archive->getLanguage(), 63);
    EXPECT_EQ(archive->VNFileForFileName("anything"), nullptr);
    Json::Value value;
    EXPECT_FALSE(VNResourceArchive::parseJson(*archive, "anything", value));
}

TEST_F(ArchiveTest, MinorVersionIsReported) {
    auto archive = open(format::header(0, 0, 3, 7));
    char shown[16];
    std::snprintf(shown, sizeof shown, "%d.%d", archive->getJetMajor(), archive->getJetMinor());
    EXPECT_STREQ(shown, "3.7");
}

TEST_F(ArchiveTest, InfoOfFiveBytesMustBeFiller) {
    // L = 5: no tag fits, the five bytes must be 0xFF, the contents start at 24.
    std::string contents = "DATA";
    std::string bytes =
        format::header(5, 4) + std::string(5, '\xFF') + std::string(3, '\0') + contents;
    EXPECT_EQ(failure(bytes), "<opened>");
    std::string bad = bytes;
    bad[18] = 0;
    EXPECT_EQ(failure(bad), "less than eight bytes remaining!  Need info tag + length");
    // With a table, the member is read from offset 24.
    std::string info = format::tag(1, format::tableOfContents({{"m", 4}}));
    auto archive = open(format::archive(info + std::string(3, '\xFF'), contents));
    auto member = archive->VNFileForFileName("m");
    ASSERT_TRUE(member);
    EXPECT_EQ(bytesOf(*member), "DATA");
}

TEST_F(ArchiveTest, TagChecks) {
    auto withInfo = [](const std::string& info) { return format::archive(info, ""); };
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"unknown tag", withInfo(format::tag(9, "xxxx")), "unknown tag type!"},
        {"commit not terminated", format::header(12, 0) + format::tag(2, "abcd"),
         "git commit not zero terminated!"},
        {"commit empty", withInfo(format::tag(2, std::string(1, '\0'))),
         "git commit length is zero!"},
        {"language short", withInfo(format::tag(3, "ab")), "less than four bytes remaining!"},
        {"language not terminated",
         format::header(14, 0) + format::tag(3, std::string(4, '\0') + "en") + "\xFF\xFF",
         "language ID not zero terminated!"},
        {"language empty", withInfo(format::tag(3, format::language(""))),
         "language ID length is zero!"},
        {"toc short", withInfo(format::tag(1, "ab")), "less than four bytes remaining!"},
        {"toc count 0", withInfo(format::tag(1, format::tableOfContents({}, 0))), "tocCount == 0!"},
        {"toc count 1 of 2",
         format::archive(format::tag(1, format::tableOfContents({{"a", 1}, {"b", 1}}, 1)), "abcd"),
         "tocIndex >= tocCount"},
        {"toc length cut",
         withInfo(format::tag(1, format::tableOfContents({}, 1) + "ab") + std::string(2, '\xFF')),
         "less than four bytes remaining!"},
        {"toc name empty", format::archive(format::tag(1, format::tableOfContents({{"", 0}})), ""),
         "file name length is zero!"},
        {"toc name not terminated",
         format::header(18, 0) +
             format::tag(1, format::tableOfContents({}, 1) + std::string("\0\0\0\0ab", 6)) +
             "\xFF\xFF",
         "file name not zero terminated!"},
        // Outside input that earlier readers trusted.
        {"tag value past info",
         format::header(12, 4) + format::tag(2, "abcdefgh").substr(0, 12) +
             std::string("gh\0\0", 4),
         "info tag value runs past the info block!"},
        {"member past contents",
         format::archive(format::tag(1, format::tableOfContents({{"a", 5}})), "abcd"),
         "member runs past the contents block!"},
        {"second member past contents",
         format::archive(format::tag(1, format::tableOfContents({{"a", 3}, {"b", 2}})), "abcde"),
         "member runs past the contents block!"},
        {"huge member",
         format::archive(format::tag(1, format::tableOfContents({{"a", 0xFFFFFFFF}, {"b", 1}})),
                         "ab"),
         "member runs past the contents block!"},
        {"duplicate names",
         format::archive(format::tag(1, format::tableOfContents({{"a", 1}, {"b", 1}, {"a", 1}})),
                         std::string(12, 'x')),
         "duplicate file name in table of contents!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.bytes), c.message) << c.what;
}

TEST_F(ArchiveTest, TextMayEndAtTheByteAfterItsValue) {
    // The commit's NUL is the first byte after the value (here the padding).
    std::string bytes = format::header(10, 0) + format::tag(2, "ab") + std::string(2, '\0');
    auto archive = open(bytes);
    EXPECT_EQ(archive->getGitCommit(), "ab");
}

TEST_F(ArchiveTest, CountAboveEntriesAndOffsets) {
    // N = 3 with two entries gives two members; lengths 5 and 8 sit at 0 and 8.
    std::string contents = std::string("fives") + std::string(3, '\0') + "eightsss";
    std::string info = format::tag(1, format::tableOfContents({{"b/five", 5}, {"a/eight", 8}}, 3)) +
                       format::tag(2, format::gitCommit("c0ffee")) +
                       format::tag(3, format::language("en-US", 7, 9));
    auto archive = open(format::archive(info, contents));
    ASSERT_EQ(archive->entries().size(), 2u);
    EXPECT_STREQ(archive->entries()[0].name, "a/eight"); // sorted by name
    EXPECT_EQ(archive->getFileEntry("b/five")->offset, 0u);
    EXPECT_EQ(archive->getFileEntry("a/eight")->offset, 8u);
    EXPECT_EQ(archive->getFileEntry("A/EIGHT"), nullptr);
    auto five = archive->VNFileForFileName("b/five");
    auto eight = archive->VNFileForFileName("a/eight");
    EXPECT_EQ(bytesOf(*five), "fives");
    EXPECT_EQ(bytesOf(*eight), "eightsss");
    EXPECT_EQ(five->getName().utf8String(), archive->file()->getName().utf8String() + "->b/five");
    EXPECT_EQ(archive->getGitCommit(), "c0ffee");
    EXPECT_EQ(archive->getLanguageCode(), "en-US");
    EXPECT_EQ(archive->getLanguage(), 13);
    EXPECT_EQ(archive->getLanguageNumber(0), 7);
    EXPECT_EQ(archive->getLanguageNumber(1), 9);
    EXPECT_EQ(archive->mlockContents(), 0);
    EXPECT_EQ(archive->munlockContents(), 0);
}

TEST_F(ArchiveTest, LaterTagsReplaceEarlierOnes) {
    std::string info =
        format::tag(1, format::tableOfContents({{"old", 1}})) +
        format::tag(2, format::gitCommit("first")) + format::tag(3, format::language("de-DE")) +
        format::tag(1, format::tableOfContents({{"new", 2}})) +
        format::tag(2, format::gitCommit("second")) + format::tag(3, format::language("fr-FR"));
    auto archive = open(format::archive(info, "ab"));
    ASSERT_EQ(archive->entries().size(), 1u);
    EXPECT_EQ(archive->VNFileForFileName("old"), nullptr);
    EXPECT_EQ(bytesOf(*archive->VNFileForFileName("new")), "ab");
    EXPECT_EQ(archive->getGitCommit(), "second");
    EXPECT_EQ(archive->getLanguageCode(), "fr-FR");
}

TEST_F(ArchiveTest, LanguageTable) {
    struct Case {
        const char* tag;
        int index;
    } cases[] = {{"ar-AR", 0}, {"en-US", 13}, {"EN-US", 63}, {"en-us", 63}, {"zh-CN", 62},
                 {"de-DE", 8}, {"xx-XX", 63}, {"", 63},      {"en", 63}};
    for (const auto& c : cases)
        EXPECT_EQ(VNResourceArchive::languageIndex(c.tag), c.index) << c.tag;
}

TEST_F(ArchiveTest, ViewsOutliveTheArchive) {
    std::string info = format::tag(1, format::tableOfContents({{"m", 3}}));
    auto archive = open(format::archive(info, "xyz"));
    auto member = archive->VNFileForFileName("m");
    archive.reset();
    EXPECT_EQ(bytesOf(*member), "xyz");
}

TEST_F(ArchiveTest, JsonMembers) {
    vantle::pack::PackWriter pack;
    pack.addMember("empty.json.xxx", "");
    pack.addRawMember("zero.json.xxx", "");
    pack.addMember("settings.json.xxx", "{\"a\": 1,\n \"b\": [true]}\n");
    pack.addMember("comment.json.xxx", "{\"a\": 1}\n// trailing words\n");
    pack.addMember("commented.json.xxx", "{\"a\": // the value\n 1}\n");
    pack.addMember("broken.json.xxx", "{\"a\": ");
    auto archive = open(pack.bytes());
    Json::Value value;
    EXPECT_FALSE(VNResourceArchive::parseJson(*archive, "zero.json.xxx", value)); // not good()
    EXPECT_FALSE(VNResourceArchive::parseJson(*archive, "missing", value));
    ASSERT_TRUE(VNResourceArchive::parseJson(*archive, "settings.json.xxx", value));
    EXPECT_EQ(value["a"].asInt(), 1);
    EXPECT_TRUE(value["b"][0].asBool());
    // Joined without separators, a comment runs to the end of the text.
    Json::Value commented;
    EXPECT_FALSE(VNResourceArchive::parseJson(*archive, "commented.json.xxx", commented));
    Json::Value trailing;
    EXPECT_TRUE(VNResourceArchive::parseJson(*archive, "comment.json.xxx", trailing));
    EXPECT_EQ(trailing["a"].asInt(), 1);
    Json::Value broken;
    EXPECT_FALSE(VNResourceArchive::parseJson(*archive, "broken.json.xxx", broken));
    // Reading a member twice gives the same value.
    Json::Value again;
    ASSERT_TRUE(VNResourceArchive::parseJson(*archive, "settings.json.xxx", again));
    EXPECT_EQ(again, value);
}

TEST_F(ArchiveTest, EncipheredMemberReadTwiceThroughTwoViews) {
    vantle::pack::PackWriter pack;
    pack.addMember("layout.txt.xxx", "row one\n\nrow two\n");
    auto archive = open(pack.bytes());
    auto lines = [&] {
        std::vector<std::string> out;
        for (auto& l :
             archive->VNFileForFileName("layout.txt.xxx")->getLines(true, false, kVNPackMemberKey))
            out.push_back(l.utf8String());
        return out;
    };
    auto expected = std::vector<std::string>{"row one", "row two"};
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(lines(), expected);
}

} // namespace
