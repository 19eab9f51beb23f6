// The English rule set the default language pack carries.

#include <gtest/gtest.h>

#include "GrammarTestSupport.h"
#include "JsonActionFactory.h"
#include "JsonConditionalNodeFactory.h"
#include "TempDir.h"
#include "TokenCommunicator.h"
#include "TokenGrammar.h"

namespace {

using namespace TextProc;
using Result = TokenGrammar::Result;

// Builds grammars and channels from the settings the way the typing
// controller installs them.
class EnglishGrammar : public ::testing::Test {
protected:
    // The order matters. Actions are parsed first because node definitions may refer to them by
    // name, and the node factory needs its action factory and language data before it parses. The
    // communicator and the grammars then draw on both. The factories are local, so the grammars
    // must work without them once a test runs. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        std::string text = vantle::test::readFile(VANTLE_TEST_FIXTURES "/grammar/en-US.json");
        ASSERT_FALSE(text.empty());
        Json::Value settings = grammar_test::parse(text);
        JsonActionFactory actions;
        JsonConditionalNodeFactory nodes;
        ASSERT_TRUE(actions.parse(settings["actionFactory"]));
        nodes.setActionFactory(&actions);
        nodes.setLanguageData(&language);
        ASSERT_TRUE(nodes.parse(settings["nodeFactory"]));
        communicator =
            TokenCommunicator::makeFromJson(settings["grammarCommunication"], &nodes, &actions);
        grammars = TokenGrammar::makeFromJson(settings["grammar"], &nodes, &actions);
        // All the grammars share one communicator, the same object that the tests tell about
        // deleted marks.
        for (auto& entry : grammars)
            entry.second.setComm(communicator);
    }

    // A token without a grammar throws here, so a mistyped token fails the test instead of passing
    // unnoticed.
    Result apply(const char* token, const char* before, const char* after) {
        return grammars.at(token).apply(before, after);
    }

    VNLanguageData language;
    std::shared_ptr<TokenCommunicator> communicator;
    std::map<VNUnicodeString, TokenGrammar> grammars;
};

TEST_F(EnglishGrammar, CoversTheMarksItIsFor) {
    for (const char* token : {".", "?", "!", ",", ";", ":", ")", "]", "(", "[", "\""})
        EXPECT_TRUE(grammars.count(token)) << token;
    // Together with the loop above this proves the set exact: eleven marks are expected, so there
    // is no room for another.
    EXPECT_EQ(grammars.size(), 11u);
}

// Each row gives the text on both sides and all three parts of the result. For a comma between
// "Hello " and " world", the space before is dropped and the one after is kept, giving "Hello,
// world". When "world" follows directly, a space is put in front of it; a following "!" or digit
// gets none.
TEST_F(EnglishGrammar, SpacesAroundPunctuation) {
    struct Case {
        const char* token;
        const char* before;
        const char* after;
        Result expected;
    } cases[] = {
        // Closing marks sit on the word and are followed by one space.
        {",", "Hello ", "", {"Hello", ",", " "}},
        {",", "Hello ", " world", {"Hello", ",", " world"}},
        {",", "Hello", "world", {"Hello", ",", " world"}},
        {".", "The end", "", {"The end", ".", " "}},
        {"?", "Why   ", "", {"Why", "?", " "}},
        {"!", "Wow", "!", {"Wow", "!", "!"}},
        {";", "one ", "two", {"one", ";", " two"}},
        {":", "note", "", {"note", ":", " "}},
        {")", "(aside ", "", {"(aside", ")", " "}},
        {"]", "[1", "7", {"[1", "]", "7"}},
        {".", "", "", {"", ".", " "}},
        // A line break before the mark stays where it is.
        {".", "line\n", "", {"line\n", ".", " "}},
        {",", "line\n ", "", {"line\n", ",", " "}},
        // Opening marks are set off from the word before and hug the one after.
        {"(", "word", "", {"word ", "(", ""}},
        {"(", "word ", "  aside", {"word ", "(", "aside"}},
        {"[", "", "", {"", "[", ""}},
        {"(", "end.", "", {"end. ", "(", ""}},
        {"(", "line\n", "", {"line\n", "(", ""}},
        {"[", "12", "", {"12", "[", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(apply(c.token, c.before, c.after), c.expected)
            << c.token << " between \"" << c.before << "\" and \"" << c.after << "\"";
}

// The turn carries over from call to call, so the order of these lines is part of the test: the
// marks open, close, open, close, open and close. An opening mark gets a space before it and none
// after; a closing one the reverse.
TEST_F(EnglishGrammar, QuotationMarksOpenAndCloseInTurn) {
    EXPECT_EQ(apply("\"", "He said", ""), (Result{"He said ", "\"", ""}));
    EXPECT_EQ(apply("\"", "He said \"hi ", ""), (Result{"He said \"hi", "\"", " "}));
    EXPECT_EQ(apply("\"", "and", " then"), (Result{"and ", "\"", "then"}));
    EXPECT_EQ(apply("\"", "\"then", "x"), (Result{"\"then", "\"", " x"}));
    // Other marks in between do not disturb the turn.
    EXPECT_EQ(apply("\"", "", ""), (Result{"", "\"", ""}));
    // The comma has its own grammar and leaves the turn alone, so the next quotation mark still
    // closes.
    EXPECT_EQ(apply(",", "\"Yes ", ""), (Result{"\"Yes", ",", " "}));
    EXPECT_EQ(apply("\"", "\"Yes, ", ""), (Result{"\"Yes,", "\"", " "}));
}

// The text before the mark shows its role: opening turns "say" into "say ", closing turns "\"hi "
// into "\"hi". Each deletion takes the turn back one step, so the mark typed next repeats the
// deleted one's role.
TEST_F(EnglishGrammar, ADeletedQuotationMarkHandsItsRoleToTheNextOne) {
    EXPECT_EQ(apply("\"", "say", "").before, VNUnicodeString("say ")); // opens
    communicator->markDeleted("\"");
    EXPECT_EQ(apply("\"", "say", "").before, VNUnicodeString("say "));   // opens again
    EXPECT_EQ(apply("\"", "\"hi ", "").before, VNUnicodeString("\"hi")); // closes
    communicator->markDeleted("\"");
    EXPECT_EQ(apply("\"", "\"hi ", "").before, VNUnicodeString("\"hi")); // closes again
    EXPECT_EQ(apply("\"", "then", "").before, VNUnicodeString("then ")); // opens
}

} // namespace
