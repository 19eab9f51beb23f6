/*
 * Builds decision trees from nested JSON definitions. makeNode either returns a registered node or
 * creates the condition named by "test", attaches the actions of "answer", and calls itself
 * through readChild for the two branches. The same pair of factories is passed down the whole
 * recursion, because a named node, a named action or the language's punctuation may be needed at
 * any depth. Named objects must therefore be registered before a definition that refers to them is
 * read.
 */
#include "JsonConditionalNodeFactory.h"

#include <optional>
#include <string>

#include "JsonRead.h"
#include "TokenConditions.h"
#include "VNException.h"

namespace TextProc {

namespace {

using Tree = TokenGrammar::Tree;
using NodePtr = TokenGrammar::NodePtr;

// The action of "preAction", "postAction" or "identityAction": a registered
// one, shared, or a new one of its own.
std::shared_ptr<TokenActionIfc> readActionReference(const Json::Value& reference,
                                                    JsonActionFactory* actionFactory) {
    const Json::Value* action = JsonRead::member(reference, "action");
    if (!action) VN_THROW(IOError, "%s", "preAction/postAction block needs a \"action\" block");
    // A "namedAction" takes precedence: a "type" written beside it is not read.
    if (const Json::Value* named = JsonRead::member(*action, "namedAction")) {
        if (!actionFactory)
            VN_THROW(IOError, "%s", "Requesting named action but no action factory was defined");
        auto registered = actionFactory->get(JsonRead::text(*named, "namedAction"));
        // TokenGrammar::apply takes a null action as no edit, so an unknown name has to stop here
        // or the rule would silently do nothing.
        if (!registered) VN_THROW(IOError, "%s", "Requestion named action that does not exist");
        return registered;
    }
    return JsonActionFactory::makeAction(*action);
}

TokenGrammar::Actions readAnswer(const Json::Value& answer, JsonActionFactory* actionFactory) {
    TokenGrammar::Actions actions;
    if (const Json::Value* pre = JsonRead::member(answer, "preAction"))
        actions.preAction = readActionReference(*pre, actionFactory);
    if (const Json::Value* post = JsonRead::member(answer, "postAction"))
        actions.postAction = readActionReference(*post, actionFactory);
    if (const Json::Value* identity = JsonRead::member(answer, "identityAction"))
        actions.identityAction = readActionReference(*identity, actionFactory);
    return actions;
}

// A null pointer calls makeNode without arguments, which keeps a node with no answer apart from
// one whose answer holds no action.
template <typename C> NodePtr makeCondition(const TokenGrammar::Actions* actions) {
    return actions ? Tree::makeNode<C>(*actions) : Tree::makeNode<C>();
}

// A node without an "answer" has no actions at all, so a walk that ends
// there answers nothing.
NodePtr makeCondition(const std::string& test, const TokenGrammar::Actions* actions) {
    if (test == "TerminalCondition") return makeCondition<TerminalCondition>(actions);
    if (test == "IsEmptyBefore") return makeCondition<IsEmptyBefore>(actions);
    if (test == "IsEmptyAfter") return makeCondition<IsEmptyAfter>(actions);
    if (test == "IsSeparatorBefore") return makeCondition<IsSeparatorBefore>(actions);
    if (test == "IsSeparatorAfter") return makeCondition<IsSeparatorAfter>(actions);
    if (test == "IsLetterBefore") return makeCondition<IsLetterBefore>(actions);
    if (test == "IsLetterAfter") return makeCondition<IsLetterAfter>(actions);
    if (test == "IsPunctuationBefore") return makeCondition<IsPunctuationBefore>(actions);
    if (test == "IsPunctuationAfter") return makeCondition<IsPunctuationAfter>(actions);
    VN_THROW(IOError, "Uknown node test type: %s", test.c_str());
}

// The child under "ifTrue" or "ifFalse"; none without a "node" member.
NodePtr readChild(const Json::Value& definition, const char* branch,
                  JsonConditionalNodeFactory* nodeFactory, JsonActionFactory* actionFactory) {
    // A null result leaves that branch without a child; a present "node" goes back into makeNode,
    // so nesting in the JSON becomes depth in the tree.
    const Json::Value* child = JsonRead::member(definition, branch);
    const Json::Value* node = child ? JsonRead::member(*child, "node") : nullptr;
    return node ? JsonConditionalNodeFactory::makeNode(*node, nodeFactory, actionFactory) : nullptr;
}

} // namespace

NodePtr JsonConditionalNodeFactory::makeNode(const Json::Value& definition,
                                             JsonConditionalNodeFactory* nodeFactory,
                                             JsonActionFactory* actionFactory) {
    // A reference returns the registered node itself, so several parents may share it, and a
    // "test", "answer" or child written beside "namedNode" is ignored.
    if (const Json::Value* named = JsonRead::member(definition, "namedNode")) {
        if (!nodeFactory)
            VN_THROW(IOError, "%s", "Requesting named node but no node factory was defined");
        std::string name = JsonRead::text(*named, "namedNode");
        // get also gives null for an entry still being built: if the definition of "a" names "a"
        // as its own child, parse has stored only an empty slot and this throws instead of forming
        // a loop.
        NodePtr registered = nodeFactory->get(name);
        if (!registered)
            VN_THROW(IOError, "Trying to access named node that does not exist: %s", name.c_str());
        return registered;
    }
    const Json::Value* testMember = JsonRead::member(definition, "test");
    // An entry registered from a definition without a test holds null, so a later "namedNode" for
    // it fails like an unknown name.
    if (!testMember) return nullptr;
    std::string test = JsonRead::text(*testMember, "test");

    std::optional<TokenGrammar::Actions> actions;
    if (const Json::Value* answer = JsonRead::member(definition, "answer"))
        actions = readAnswer(*answer, actionFactory);
    NodePtr node = makeCondition(test, actions ? &*actions : nullptr);

    // The separator tests derive from the same classes but are left out here, as they must keep
    // the single space they were built with.
    if (test == "IsPunctuationBefore" || test == "IsPunctuationAfter") {
        // Without the language's list the test would have nothing to compare
        // with; say so rather than build a test that quietly never holds.
        const VNLanguageData* language = nodeFactory ? nodeFactory->getLanguageData() : nullptr;
        if (!language)
            VN_THROW(IOError,
                     "%s test needs the language's punctuation but no language data was defined",
                     test.c_str());
        // A copy taken now: later changes of the language data do not reach the node.
        auto& punctuation = static_cast<PunctuationConditionals&>(*node);
        // Both names accepted above create subclasses of PunctuationConditionals, so the cast
        // holds. The new list replaces the default space, so a space counts as punctuation only
        // when the language lists it.
        punctuation.initPunc(language->punctuations.begin(), language->punctuations.end());
    }

    // The node is always a new one at this point, so setting its children cannot alter a
    // registered node.
    node->ifFalse = readChild(definition, "ifFalse", nodeFactory, actionFactory);
    node->ifTrue = readChild(definition, "ifTrue", nodeFactory, actionFactory);
    return node;
}

} // namespace TextProc
