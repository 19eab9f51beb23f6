/*
 * Checks that property lists survive being written and read as XML, that binary lists can be read,
 * and that bad input ends in an error instead of a crash. Values go through the text functions
 * directly or through files in the fixture's home folder. Where a call takes an Error, a refusal
 * must also fill in its description.
 */
#include "FoundationTestSupport.h"

#include <FileSystem.h>
#include <PropertyList.h>

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantle {
namespace {

using PropertyListTest = test::FoundationTest;

// Covers the kinds of value a list can hold, with the awkward cases among them: a number too large
// for 32 bits, markup and quote characters, bytes that are not text, and nested and empty
// containers.
Value sample() {
    return Value(Dictionary{
        {"bool", true},
        {"int", 42},
        {"negative", -5},
        {"big", std::int64_t{1} << 40},
        {"real", 2.5},
        {"text", "Grüße <&> \"quoted\""},
        {"data", Data{0, 1, 2, 255}},
        {"date", Date{1420070400.0}}, // XML dates keep whole seconds
        {"array", Array{Value("a"), Value(1), Value(Dictionary{{"nested", false}})}},
        {"empty", Dictionary{}},
    });
}

TEST_F(PropertyListTest, XmlRoundTripKeepsEveryType) {
    std::optional<std::string> xml = plist::toXml(sample());
    ASSERT_TRUE(xml);
    EXPECT_NE(xml->find("<plist"), std::string::npos);
    EXPECT_EQ(plist::parse(*xml), sample());
}

TEST_F(PropertyListTest, ReadsBinaryLists) {
    // The list is built with libplist itself, so the parser is tested on bytes that our own code
    // did not produce.
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "word", plist_new_string("hello"));
    plist_dict_set_item(dict, "count", plist_new_uint(7));
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bin, &length);
    plist_free(dict);
    ASSERT_NE(bin, nullptr);
    // The buffer belongs to libplist, so the bytes are copied before it is freed.
    std::string bytes(bin, length);
    plist_to_bin_free(bin);
    EXPECT_EQ(plist::parse(bytes), Value(Dictionary{{"word", "hello"}, {"count", 7}}));
}

// Builds a small binary list by hand: an 8-byte header, the objects, one byte of offset per
// object, and a 32-byte trailer. Offsets count from the start of the file, so the first object is
// at 8. With two bytes of objects the offset table starts at 10.
std::string binaryList(const std::string& objects, const std::vector<unsigned char>& offsets,
                       unsigned char top = 0) {
    std::string bytes = "bplist00" + objects;
    std::size_t table = bytes.size();
    for (unsigned char o : offsets)
        bytes += static_cast<char>(o);
    std::string trailer(32, '\0');
    trailer[6] = 1; // offset size
    trailer[7] = 1; // reference size
    // Only one byte of each of these fields is filled in, so the object count and the table
    // position must stay below 256.
    trailer[15] = static_cast<char>(offsets.size());
    trailer[23] = static_cast<char>(top);
    trailer[31] = static_cast<char>(table);
    return bytes + trailer;
}

TEST_F(PropertyListTest, MalformedBinaryListsAreRefusedNotFatal) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The lengths are given because some literals contain zero bytes, where a plain string would
    // end. The overlong string is split before "abc" so that those letters are not taken as
    // further hex digits. In the offset case the whole list is 8 + 1 + 1 + 32 = 42 bytes, so 200
    // points far outside it.
    const Case cases[] = {
        {"array holding itself", binaryList(std::string("\xA1\x00", 2), {8})},
        {"reference out of range", binaryList(std::string("\xA1\x05", 2), {8})},
        {"offset past the table", binaryList(std::string("\x09", 1), {200})},
        {"number key", binaryList(std::string("\xD1\x01\x01\x10\x07", 5), {8, 11})},
        {"string past its end", binaryList(std::string("\x5F\x10\x40"
                                                       "abc",
                                                       6),
                                           {8})},
        {"short", "bplist00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        EXPECT_FALSE(plist::parse(c.bytes, &error));
        EXPECT_FALSE(error.description.empty());
    }
    // One object used both as a key and as a value is fine.
    std::optional<Value> shared =
        plist::parse(binaryList(std::string("\xD1\x01\x01\x51k", 5), {8, 11}));
    // The first object takes three bytes from 8, so the second is at 11. Both references lead to
    // it, which makes "k" the key and the value.
    EXPECT_EQ(shared, Value(Dictionary{{"k", "k"}}));
    // UTF-16 text, with an unpaired surrogate replaced.
    std::optional<Value> text =
        plist::parse(binaryList(std::string("\x64\x00h\xD8\x3D\xDE\x00\xD8\x00", 9), {8}));
    // The valid surrogate pair becomes one four-byte character; only the lone half at the end is
    // replaced.
    EXPECT_EQ(text, Value("h\xF0\x9F\x98\x80\xEF\xBF\xBD"));
}

TEST_F(PropertyListTest, TextIllegalInXmlIsReplacedSoTheListStaysReadable) {
    // The zero byte is added as a string of its own, since a literal would end there. Each illegal
    // piece should become one replacement character: three between "ok" and "end", and one after.
    std::string bad =
        std::string("ok") + '\x01' + "\xC3" + std::string(1, '\0') + "end\xEF\xBF\xBF";
    Value v(Dictionary{
        {"word", bad}, {std::string("key\x02"), "value"}, {"fine", "emoji \xF0\x9F\x98\x80"}});
    std::filesystem::path file = home / "list.plist";
    ASSERT_FALSE(plist::writeFile(v, file));
    std::optional<Value> back = plist::readFile(file);
    ASSERT_TRUE(back);
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(*back->find("word"),
              Value("ok" + replacement + replacement + replacement + "end" + replacement));
    // Keys are repaired in the same way as values.
    EXPECT_NE(back->find("key" + replacement), nullptr);
    EXPECT_EQ(*back->find("fine"), Value("emoji \xF0\x9F\x98\x80"));
}

TEST_F(PropertyListTest, RefusesWhatAListCannotHold) {
    // Null is refused at the top and also when nested, and infinity is refused as a number.
    for (const Value& v : {Value(), Value(Array{Value()}), Value(Dictionary{{"x", Value()}}),
                           Value(std::numeric_limits<double>::infinity())}) {
        Error error;
        EXPECT_FALSE(plist::toXml(v, &error));
        EXPECT_FALSE(error.description.empty());
    }
}

TEST_F(PropertyListTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFiles) {
    std::filesystem::path file = home / "atomic.plist";
    ASSERT_FALSE(plist::writeFile(Value(Dictionary{{"v", 1}}), file));
    ASSERT_FALSE(plist::writeFile(Value(Dictionary{{"v", 2}}), file));
    EXPECT_EQ(plist::readFile(file), Value(Dictionary{{"v", 2}}));
    // The target must be the only entry, so a temporary file left by either write would show up
    // here.
    EXPECT_EQ(fs::listDirectory(home.path()), std::vector<std::string>{"atomic.plist"});
}

TEST_F(PropertyListTest, DamagedOrMissingFilesGiveErrors) {
    struct Case {
        const char* name;
        const char* bytes;
    };
    for (const Case& c : {Case{"empty", ""}, Case{"garbage", "not a list"},
                          Case{"truncated", "<?xml version=\"1.0\"?><plist><dict><key>a</key>"},
                          Case{"badbinary", "bplist00\x01\x02"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = home.write(c.name, c.bytes);
        Error error;
        EXPECT_FALSE(plist::readFile(file, &error));
        EXPECT_FALSE(error.description.empty());
    }
    Error error;
    EXPECT_FALSE(plist::readFile(home / "missing", &error));
    // A missing file is reported as a system error, which lets callers tell it from a damaged one.
    EXPECT_EQ(error.domain, kPosixErrorDomain);
}

} // namespace
} // namespace vantle
