/*
 * Checks that VNJsonReader refuses deeply nested text with a plain error, and compares what its
 * default, lenient mode accepts with what Strict accepts.
 */
#include "VNJsonReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The innermost 1 counts as a level, so only depth - 1 brackets are opened: nested(3, "[", "]")
// gives [[1]]. At the limit of 64 that is 63 brackets.
std::string nested(int depth, const char* open, const char* close) {
    std::string text;
    for (int i = 1; i < depth; ++i)
        text += open;
    text += "1";
    for (int i = 1; i < depth; ++i)
        text += close;
    return text;
}

TEST(VNJsonReader, NestingPastTheLimitIsRefusedNotRecursedInto) {
    for (auto [open, close] : {std::pair{"[", "]"}, std::pair{"{\"a\":", "}"}}) {
        Json::Value value;
        std::string errors;
        EXPECT_TRUE(
            VNJsonReader::parse(nested(VNJsonReader::kMaxDepth, open, close), value, &errors))
            << errors;
        // A million levels would overflow the stack of a reader without a
        // limit, and of any code walking what it read.
        for (int depth : {VNJsonReader::kMaxDepth + 1, 1000000}) {
            // value still holds the result of the successful parse above, so a refusal has to
            // reset it to null.
            EXPECT_FALSE(VNJsonReader::parse(nested(depth, open, close), value, &errors)) << depth;
            EXPECT_EQ(errors, "nested deeper than 64 levels");
            EXPECT_TRUE(value.isNull());
        }
    }
}

TEST(VNJsonReader, TheModesDifferOnlyWhereTheySay) {
    // Both modes take comments. Strict alone refuses text after the value, a repeated key and a
    // bare number at the top.
    struct Case {
        const char* text;
        bool lenient;
        bool strict;
    } cases[] = {
        {"{\"a\": 1} // a comment", true, true},
        {"/* before */ [1, 2]", true, true},
        {"{\"a\": 1} trailing", true, false},
        {"{\"a\": 1, \"a\": 2}", true, false},
        {"3", true, false},
        {"{\"a\": }", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        Json::Value value;
        std::string errors;
        EXPECT_EQ(VNJsonReader::parse(c.text, value, &errors), c.lenient) << c.text;
        EXPECT_EQ(VNJsonReader::parse(c.text, value, &errors, VNJsonReader::Mode::Strict), c.strict)
            << c.text;
        if (!c.strict) {
            EXPECT_FALSE(errors.empty()) << c.text;
        }
    }
    Json::Value value;
    std::string errors;
    ASSERT_FALSE(VNJsonReader::parse("{\n  \"a\": 1,\n  \"b\" 2\n}", value, &errors));
    // jsoncpp names where it stopped.
    EXPECT_NE(errors.find("Line 3"), std::string::npos) << errors;
    ASSERT_TRUE(VNJsonReader::parse("{\"a\": 1, \"a\": 2}", value));
    // When a key is repeated, the lenient mode keeps the last value.
    EXPECT_EQ(value["a"].asInt(), 2);
}

} // namespace
