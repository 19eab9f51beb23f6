/*
 * Decides how a token and the text around it come out when the token is used. apply answers either
 * from a one-time substitute, set by the communicator, or from the grammar's own tree, and then
 * posts which of the two it was, so that other grammars can be armed or disarmed. Because the
 * communicator keeps the grammar's address, assignment, destruction and a change of communicator
 * all take the grammar out of the registry first.
 */
#include "TokenGrammar.h"

#include "JsonConditionalNodeFactory.h"
#include "JsonRead.h"
#include "TokenAction.h"
#include "TokenCommunicator.h"
#include "VNException.h"

namespace TextProc {

TokenGrammar::TokenGrammar(const VNUnicodeString& token) : token(token) {}

TokenGrammar& TokenGrammar::operator=(const TokenGrammar& other) {
    if (this != &other) {
        // Must run before the communicator is overwritten, or the old one would keep this address.
        // The new one is only stored, not told: registration happens in setComm.
        leaveCommunicator();
        substituteSpent = other.substituteSpent;
        token = other.token;
        substituteSource = other.substituteSource;
        communicator = other.communicator;
        tree = other.tree;
        substitute = other.substitute;
    }
    return *this;
}

TokenGrammar::~TokenGrammar() {
    leaveCommunicator();
}

void TokenGrammar::leaveCommunicator() {
    if (communicator) communicator->unregisterToken(this);
}

void TokenGrammar::setComm(std::shared_ptr<TokenCommunicator> comm) {
    // Setting the same communicator again skips the removal, and registerToken accepts a grammar
    // it already holds.
    if (communicator && communicator != comm) leaveCommunicator();
    communicator = std::move(comm);
    if (communicator) communicator->registerToken(this);
}

void TokenGrammar::oneTimeSubstitute(Substitute value) {
    substitute = std::move(value);
    substituteSpent = false;
}

void TokenGrammar::resetSubstitute() {
    substitute = nullptr;
}

TokenGrammar::Result TokenGrammar::apply(const VNUnicodeString& before,
                                         const VNUnicodeString& after) const {
    // A used substitute is dropped only at the next use, not right after answering, so that
    // markDeleted can see in between that it was spent.
    if (substituteSpent) {
        substitute = nullptr;
        substituteSpent = false;
    }
    Result result;
    TokenCommunicator::EventType event;
    if (substitute) {
        result = substitute(before, after);
        substituteSpent = true;
        event = TokenCommunicator::Substituted;
    } else {
        result = {before, token, after};
        // The tree judges the untouched input, while the actions edit the copies in result, so no
        // edit can influence the decision. Without actions the three texts come back unchanged.
        if (auto actions = tree.judge({before, after})) {
            if (actions->preAction) actions->preAction->apply(result.before);
            if (actions->postAction) actions->postAction->apply(result.after);
            if (actions->identityAction) actions->identityAction->apply(result.token);
        }
        event = TokenCommunicator::OwnTree;
    }
    // Posted last, since the event may arm or disarm this very grammar; that must affect the next
    // use and not the answer just made.
    if (communicator) communicator->postEvent(*this, event);
    return result;
}

std::map<VNUnicodeString, TokenGrammar>
TokenGrammar::makeFromJson(const Json::Value& json, JsonConditionalNodeFactory* nodes,
                           JsonActionFactory* actions) {
    std::map<VNUnicodeString, TokenGrammar> grammars;
    for (const Json::Value& block : json) {
        const Json::Value* tokens = JsonRead::member(block, "tokens");
        if (!tokens) VN_THROW(IOError, "%s", "grammar json block needs a \"tokens\" sub block");
        const Json::Value* node = JsonRead::member(block, "node");
        if (!node) VN_THROW(IOError, "%s", "grammar json block needs a \"node\" sub block");
        if (!tokens->isArray())
            VN_THROW(IOError, "%s", "grammar json \"tokens\" must be an array of strings");
        // Built once per block and before its tokens are read, so a bad node throws even when the
        // token list is empty.
        Tree tree(JsonConditionalNodeFactory::makeNode(*node, nodes, actions));
        for (const Json::Value& t : *tokens) {
            VNUnicodeString token(JsonRead::text(t, "tokens"));
            TokenGrammar grammar(token);
            grammar.setTree(tree);
            // A token met again replaces its earlier grammar.
            grammars.insert_or_assign(token, std::move(grammar));
        }
    }
    // The grammars have no communicator yet. setComm belongs after they have reached their final
    // place, because registration records their addresses.
    return grammars;
}

} // namespace TextProc
