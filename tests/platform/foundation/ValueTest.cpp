/*
 * Checks how Value converts between types and compares, and how JSON text turns into Values and
 * back. The Value tests build their values directly, while the Json tests get theirs from
 * json::parse and read them with the same find, integerValue and type queries, so a change in
 * Value can fail both groups. No state is shared between the tests, so their order does not
 * matter.
 */
#include <Json.h>
#include <Value.h>

#include <gtest/gtest.h>

#include <limits>

namespace vantle {
namespace {

TEST(Value, LenientNumberReadingOfTexts) {
    struct Case {
        const char* text;
        std::int64_t integer;
        bool boolean;
    };
    const Case cases[] = {
        {"42", 42, true},
        {"  -7x", -7, true},
        {"+0012", 12, true},
        {"abc", 0, false},
        {"", 0, false},
        {"YES", 0, true},
        {"no", 0, false},
        {"true", 0, true},
        {"000", 0, false},
        {"1.9", 1, true},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max(), true},
        {"-99999999999999999999", std::numeric_limits<std::int64_t>::min(), true},
    };
    // The two readings of a text are separate: "YES" and "true" have no digits and give 0 as an
    // integer, yet count as true, while "000" is false. Reading stops at the first character that
    // does not fit, so "1.9" gives 1, and a number out of range is clamped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Value(c.text).integerValue(), c.integer);
        EXPECT_EQ(Value(c.text).boolValue(), c.boolean);
    }
}

TEST(Value, NumbersAndOtherTypesConvert) {
    EXPECT_EQ(Value(true).integerValue(), 1);
    EXPECT_EQ(Value(3.9).integerValue(), 3);
    EXPECT_TRUE(Value(std::int64_t{2}).boolValue());
    EXPECT_FALSE(Value().boolValue());
    EXPECT_EQ(Value(Array{}).integerValue(), 0);
    // 2^64-1 does not fit a signed 64-bit integer; it must clamp to 2^63-1, not wrap to -1.
    EXPECT_EQ(Value(std::numeric_limits<unsigned long long>::max()).integerValue(),
              std::numeric_limits<std::int64_t>::max());
}

TEST(Value, DictionaryLookupAndEquality) {
    Value v(Dictionary{{"a", 1}, {"b", Array{Value("x"), Value(false)}}});
    ASSERT_NE(v.find("b"), nullptr);
    EXPECT_EQ(*v.find("b"), Value(Array{Value("x"), Value(false)}));
    EXPECT_EQ(v.find("c"), nullptr);
    EXPECT_EQ(Value(1).find("a"), nullptr);
    // Equality looks at the kind as well as the number: 1, true and 1.0 all convert to the integer
    // 1 but stay unequal.
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(1), Value(1.0));
}

TEST(Json, ParsesObjectsAndKeepsNumberKinds) {
    std::optional<Value> v =
        json::parse(R"({"event":"SR","value":"3","n":2,"r":1.5,"z":null,"u":"é"})");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v->find("event"), Value("SR"));
    EXPECT_EQ(v->find("value")->integerValue(), 3);
    EXPECT_TRUE(v->find("n")->isInteger());
    EXPECT_TRUE(v->find("r")->isReal());
    EXPECT_TRUE(v->find("z")->isNull());
    EXPECT_EQ(*v->find("u"), Value("é"));
}

TEST(Json, RefusesMalformedText) {
    for (const char* text : {"", "{", "{\"a\":1} trailing", "[1,]", "{'a':1}"}) {
        SCOPED_TRACE(text);
        Error error;
        EXPECT_FALSE(json::parse(text, &error));
        EXPECT_FALSE(error.description.empty());
    }
}

TEST(Json, SerialisesCompactlyInKeyOrder) {
    Value v(Dictionary{{"value", "1"}, {"event", "SR"}, {"message", "é\n"}});
    EXPECT_EQ(json::serialize(v), "{\"event\":\"SR\",\"message\":\"é\\n\",\"value\":\"1\"}");
    // The parse result is an optional, so this also fails if the serialised text is refused.
    EXPECT_EQ(json::parse(json::serialize(v)), v);
}

} // namespace
} // namespace vantle
