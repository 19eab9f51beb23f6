/*
 * Checks how JSON settings become named actions and condition nodes: what parsing answers, which
 * message a bad definition gives, and when objects are shared. Actions are parsed before nodes
 * because a node's answer may refer to an action by name, and a name can be used only once its own
 * definition is complete. The tests build from inline JSON, then compare exact error messages, the
 * types of the objects built, or their identity.
 */
#include "JsonConditionalNodeFactory.h"

#include <gtest/gtest.h>

#include "GrammarTestSupport.h"
#include "JsonActionFactory.h"
#include "TokenCommunicator.h"
#include "TokenConditions.h"

namespace {

using namespace TextProc;
using grammar_test::messageOf;
using grammar_test::parse;

// Factories wired as the typing controller wires them.
struct Factories {
    // The language and the actions are declared before the nodes, so the node factory, which
    // points at both, is destroyed first. Those pointers lead to members of this very object, so a
    // Factories has to stay where it was built.
    VNLanguageData language;
    JsonActionFactory actions;
    JsonConditionalNodeFactory nodes;

    // What parse answers is ignored, so "{}" gives two empty factories that are still wired
    // together. A bad definition throws out of this constructor, which is how the table of errors
    // below reaches its messages.
    explicit Factories(const std::string& settingsText) {
        Json::Value settings = parse(settingsText);
        actions.parse(settings["actionFactory"]);
        nodes.setActionFactory(&actions);
        nodes.setLanguageData(&language);
        nodes.parse(settings["nodeFactory"]);
    }
};

// A null value, an empty list and a text all answer false without throwing, so absent settings are
// not an error. True needs at least one entry.
TEST(JsonFactoryBase, ParseAnswersWhetherTheListHadEntries) {
    JsonActionFactory actions;
    EXPECT_FALSE(actions.parse(Json::Value()));
    EXPECT_FALSE(actions.parse(parse("[]")));
    EXPECT_FALSE(actions.parse(parse("\"text\"")));
    EXPECT_TRUE(actions.parse(parse(R"([{"name":"a","action":{"type":"InsertAction"}}])")));
    EXPECT_TRUE(actions.get("a"));
    EXPECT_FALSE(actions.get("b"));
    EXPECT_EQ(actions.getFactoryKey(), "actionFactory");
    EXPECT_EQ(actions.getObjectKey(), "action");
    JsonConditionalNodeFactory nodes;
    EXPECT_EQ(nodes.getFactoryKey(), "nodeFactory");
    EXPECT_EQ(nodes.getObjectKey(), "node");
    // Neither pointer is set by default; whoever needs named actions or the language's punctuation
    // has to supply them before parsing.
    EXPECT_EQ(nodes.getActionFactory(), nullptr);
    EXPECT_EQ(nodes.getLanguageData(), nullptr);
}

TEST(JsonFactoryBase, ARepeatedNameFailsAndKeepsWhatCameBefore) {
    JsonActionFactory actions;
    auto list = parse(R"([{"name":"a","action":{"type":"InsertAction"}},
                          {"name":"b","action":{"type":"DeleteAction"}},
                          {"name":"a","action":{"type":"DeleteAction"}}])");
    // A repeated name throws a PlainException, whereas the faulty definitions further down throw
    // an IOError.
    EXPECT_EQ(messageOf<Vantle::PlainException>([&] { actions.parse(list); }),
              "Json error: Cannot define objects with same names");
    // The type tells the two definitions of "a" apart: the first was an insert action, the
    // repeated one a delete action, and the first one stands.
    EXPECT_TRUE(dynamic_cast<InsertAction*>(actions.get("a").get()));
    EXPECT_TRUE(actions.get("b"));

    // Two entries without a name share the empty name.
    JsonConditionalNodeFactory nodes;
    // The second definition is empty and describes no node, but its missing name still collides
    // with the first.
    EXPECT_EQ(messageOf<Vantle::PlainException>([&] {
                  nodes.parse(parse(R"([{"node":{"test":"IsEmptyBefore"}},{"node":{}}])"));
              }),
              "Json error: Cannot define objects with same names");
}

// Parsing stops at the faulty entry and keeps those before it. The faulty name is not taken, so a
// second parse on the same factory may define it, where a name already in use would throw.
TEST(JsonFactoryBase, AFailedDefinitionLeavesNoEntry) {
    JsonActionFactory actions;
    EXPECT_THROW(actions.parse(parse(R"([{"name":"ok","action":{"type":"InsertAction"}},
                                         {"name":"bad","action":{"type":"?"}}])")),
                 Vantle::IOError);
    EXPECT_TRUE(actions.get("ok"));
    // The failed name can be defined again.
    EXPECT_TRUE(actions.parse(parse(R"([{"name":"bad","action":{"type":"InsertAction"}}])")));
    EXPECT_TRUE(actions.get("bad"));
}

struct NodeError {
    const char* settings; // actionFactory and nodeFactory
    const char* message;
};

// The messages are compared in full, so any change to their wording has to be made here too. In
// the first rows a name is looked up before it is registered: "self" is still being built when its
// child asks for it, and "later" comes after its user. The last rows separate the kinds of wrong
// value: the number 7 is read as the text "7" and reported as an unknown test, while an object or
// a list cannot be read as text at all.
const NodeError nodeErrors[] = {
    NodeError{R"({"nodeFactory":[{"name":"self","node":{"test":"IsEmptyBefore",
                     "ifTrue":{"node":{"namedNode":"self"}}}}]})",
              "Trying to access named node that does not exist: self"},
    NodeError{R"({"nodeFactory":[{"name":"first","node":{"namedNode":"later"}},
                                     {"name":"later","node":{"test":"TerminalCondition"}}]})",
              "Trying to access named node that does not exist: later"},
    // A name whose definition built no node cannot be used either.
    NodeError{R"({"nodeFactory":[{"name":"nothing","node":{}},
                                     {"name":"user","node":{"namedNode":"nothing"}}]})",
              "Trying to access named node that does not exist: nothing"},
    NodeError{R"({"nodeFactory":[{"name":"n","node":{"test":"IsVowelBefore"}}]})",
              "Uknown node test type: IsVowelBefore"},
    NodeError{R"({"nodeFactory":[{"name":"n","node":{"test":"TerminalCondition",
                     "answer":{"preAction":{"namedAction":"x"}}}}]})",
              "preAction/postAction block needs a \"action\" block"},
    NodeError{R"({"nodeFactory":[{"name":"n","node":{"test":"TerminalCondition",
                     "answer":{"identityAction":{}}}}]})",
              "preAction/postAction block needs a \"action\" block"},
    NodeError{R"({"nodeFactory":[{"name":"n","node":{"test":"TerminalCondition",
                     "answer":{"postAction":{"action":{"namedAction":"missing"}}}}}]})",
              "Requestion named action that does not exist"},
    NodeError{R"({"nodeFactory":[{"name":"n","node":{"test":"TerminalCondition",
                     "answer":{"postAction":{"action":{"type":"Nope"}}}}}]})",
              "JsonActionFactory: Unknown Action type"},
    NodeError{R"({"nodeFactory":[{"name":"n","node":{"test":7}}]})", "Uknown node test type: 7"},
    NodeError{R"({"nodeFactory":[{"name":"n","node":{"test":{"a":1}}}]})",
              "Json error: \"test\" must be a string"},
    NodeError{R"({"nodeFactory":[{"name":["n"],"node":{}}]})",
              "Json error: \"name\" must be a string"},
};

TEST(JsonConditionalNodeFactory, BadDefinitionsFailWithTheirMessage) {
    // Every row gets factories of its own, so a name defined in one row cannot help or disturb the
    // next.
    for (const auto& c : nodeErrors)
        EXPECT_EQ(messageOf<Vantle::IOError>([&] { Factories f(c.settings); }), c.message)
            << c.settings;
}

// The factories are missed only when a definition refers to something by name. A definition
// written out in full can be built with null for both, as later tests do.
TEST(JsonConditionalNodeFactory, MissingFactoriesAreNamedInTheError) {
    auto named = parse(R"({"namedNode":"x"})");
    EXPECT_EQ(messageOf<Vantle::IOError>(
                  [&] { JsonConditionalNodeFactory::makeNode(named, nullptr, nullptr); }),
              "Requesting named node but no node factory was defined");
    auto namedAction = parse(R"({"test":"TerminalCondition",
                                 "answer":{"preAction":{"action":{"namedAction":"x"}}}})");
    EXPECT_EQ(messageOf<Vantle::IOError>(
                  [&] { JsonConditionalNodeFactory::makeNode(namedAction, nullptr, nullptr); }),
              "Requesting named action but no action factory was defined");
    // The punctuation tests need the language's list.
    JsonConditionalNodeFactory noLanguage;
    // There is a node factory this time, but it was given no language data, and that is where the
    // punctuation list comes from.
    EXPECT_EQ(messageOf<Vantle::IOError>([&] {
                  JsonConditionalNodeFactory::makeNode(parse(R"({"test":"IsPunctuationAfter"})"),
                                                       &noLanguage, nullptr);
              }),
              "IsPunctuationAfter test needs the language's punctuation but no language data was "
              "defined");
}

// The leaf is defined before the root that names it, as the lookup requires. Both branches of the
// root then hold that one object, so changing a named node or action changes it everywhere it is
// used.
TEST(JsonConditionalNodeFactory, NamedNodesAndActionsAreSharedNotCopied) {
    Factories f(R"({
        "actionFactory": [{"name":"space","action":{"type":"InsertAction"}}],
        "nodeFactory": [
            {"name":"leaf","node":{"test":"IsEmptyAfter",
                                   "answer":{"postAction":{"action":{"namedAction":"space"}}}}},
            {"name":"root","node":{"test":"IsLetterBefore",
                                   "ifTrue":{"node":{"namedNode":"leaf"}},
                                   "ifFalse":{"node":{"namedNode":"leaf"}}}}]})");
    auto leaf = f.nodes.get("leaf");
    auto root = f.nodes.get("root");
    ASSERT_TRUE(leaf && root);
    EXPECT_EQ(root->ifTrue, leaf);
    EXPECT_EQ(root->ifFalse, leaf);
    EXPECT_EQ(leaf->actions->postAction, f.actions.get("space"));

    // "namedNode" wins over everything else in its definition.
    auto node = JsonConditionalNodeFactory::makeNode(
        parse(R"({"namedNode":"leaf","test":"Bogus","ifTrue":{"node":{"test":"Bogus"}}})"),
        &f.nodes, &f.actions);
    // "Bogus" would throw if it were read as a test, so getting the leaf back shows that the rest
    // of the definition was not looked at.
    EXPECT_EQ(node, leaf);

    // An inline action is a new action of its own.
    auto inline1 = JsonConditionalNodeFactory::makeNode(
        parse(
            R"({"test":"TerminalCondition","answer":{"preAction":{"action":{"type":"InsertAction"}}}})"),
        &f.nodes, &f.actions);
    // Both are insert actions described in the same way; only their identity differs.
    EXPECT_NE(inline1->actions->preAction, f.actions.get("space"));
}

TEST(JsonConditionalNodeFactory, BuildsTheDescribedTree) {
    // No named entries are needed, only the wiring between the factories and the language.
    Factories f("{}");
    // Has to be set before the node is built, since the node takes its list at that moment.
    f.language.punctuations = {"!"};
    auto node = JsonConditionalNodeFactory::makeNode(parse(R"({
        "test":"IsPunctuationAfter",
        "answer":{"preAction":{"action":{"type":"DeleteAction","direction":"Backward"}},
                  "identityAction":{"action":{"type":"ReplaceCharAction","from":["a"],"to":"b"}}},
        "ifTrue":{"node":{"test":"IsSeparatorBefore"}},
        "ifFalse":{"nothing":{}}})"),
                                                     &f.nodes, &f.actions);
    ASSERT_TRUE(node);
    EXPECT_TRUE(dynamic_cast<IsPunctuationAfter*>(node.get()));
    EXPECT_TRUE(dynamic_cast<IsSeparatorBefore*>(node->ifTrue.get()));
    // An "ifFalse" block without a "node" inside gives no child and no error, so a walk that
    // answers false ends at this node.
    EXPECT_EQ(node->ifFalse, nullptr);
    EXPECT_TRUE(dynamic_cast<DeleteAction*>(node->actions->preAction.get()));
    // A part left out of the answer stays null, while the parts given are filled in.
    EXPECT_EQ(node->actions->postAction, nullptr);
    EXPECT_TRUE(dynamic_cast<ReplaceCharAction*>(node->actions->identityAction.get()));
    // The punctuation list was copied when the node was built.
    f.language.punctuations = {"?"};
    // The node goes on accepting "!" and refusing "?" although the language now says the opposite.
    // A changed punctuation list takes effect only in nodes built afterwards.
    EXPECT_TRUE(node->judge({"", "!"}));
    EXPECT_FALSE(node->judge({"", "?"}));
    // A separator test keeps its single space.
    EXPECT_TRUE(node->ifTrue->judge({"a ", ""}));

    // Only a test without an answer: no actions whatever the text.
    TokenGrammar::Tree bare(JsonConditionalNodeFactory::makeNode(
        parse(R"({"test":"IsEmptyBefore"})"), nullptr, nullptr));
    EXPECT_EQ(bare.judge({"", ""}), nullptr);
    EXPECT_EQ(bare.judge({"x", "y"}), nullptr);

    // Neither "test" nor "namedNode": no node at all.
    EXPECT_EQ(JsonConditionalNodeFactory::makeNode(parse(R"({"answer":{}})"), nullptr, nullptr),
              nullptr);
    // A value that is not an object is treated like one without the two keys: the answer is null,
    // not an exception.
    EXPECT_EQ(JsonConditionalNodeFactory::makeNode(parse("42"), nullptr, nullptr), nullptr);
}

// The first exception ends the build, so of two mistakes only one is reported. With a wrong test
// on each side the message names "FalseSide", and "TrueSide" would come to light only once the
// false side is valid.
TEST(JsonConditionalNodeFactory, TheFalseChildIsBuiltBeforeTheTrueChild) {
    // Both children are wrong; the error names the false one.
    auto both = parse(R"({"test":"TerminalCondition",
                         "ifTrue":{"node":{"test":"TrueSide"}},
                         "ifFalse":{"node":{"test":"FalseSide"}}})");
    EXPECT_EQ(messageOf<Vantle::IOError>(
                  [&] { JsonConditionalNodeFactory::makeNode(both, nullptr, nullptr); }),
              "Uknown node test type: FalseSide");
}

} // namespace
