/*
 * Builds text-editing actions from JSON definitions and checks both what they do to a text and
 * which definitions are refused. A table pairs a definition with an input and the expected output,
 * and one test parses each definition, has JsonActionFactory make the action, applies it in place
 * and compares the UTF-8 result. The remaining tests stop at construction: they compare the
 * message of the Vantle::IOError the factory throws, so a change of wording there fails here.
 */
#include "TokenAction.h"

#include <gtest/gtest.h>

#include "GrammarTestSupport.h"
#include "JsonActionFactory.h"

namespace {

using namespace TextProc;
using grammar_test::messageOf;
using grammar_test::parse;

struct ActionCase {
    const char* definition;
    const char* input;
    const char* expected;
};

// The direction is case-sensitive: "backward" acts as Forward, so inserting "." into "x" gives
// ".x" and not "x.". The rows with repeat 0 and 16 show that both limits are accepted.
const ActionCase actionCases[] = {
    // Insertions: the default target is one space, the default direction Forward.
    ActionCase{R"({"type":"InsertAction"})", "word", " word"},
    ActionCase{R"({"type":"InsertAction","target":".","repeat":2,"direction":"Backward"})", "end",
               "end.."},
    ActionCase{R"({"type":"InsertAction","target":".","direction":"backward"})", "x", ".x"},
    ActionCase{R"({"type":"InsertAction","target":"ab","repeat":0})", "x", "x"},
    ActionCase{R"({"type":"InsertAction","target":"!","repeat":16,"direction":"Backward"})", "",
               "!!!!!!!!!!!!!!!!"},
    // Deletions remove repetitions of the target's first unit at one end only.
    ActionCase{R"({"type":"DeleteAction"})", "  word  ", "word  "},
    ActionCase{R"({"type":"DeleteAction","direction":"Backward"})", "  word  ", "  word"},
    ActionCase{R"({"type":"DeleteAction","direction":"backward"})", "  word  ", "word  "},
    ActionCase{R"({"type":"DeleteAction","target":".x","direction":"Backward"})", "a...", "a"},
    ActionCase{R"({"type":"DeleteAction","target":".","direction":"Backward"})", "a. ", "a. "},
    ActionCase{R"({"type":"DeleteAction","target":"."})", " .a", " .a"},
    // A Backward delete of spaces keeps a line break or tab it is not aimed at.
    ActionCase{R"({"type":"DeleteAction","direction":"Backward"})", "line\n", "line\n"},
    ActionCase{R"({"type":"DeleteAction","direction":"Backward"})", "line\n  ", "line\n"},
    ActionCase{R"({"type":"DeleteAction","direction":"Backward"})", "a\t ", "a\t"},
    // An empty target stands for white space of either kind.
    ActionCase{R"({"type":"DeleteAction","target":"","direction":"Backward"})", "a \t\n\r ", "a"},
    ActionCase{R"({"type":"DeleteAction","target":""})", "\n\t b", "b"},
    ActionCase{R"({"type":"DeleteAction","repeat":3})", "", ""},
    // Replacement works grapheme by grapheme.
    ActionCase{R"({"type":"ReplaceCharAction","from":["'"],"to":"’"})", "don't 'x'", "don’t ’x’"},
    ActionCase{R"({"type":"ReplaceCharAction","from":["'"]})", "'don't'", "dont"},
    ActionCase{R"({"type":"ReplaceCharAction","from":["'", "\""],"to":"-"})", "a'b\"c", "a-b-c"},
    ActionCase{R"({"type":"ReplaceCharAction","from":[],"to":"x"})", "a'b", "a'b"},
    // "e" followed by a combining accent is one grapheme, not an "e".
    ActionCase{R"({"type":"ReplaceCharAction","from":["e"],"to":"E"})", "e\u0301te", "e\u0301tE"},
    ActionCase{R"({"type":"ReplaceCharAction","from":["e\u0301"],"to":"é"})", "e\u0301t", "ét"},
};

TEST(TokenActions, EditTheTextAsDefined) {
    for (const auto& c : actionCases) {
        auto action = JsonActionFactory::makeAction(parse(c.definition));
        // A fatal assertion, because the lines below dereference the action.
        ASSERT_TRUE(action) << c.definition;
        // apply edits its argument, so each row needs a fresh text.
        VNUnicodeString text(c.input);
        action->apply(text);
        EXPECT_EQ(text.utf8String(), c.expected) << c.definition << " on \"" << c.input << "\"";
    }
}

// -1 and 17 lie just outside the accepted range. 4294967295 would become -1 if it were narrowed to
// a signed 32-bit integer, and 1e12 does not fit in 32 bits at all, so the range has to be checked
// before any narrowing.
TEST(JsonActionFactory, RefusesRepeatCountsOutsideZeroToSixteen) {
    for (const char* repeat : {"-1", "17", "4294967295", "1e12", "\"3\"", "[1]"}) {
        // The value is spliced in without quotes, so "\"3\"" arrives as a JSON string and 1e12 as
        // a number.
        std::string definition = std::string(R"({"type":"InsertAction","repeat":)") + repeat + "}";
        EXPECT_EQ(
            messageOf<Vantle::IOError>([&] { JsonActionFactory::makeAction(parse(definition)); }),
            "JsonActionFactory: \"repeat\" must be a whole number from 0 to 16")
            << repeat;
    }
}

TEST(JsonActionFactory, UnknownOrMissingTypeIsAnError) {
    // JSON null and an array have no "type" member to read, yet they end in the same message as an
    // unknown name.
    for (const char* definition : {R"({"type":"SwapAction"})", R"({})", R"(null)", R"([1,2])"})
        EXPECT_EQ(
            messageOf<Vantle::IOError>([&] { JsonActionFactory::makeAction(parse(definition)); }),
            "JsonActionFactory: Unknown Action type")
            << definition;
}

TEST(JsonActionFactory, MembersOfTheWrongKindAreErrors) {
    EXPECT_EQ(messageOf<Vantle::IOError>(
                  [] { JsonActionFactory::makeAction(parse(R"({"type":["InsertAction"]})")); }),
              "Json error: \"type\" must be a string");
    // A lone string is not taken as a one-element list, even when it holds a single character.
    EXPECT_EQ(messageOf<Vantle::IOError>([] {
                  JsonActionFactory::makeAction(
                      parse(R"({"type":"ReplaceCharAction","from":"'"})"));
              }),
              "JsonActionFactory: \"from\" must be an array of strings");
    // Here the array itself is fine and its element is not; the message names the member, not the
    // position in the array.
    EXPECT_EQ(messageOf<Vantle::IOError>([] {
                  JsonActionFactory::makeAction(
                      parse(R"({"type":"ReplaceCharAction","from":[{}]})"));
              }),
              "Json error: \"from\" must be a string");
}

} // namespace
