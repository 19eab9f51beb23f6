/*
 * Checks VNFile as a mapped file, as a window into another VNFile, and as a source of text lines
 * that may first be deciphered or inflated. Each test writes its own bytes to a temporary
 * directory, so the expected lengths, offsets and contents are known exactly. A view points into
 * its parent's bytes without copying them and holds the parent, which is why parents are made as
 * shared pointers. Failures arrive as FileException, and the tests compare the message text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EncryptionUtilities.h"
#include "TempDir.h"
#include "VNException.h"
#include "VNFile.h"
#include "VNKeys.h"

namespace {

using vantle::test::TempDir;

std::string fileError(const std::function<void()>& body) {
    try {
        body();
    } catch (const Vantle::FileException& e) {
        return e.message();
    }
    return "<no FileException>";
}

std::vector<std::string> utf8Lines(const std::vector<VNUnicodeString>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        out.push_back(line.utf8String());
    return out;
}

TEST(VNFile, MapsAWholeFile) {
    TempDir dir;
    auto path = dir.write("a.bin", "hello world");
    // The count is static, so it is compared with its value before this object was made.
    int before = VNFile::nVNFiles;
    VNFile file(VNUnicodeString(path.string()));
    EXPECT_EQ(VNFile::nVNFiles, before + 1);
    EXPECT_EQ(file.getLength(), 11u);
    EXPECT_TRUE(file.good());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.getContents(true)), 11),
              "hello world");
    EXPECT_EQ(file.getContents(false), file.getContents(true)); // fetched once
    EXPECT_EQ(file.getContentsWithOffset(6), file.getContents() + 6);
    // An offset equal to the length is allowed and points just past the last byte; 12 is the first
    // one refused.
    EXPECT_EQ(file.getContentsWithOffset(11), file.getContents() + 11);
    EXPECT_EQ(fileError([&] { file.getContentsWithOffset(12); }), "invalid offset.");
    EXPECT_EQ(fileError([&] { file.getContentsWithOffset(-1); }), "invalid offset.");
    EXPECT_EQ(file.getName().utf8String(), path.string());
}

TEST(VNFile, EmptyFileIsNotGood) {
    TempDir dir;
    VNFile file(VNUnicodeString(dir.write("empty", "").string()));
    EXPECT_EQ(file.getLength(), 0u);
    EXPECT_FALSE(file.good());
}

TEST(VNFile, OpeningErrors) {
    TempDir dir;
    EXPECT_EQ(fileError([&] { VNFile f(VNUnicodeString((dir / "missing").string())); }),
              "open() failed.");
    EXPECT_EQ(fileError([&] { VNFile f(VNUnicodeString(dir.path().string())); }), "not a file");
}

TEST(VNFile, Views) {
    TempDir dir;
    auto parent = std::make_shared<VNFile>(VNUnicodeString(dir.write("p", "0123456789").string()));
    VNFile view(parent, "member", 3, 4);
    EXPECT_EQ(view.getLength(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.getContents()), 4), "3456");
    EXPECT_EQ(view.getContents(), parent->getContents() + 3);
    EXPECT_EQ(view.getName().utf8String(), parent->getName().utf8String() + "->member");
    // With no length given, a view asks for the parent's full length, not for what remains after
    // the offset. That works at offset 0, but the same call at offset 2 further down raises, since
    // 10 bytes are wanted and 8 are left.
    VNFile whole(parent, "all", 0);
    EXPECT_EQ(whole.getLength(), 10u);
    VNFile atEnd(parent, "end", 10, 0);
    EXPECT_FALSE(atEnd.good());

    // At offset 7 only 3 of the 10 bytes remain, so 4 are too many. A length beyond the whole
    // parent has a message of its own, and an offset past the end is refused even for zero bytes.
    struct Case {
        int64_t offset;
        size_t length;
        const char* message;
    } cases[] = {
        {7, 4, "requested length > remaining length"},
        {0, 11, "length > originsLength"},
        {-1, 1, "invalid offset."},
        {11, 0, "invalid offset."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileError([&] { VNFile f(parent, "x", c.offset, c.length); }), c.message)
            << c.offset << " " << c.length;
    EXPECT_EQ(fileError([&] { VNFile f(parent, "x", 2); }), "requested length > remaining length");
    EXPECT_EQ(fileError([&] { VNFile f(nullptr, "x", 0, 0); }), "_parent == NULL");
}

TEST(VNFile, ViewKeepsParentAlive) {
    TempDir dir;
    auto parent = std::make_shared<VNFile>(VNUnicodeString(dir.write("p", "abcdef").string()));
    auto view = std::make_shared<VNFile>(parent, "m", 2, 2);
    parent.reset();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view->getContents()), 2), "cd");
}

// The text has an empty line between a and b, which does not appear in the result. Reading again
// matters because deciphering inside the mapped bytes would leave plain text there, and the next
// call would decipher that.
TEST(VNFile, GetLinesOfAnEncipheredMember) {
    TempDir dir;
    std::string member = EncryptionUtilities::encryptBytes("a\n\nb\n", kVNPackMemberKey);
    auto file = std::make_shared<VNFile>(VNUnicodeString(dir.write("m.xxx", member).string()));
    auto expected = std::vector<std::string>{"a", "b"};
    EXPECT_EQ(utf8Lines(file->getLines(true, false, kVNPackMemberKey)), expected);
    // A second reading, directly and through another view, gives the same lines.
    EXPECT_EQ(utf8Lines(file->getLines(true, false, kVNPackMemberKey)), expected);
    VNFile view(file, "again", 0, file->getLength());
    EXPECT_EQ(utf8Lines(view.getLines(true, false, kVNPackMemberKey)), expected);
    // The mapping still holds the enciphered bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->getContents()), member.size()),
              member);
}

TEST(VNFile, GetLinesPlainKeepsCarriageReturnBeforeLineFeedTogether) {
    TempDir dir;
    VNFile file(VNUnicodeString(dir.write("plain", "x\ny\r\nz").string()));
    auto lines = utf8Lines(file.getLines(false, false, nullptr));
    // A line feed on its own ends a line, while one after a carriage return does not, so three
    // visible letters give two lines.
    EXPECT_EQ(lines, (std::vector<std::string>{"x", "y\r\nz"}));
}

TEST(VNFile, MalformedEncipheredMembersRaise) {
    TempDir dir;
    std::string good = EncryptionUtilities::encryptBytes("0123456789abcdefXYZ", kVNPackMemberKey);
    // The extra "tail" lets a view four bytes longer than the member fit in the parent.
    auto parent = std::make_shared<VNFile>(VNUnicodeString(dir.write("m", good + "tail").string()));
    struct Case {
        size_t length;
    } cases[] = {{0}, {15}, {17}, {good.size() - 1}, {good.size() + 4}};
    for (const auto& c : cases) {
        // The view is made outside fileError, so an exception from its constructor would fail the
        // test instead of passing for the one expected from getLines.
        VNFile view(parent, "m", 0, c.length);
        std::string message = fileError([&] { view.getLines(true, false, kVNPackMemberKey); });
        EXPECT_NE(message, "<no FileException>") << c.length;
    }
    // Cut to its first two blocks, the stored length (19) exceeds 32 - 16.
    VNFile cut(parent, "m", 0, 32);
    EXPECT_EQ(fileError([&] { cut.getLines(true, false, kVNPackMemberKey); }),
              "Enciphered member's stored length exceeds its data.");
    VNFile whole(parent, "m", 0, good.size());
    EXPECT_EQ(utf8Lines(whole.getLines(true, false, kVNPackMemberKey)),
              std::vector<std::string>{"0123456789abcdefXYZ"});
}

TEST(VNFile, InflateFailureRaises) {
    TempDir dir;
    VNFile file(VNUnicodeString(dir.write("z", "not zlib").string()));
    // Deciphering is off and inflating is on, so no key is needed and the bytes go to the inflater
    // as they are.
    EXPECT_EQ(fileError([&] { file.getLines(false, true, nullptr); }),
              "Failed to decompress file.");
}

TEST(VNFile, LockAndCleanup) {
    TempDir dir;
    VNFile file(VNUnicodeString(dir.write("l", std::string(5000, 'q')).string()));
    EXPECT_EQ(file.mlockContents(), 0);
    EXPECT_EQ(file.munlockContents(), 0);
    // This has to come last: afterwards the object still exists, but asking for its contents
    // raises instead of returning a pointer to released memory.
    file.cleanup();
    EXPECT_EQ(fileError([&] { file.getContents(); }), "fd not valid.");
}

} // namespace
