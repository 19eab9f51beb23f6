/*
 * Runs token grammars, whose apply takes the text before and after a token and returns both,
 * edited, with the token between them. The edits come from actions in a condition tree, unless a
 * one-time substitute is armed, which then answers instead. A TokenCommunicator arms such
 * substitutes: applying a registered grammar posts an event, and channels keyed by the sending
 * token arm the receiver's next answer, until markDeleted takes that back. Channels therefore have
 * to be defined and grammars registered with setComm before apply is called. The registry holds
 * addresses, so the last tests follow grammars through copying, assignment and destruction.
 */
#include "TokenGrammar.h"

#include <gtest/gtest.h>

#include "GrammarTestSupport.h"
#include "JsonActionFactory.h"
#include "JsonConditionalNodeFactory.h"
#include "TokenAction.h"
#include "TokenCommunicator.h"
#include "TokenConditions.h"

namespace {

using namespace TextProc;
using grammar_test::messageOf;
using grammar_test::parse;
using Result = TokenGrammar::Result;

// A tree whose only node always answers with the given identity edit.
TokenGrammar::Tree renaming(const char* to) {
    TokenGrammar::Actions actions;
    // Only quotation marks are replaced, so this tree renames a token that is a quotation mark and
    // passes other tokens through unchanged.
    actions.identityAction = std::make_shared<ReplaceCharAction>(std::vector<VNUnicodeString>{"\""},
                                                                 VNUnicodeString(to));
    return TokenGrammar::Tree(TokenGrammar::Tree::makeNode<TerminalCondition>(actions));
}

TEST(TokenGrammar, BlocksShareOneTreeAndLaterTokensReplaceEarlierOnes) {
    auto json = parse(R"([
        {"tokens": [".", "!"], "node": {"test": "TerminalCondition"}},
        {"tokens": ["?", "!"], "node": {"test": "IsEmptyBefore"}}])");
    auto grammars = TokenGrammar::makeFromJson(json, nullptr, nullptr);
    // Four listed tokens give three grammars, because "!" stands in both blocks. The size is
    // asserted first since operator[] on a map would quietly insert an entry for a missing key.
    ASSERT_EQ(grammars.size(), 3u);
    EXPECT_EQ(grammars["."].getToken(), VNUnicodeString("."));
    // "!" has the root of the "?" block, which shows both that the later block won and that the
    // tokens of one block share a root.
    EXPECT_EQ(grammars["!"].getTree().root(), grammars["?"].getTree().root());
    EXPECT_NE(grammars["."].getTree().root(), grammars["!"].getTree().root());
    // A null value and an empty array both mean no grammars and are not errors.
    EXPECT_TRUE(TokenGrammar::makeFromJson(Json::Value(), nullptr, nullptr).empty());
    EXPECT_TRUE(TokenGrammar::makeFromJson(parse("[]"), nullptr, nullptr).empty());
}

// "tokens" and "node" are both required. A block that is not an object, such as 7, is reported as
// lacking "tokens". The namedNode row fails because no factory is passed in to look the name up.
TEST(TokenGrammar, BadGrammarBlocksFailWithTheirMessage) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"([{"node": {}}])", "grammar json block needs a \"tokens\" sub block"},
        {R"([{"tokens": ["."]}])", "grammar json block needs a \"node\" sub block"},
        {R"([7])", "grammar json block needs a \"tokens\" sub block"},
        {R"([{"tokens": ".", "node": {}}])", "grammar json \"tokens\" must be an array of strings"},
        {R"([{"tokens": [[]], "node": {}}])", "Json error: \"tokens\" must be a string"},
        {R"([{"tokens": ["."], "node": {"namedNode": "x"}}])",
         "Requesting named node but no node factory was defined"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf<Vantle::IOError>(
                      [&] { TokenGrammar::makeFromJson(parse(c.json), nullptr, nullptr); }),
                  c.message)
            << c.json;
}

TEST(TokenGrammar, AppliesPreThenPostThenIdentityActions) {
    auto json = parse(R"([{"tokens": ["'"], "node": {"test": "IsLetterBefore", "answer": {
        "preAction": {"action": {"type": "InsertAction", "target": "<", "direction": "Backward"}},
        "postAction": {"action": {"type": "DeleteAction"}},
        "identityAction": {"action": {"type": "ReplaceCharAction", "from": ["'"], "to": "’"}}}}}])");
    auto grammars = TokenGrammar::makeFromJson(json, nullptr, nullptr);
    const TokenGrammar& g = grammars.at("'");
    // Each action edits its own part: the pre action appends "<" to "don", the post action strips
    // the leading spaces of "  t", and the identity action turns the straight apostrophe into a
    // curly one.
    EXPECT_EQ(g.apply("don", "  t"), (Result{"don<", "’", "t"}));
    // The test fails and the node has no false child: its actions still apply.
    EXPECT_EQ(g.apply("don ", "  t"), (Result{"don <", "’", "t"}));
}

// Sender and receiver are the same grammar here. The event arms g for its next call, so the call
// that posted it still returns its three parts untouched.
TEST(TokenGrammar, AnEmptyTreeChangesNothingAndStillPostsItsEvent) {
    auto comm = std::make_shared<TokenCommunicator>();
    TokenGrammar channel("x");
    channel.setTree(renaming("!"));
    comm->defineChannel("x", channel);
    TokenGrammar g("x");
    g.setComm(comm);
    EXPECT_EQ(g.apply("a ", " b"), (Result{"a ", "x", " b"}));
    // Event 1 armed the channel from x to itself.
    EXPECT_TRUE(g.hasSubstitute());
    EXPECT_EQ(g.getSubstituteSource(), VNUnicodeString("x"));
}

TEST(TokenGrammar, ASubstituteAnswersExactlyOnce) {
    TokenGrammar g("\"");
    g.setTree(renaming("tree"));
    int calls = 0;
    // The callback gets only the text before and after and must supply the token itself. No
    // communicator is needed to arm a grammar this way.
    g.oneTimeSubstitute([&calls](const VNUnicodeString& b, const VNUnicodeString& a) {
        ++calls;
        return Result{b, "sub", a};
    });
    EXPECT_EQ(g.apply("a", "b"), (Result{"a", "sub", "b"}));
    // A used substitute is not dropped at once. It stays marked as spent until the next apply,
    // which clears it and answers from the tree; in between, a deletion can still bring it back.
    EXPECT_TRUE(g.isSubstituteSpent());
    EXPECT_EQ(g.apply("a", "b"), (Result{"a", "tree", "b"}));
    EXPECT_FALSE(g.isSubstituteSpent());
    EXPECT_FALSE(g.hasSubstitute());
    EXPECT_EQ(calls, 1);

    g.oneTimeSubstitute([](const VNUnicodeString& b, const VNUnicodeString& a) {
        return Result{b, "sub", a};
    });
    // Reset before use, the substitute never answers and the tree does.
    g.resetSubstitute();
    EXPECT_EQ(g.apply("a", "b").token, VNUnicodeString("tree"));
}

// A quotation mark whose own tree opens and whose channel to itself closes.
class QuoteChannel : public ::testing::Test {
protected:
    // The closing grammar is a local that is gone when this returns, yet the tests still get its
    // answer, so the communicator must not depend on that object. Only quote is registered;
    // closing merely supplies the channel's tree.
    void SetUp() override {
        comm = std::make_shared<TokenCommunicator>();
        TokenGrammar closing("\"");
        closing.setTree(renaming("close"));
        comm->defineChannel("\"", closing);
        quote.setTree(renaming("open"));
        quote.setComm(comm);
    }
    // Empty surroundings are enough, since the trees used here edit the token alone.
    std::string next() { return quote.apply("", "").token.utf8String(); }

    std::shared_ptr<TokenCommunicator> comm;
    TokenGrammar quote{"\""};
};

// The first call answers from the tree and arms the channel, the second uses the substitute up,
// and the third is back at the tree. An answer given by the substitute must not leave a new one
// armed, or the third mark would close as well.
TEST_F(QuoteChannel, QuotesAlternateBetweenTreeAndChannel) {
    EXPECT_EQ(next(), "open");
    EXPECT_EQ(next(), "close");
    EXPECT_EQ(next(), "open");
    EXPECT_EQ(next(), "close");
    EXPECT_EQ(next(), "open");
}

TEST_F(QuoteChannel, DeletingAMarkMakesTheNextOneTakeItsRole) {
    EXPECT_EQ(next(), "open");
    comm->markDeleted("\""); // the opening mark went
    // The substitute armed by the deleted mark is withdrawn before use, so the next mark opens
    // again.
    EXPECT_FALSE(quote.hasSubstitute());
    EXPECT_EQ(next(), "open");
    EXPECT_EQ(next(), "close");
    comm->markDeleted("\""); // the closing mark went
    // The deleted mark had spent the substitute. Deleting it makes the same substitute usable
    // again, with its source intact, so the next mark closes.
    EXPECT_TRUE(quote.hasSubstitute());
    EXPECT_FALSE(quote.isSubstituteSpent());
    EXPECT_EQ(quote.getSubstituteSource(), VNUnicodeString("\""));
    EXPECT_EQ(next(), "close");
    EXPECT_EQ(next(), "open");
}

TEST_F(QuoteChannel, DeletingATokenWithoutChannelsChangesNothing) {
    EXPECT_EQ(next(), "open");
    // No channel is keyed by ".", so the substitute armed by the opening mark has to survive.
    comm->markDeleted(".");
    EXPECT_TRUE(quote.hasSubstitute());
    EXPECT_EQ(next(), "close");
}

TEST(TokenCommunicator, AChannelToAnotherTokenArmsItOnceAndDeletionDisarmsIt) {
    auto comm = std::make_shared<TokenCommunicator>();
    TokenGrammar channel("b");
    TokenGrammar::Actions actions;
    // Appends "!" to the token, which tells an answer from the channel ("b!") apart from b's own
    // ("b").
    actions.identityAction =
        std::make_shared<InsertAction>("!", 1, DirectionalPropertyExtension::Backward);
    channel.setTree(TokenGrammar::Tree(TokenGrammar::Tree::makeNode<TerminalCondition>(actions)));
    comm->defineChannel("a", channel);
    // No grammar with this token is registered, so when a posts its event this channel finds no
    // receiver, and the channel to b must still work.
    comm->defineChannel("a", TokenGrammar("unregistered")); // skipped silently
    TokenGrammar a("a"), b("b");
    a.setComm(comm);
    b.setComm(comm);

    // Nothing has been applied for a yet, so b answers for itself.
    EXPECT_EQ(b.apply("", "").token, VNUnicodeString("b"));
    a.apply("", "");
    EXPECT_EQ(b.getSubstituteSource(), VNUnicodeString("a"));
    EXPECT_EQ(b.apply("", "").token, VNUnicodeString("b!"));
    // Once the substitute is spent, no source is reported any more.
    EXPECT_EQ(b.getSubstituteSource(), VNUnicodeString(""));
    EXPECT_EQ(b.apply("", "").token, VNUnicodeString("b"));

    a.apply("", "");
    // b was armed but not yet applied, so deleting a disarms it and b answers plainly.
    comm->markDeleted("a");
    EXPECT_FALSE(b.hasSubstitute());
    EXPECT_EQ(b.apply("", "").token, VNUnicodeString("b"));
}

TEST(TokenCommunicator, ChannelsFromJson) {
    auto comm = TokenCommunicator::makeFromJson(
        parse(R"({"channels": [{"tx": "\"", "rx": "\"", "node": {"test": "TerminalCondition",
                  "answer": {"postAction": {"action": {"type": "InsertAction"}}}}}]})"),
        nullptr, nullptr);
    TokenGrammar quote("\"");
    quote.setComm(comm);
    // tx is the sending token and rx the receiving one. The first call uses quote's own empty tree
    // and only arms the channel; the second runs the channel's post action, which puts a space
    // before "b".
    EXPECT_EQ(quote.apply("a", "b"), (Result{"a", "\"", "b"}));
    EXPECT_EQ(quote.apply("a", "b"), (Result{"a", "\"", " b"}));

    // Without any channels the result is still a usable, non-null communicator.
    EXPECT_TRUE(TokenCommunicator::makeFromJson(Json::Value(), nullptr, nullptr));
    EXPECT_TRUE(TokenCommunicator::makeFromJson(parse("{}"), nullptr, nullptr));
    // The entries lack node, tx and rx in turn, and the last is not an object; all four share one
    // message.
    for (const char* bad :
         {R"({"channels": [{"tx": "a", "rx": "b"}]})", R"({"channels": [{"rx": "b", "node": {}}]})",
          R"({"channels": [{"tx": "a", "node": {}}]})", R"({"channels": [5]})"})
        EXPECT_EQ(messageOf<Vantle::IOError>(
                      [&] { TokenCommunicator::makeFromJson(parse(bad), nullptr, nullptr); }),
                  "GrammarCommunication needs tx, rx, and node blocks")
            << bad;
}

TEST(TokenCommunicator, OneGrammarPerTokenAndOnlyLiveGrammarsAreRegistered) {
    auto comm = std::make_shared<TokenCommunicator>();
    TokenGrammar first(".");
    first.setComm(comm);
    TokenGrammar second(".");
    // Registration is by token, and a second live grammar for "." is refused without displacing
    // the first.
    EXPECT_EQ(messageOf<Vantle::PlainException>([&] { second.setComm(comm); }),
              "TokenCommunitor cannot register two similar tokens!");
    EXPECT_EQ(comm->registeredGrammar("."), &first);
    first.setComm(comm); // again: still the one registered grammar
    EXPECT_EQ(comm->registeredGrammar("."), &first);

    {
        // The copy shares the communicator pointer but not the registry entry. Its destruction
        // must not remove the entry, which belongs to the original.
        TokenGrammar copy = first; // a copy is not registered
        EXPECT_EQ(copy.getComm(), comm);
        EXPECT_EQ(comm->registeredGrammar("."), &first);
    }
    EXPECT_EQ(comm->registeredGrammar("."), &first);

    {
        TokenGrammar shortLived("!");
        shortLived.setComm(comm);
        EXPECT_EQ(comm->registeredGrammar("!"), &shortLived);
    }
    // Destroying a registered grammar removes its entry, so no dangling pointer is handed out.
    EXPECT_EQ(comm->registeredGrammar("!"), nullptr);

    // Moving to another communicator leaves the first one's registry.
    auto other = std::make_shared<TokenCommunicator>();
    first.setComm(other);
    EXPECT_EQ(comm->registeredGrammar("."), nullptr);
    EXPECT_EQ(other->registeredGrammar("."), &first);
    // The object keeps its address but is no longer the grammar for ".", so assignment has to
    // withdraw the old entry.
    first = TokenGrammar(",");
    EXPECT_EQ(other->registeredGrammar("."), nullptr);
}

TEST(TokenCommunicator, GrammarsInAMapWorkOnceRegisteredInPlace) {
    auto json = parse(R"([{"tokens": ["\""], "node": {"test": "TerminalCondition"}}])");
    auto comm = TokenCommunicator::makeFromJson(
        parse(R"({"channels": [{"tx": "\"", "rx": "\"", "node": {"test": "TerminalCondition",
                  "answer": {"preAction": {"action": {"type": "DeleteAction", "direction": "Backward"}}}}}]})"),
        nullptr, nullptr);
    std::map<VNUnicodeString, TokenGrammar> grammars =
        TokenGrammar::makeFromJson(json, nullptr, nullptr);
    // Bound by reference, because setComm registers the address of the object; a loop variable by
    // value would register a temporary copy. Elements of a std::map do not move, so the addresses
    // hold as long as the entries exist.
    for (auto& [token, grammar] : grammars)
        grammar.setComm(comm);
    // This refers into the map and must not be used after the map is assigned again below.
    const TokenGrammar& quote = grammars.at("\"");
    // The first call uses the grammar's own tree, which has no actions, and arms the channel; the
    // second goes through the channel, which trims the trailing space.
    EXPECT_EQ(quote.apply("a ", "").before, VNUnicodeString("a "));
    EXPECT_EQ(quote.apply("a ", "").before, VNUnicodeString("a"));
    // Replacing the map drops the old registrations instead of leaving them dangling.
    grammars = TokenGrammar::makeFromJson(json, nullptr, nullptr);
    EXPECT_EQ(comm->registeredGrammar("\""), nullptr);
    // The channel still exists but its receiver is gone, so this call must cope with finding no
    // grammar.
    comm->markDeleted("\"");
}

} // namespace
