/*
 * Checks the text-input wire format without sockets: encode and decode must be inverses for valid
 * messages, and decode must refuse malformed lines with an error that leaks none of their content.
 * The remaining tests cover default traits, cutting UTF-16 text to a limit, and LineBuffer, which
 * turns arbitrary chunks back into lines. Encoded messages end in a newline, while decode and
 * nextLine deal in lines without it.
 */
#include <TextInputWire.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantle::textinput {
namespace {

Message make(Message::Type type, std::int64_t field) {
    return Message::of(type, field);
}

TEST(TextInputWireTest, EveryMessageComesBackFromItsLine) {
    std::vector<Message> messages;
    Message focus = make(Message::Type::Focus, 3);
    focus.traits = {KeyboardType::EmailAddress, ReturnKeyType::Send, AutocapitalizationType::None,
                    static_cast<AutocorrectionType>(42), true}; // an unnamed value passes
    messages.push_back(focus);
    Message state = make(Message::Type::State, 3);
    state.before = "caf\xC3\xA9 \"quoted\"\nline"; // escapes stay on one line
    state.after = std::nullopt;
    state.selection = {6, 2};
    state.applied = 17;
    // This message has to stay at index 1, because the exact-text check at the end of the test
    // encodes messages[1].
    messages.push_back(state);
    state.before = "";
    state.after = "\xF0\x9F\x98\x80";
    messages.push_back(state); // an empty side is not a missing one
    Message notice = make(Message::Type::Notice, 3);
    for (Notice n : {Notice::SelectionWillChange, Notice::TextWillChange, Notice::TextDidChange,
                     Notice::SelectionDidChange}) {
        notice.notice = n;
        messages.push_back(notice);
    }
    messages.push_back(make(Message::Type::Blur, 3));
    Message serving = make(Message::Type::Serving, 3);
    serving.text = "com.example.keyboard";
    messages.push_back(serving);
    Message insert = make(Message::Type::Insert, 3);
    insert.seq = 1;
    insert.text = "a\tb\\";
    messages.push_back(insert);
    Message erase = make(Message::Type::DeleteBackward, 3);
    erase.seq = 2;
    messages.push_back(erase);
    Message adjust = make(Message::Type::Adjust, 3);
    adjust.seq = 3;
    // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit an int,
    // so negating it would not give an int constant.
    adjust.offset = -2147483647 - 1;
    messages.push_back(adjust);
    messages.push_back(make(Message::Type::NextInputMode, 3));

    for (const Message& m : messages) {
        const std::string line = encode(m);
        ASSERT_EQ(line.back(), '\n');
        // The first newline must also be the last byte. A raw newline inside a text would split
        // the message in two for a reader that works by lines.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        Error error;
        const std::optional<Message> back = decode(line.substr(0, line.size() - 1), &error);
        ASSERT_TRUE(back) << line << ": " << error.failureReason;
        EXPECT_EQ(*back, m) << line;
    }
    // Pins the exact bytes, which a round trip alone cannot: keys in alphabetical order, no
    // spaces, a missing side as null, quotes and the newline escaped, and the accented letter left
    // as raw UTF-8.
    EXPECT_EQ(encode(messages[1]),
              "{\"after\":null,\"applied\":17,\"before\":\"caf\xC3\xA9 \\\"quoted\\\"\\nline\","
              "\"field\":3,\"selection\":[6,2],\"type\":\"state\"}\n");
}

TEST(TextInputWireTest, WhatIsNotAWholeMessageIsRefusedWithoutQuotingIt) {
    // The cases go from broken JSON, through a missing or unknown type, to missing fields, wrong
    // types and values out of range. 10000000000 is a valid JSON number but too large for a 32-bit
    // offset, and a State without "before" is refused although an explicit null is accepted there.
    // SECRET stands for typed text, so the check below can search the error for it.
    const char* lines[] = {
        "",
        "SECRET",
        "[\"SECRET\"]",
        "{\"type\":\"insert\",\"field\":1,\"seq\":1,\"text\":\"SECRET\"",
        "{\"field\":1,\"text\":\"SECRET\"}",
        "{\"type\":\"SECRET\",\"field\":1}",
        "{\"type\":\"insert\",\"field\":1,\"seq\":1}",
        "{\"type\":\"insert\",\"field\":\"1\",\"seq\":1,\"text\":\"SECRET\"}",
        "{\"type\":\"insert\",\"field\":1,\"seq\":1.5,\"text\":\"SECRET\"}",
        "{\"type\":\"adjust\",\"field\":1,\"seq\":1,\"offset\":10000000000}",
        "{\"type\":\"state\",\"field\":1,\"after\":\"SECRET\",\"selection\":[0,0],\"applied\":0}",
        "{\"type\":\"state\",\"field\":1,\"before\":7,\"after\":null,\"selection\":[0,0],"
        "\"applied\":0}",
        "{\"type\":\"state\",\"field\":1,\"before\":null,\"after\":\"SECRET\",\"selection\":[1],"
        "\"applied\":0}",
        "{\"type\":\"state\",\"field\":1,\"before\":null,\"after\":\"SECRET\",\"selection\":[-1,0],"
        "\"applied\":0}",
        "{\"type\":\"notice\",\"field\":1,\"name\":\"SECRET\"}",
        "{\"type\":\"focus\",\"field\":1}",
        "{\"type\":\"focus\",\"field\":1,\"traits\":{\"secureTextEntry\":\"SECRET\"}}",
        "{\"type\":\"focus\",\"field\":1,\"traits\":{\"keyboardType\":1e3}}",
    };
    for (const char* line : lines) {
        Error error;
        EXPECT_FALSE(decode(line, &error)) << line;
        EXPECT_EQ(error.description, "malformed text-input message") << line;
        // Typed text may be private, so the reason must not repeat any of it, even when the bad
        // value is the text itself.
        EXPECT_EQ(error.failureReason.find("SECRET"), std::string::npos) << error.failureReason;
    }
}

TEST(TextInputWireTest, TraitsAHostLeavesOutKeepTheirDefaultsAndAnySignOfSecureCounts) {
    const std::optional<Message> plain = decode("{\"type\":\"focus\",\"field\":1,\"traits\":{}}");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->traits, TextInputTraits{});
    // The number 1 is accepted for secureTextEntry and turns it on, although it is not a JSON
    // boolean. A string there is refused, as the malformed cases show.
    const std::optional<Message> secure =
        decode("{\"type\":\"focus\",\"field\":1,\"traits\":{\"secureTextEntry\":1}}");
    ASSERT_TRUE(secure);
    EXPECT_TRUE(secure->traits.secureTextEntry);
}

TEST(TextInputWireTest, TextIsCutToALimitOfUnitsWithoutSplittingACharacter) {
    const std::u16string text = u"ab\U0001F600cd"; // a, b, the emoji's two halves, c, d
    // Limits count UTF-16 units, and this text has six. With limit 3 the head would end on the
    // emoji's first half and the tail would begin with its second, so both drop it and return two
    // units. With limit 4 the emoji fits whole on either side. A limit beyond the length returns
    // the text unchanged.
    const struct {
        std::size_t limit;
        std::u16string head, tail;
    } cases[] = {
        {9, text, text}, {6, text, text}, {3, u"ab", u"cd"}, {4, u"ab\U0001F600", u"\U0001F600cd"},
        {0, u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(headUnits(text, c.limit), c.head) << c.limit;
        EXPECT_EQ(tailUnits(text, c.limit), c.tail) << c.limit;
    }
}

TEST(TextInputWireTest, LinesComeWholeFromAnyChunksAndOnlyTheLimitCutsThem) {
    LineBuffer buffer;
    ASSERT_TRUE(buffer.append("{\"a\""));
    EXPECT_FALSE(buffer.nextLine());
    // This chunk finishes the open line, adds a whole one and an empty one, and starts another.
    // The empty line must come out as an empty string, distinct from the false result that means
    // no complete line is ready.
    ASSERT_TRUE(buffer.append(":1}\n{}\n\n{"));
    EXPECT_EQ(buffer.nextLine(), "{\"a\":1}");
    EXPECT_EQ(buffer.nextLine(), "{}");
    EXPECT_EQ(buffer.nextLine(), "");
    EXPECT_FALSE(buffer.nextLine()) << "the unfinished line waits";
    ASSERT_TRUE(buffer.append("}\n"));
    EXPECT_EQ(buffer.nextLine(), "{}");

    // A line of exactly the limit passes, in whatever pieces it comes.
    const std::string full(kMaxLineBytes, 'x');
    LineBuffer exact;
    ASSERT_TRUE(exact.append(full.substr(0, 1000)));
    ASSERT_TRUE(exact.append(full.substr(1000)));
    // The newline does not count toward the limit: kMaxLineBytes bytes are already buffered here,
    // and the append still succeeds.
    ASSERT_TRUE(exact.append("\n"));
    EXPECT_EQ(exact.nextLine()->size(), kMaxLineBytes);

    // One byte more fails, whether the line is still open or ends in the same chunk.
    LineBuffer open;
    ASSERT_TRUE(open.append(full));
    // The append itself fails, without waiting for a newline, so a peer that never ends its line
    // cannot make the buffer grow without bound.
    EXPECT_FALSE(open.append("x"));
    LineBuffer ended;
    // The short complete line in front does not save the chunk: the line after it has
    // kMaxLineBytes + 1 bytes, so the whole append reports failure.
    EXPECT_FALSE(ended.append("{}\n" + full + "x\n"));
}

} // namespace
} // namespace vantle::textinput
