#pragma once
// The rule of one special token (a punctuation mark, a quotation mark...):
// given the text before and after it, the grammar answers the three pieces
// rewritten. A communicator lets the use of one token arm a one-time answer of
// another (or the same) token, so that a second quotation mark closes what the
// first opened.

#include <functional>
#include <map>
#include <memory>

#include <json/value.h>

#include "VNBinaryDecisionTree.h"
#include "VNUnicodeString.h"

namespace TextProc {

class TokenActionIfc;
class TokenCommunicator;
class JsonConditionalNodeFactory;
class JsonActionFactory;

class TokenGrammar {
public:
    // What every condition looks at.
    struct DecisionArgs {
        VNUnicodeString before;
        VNUnicodeString after;
    };

    // A decision node's answer; each edit may be missing.
    struct Actions {
        std::shared_ptr<TokenActionIfc> preAction;      // edits the text before the token
        std::shared_ptr<TokenActionIfc> postAction;     // edits the text after the token
        std::shared_ptr<TokenActionIfc> identityAction; // edits the token itself
    };

    using Tree = VNBinaryDecisionTree<Actions, DecisionArgs>;
    using Node = Tree::Node;
    using NodePtr = Tree::NodePtr;

    struct Result {
        VNUnicodeString before;
        VNUnicodeString token;
        VNUnicodeString after;
        friend bool operator==(const Result&, const Result&) = default;
    };

    using Substitute =
        std::function<Result(const VNUnicodeString& before, const VNUnicodeString& after)>;

    TokenGrammar() = default;
    explicit TokenGrammar(const VNUnicodeString& token);
    // A copy shares the communicator and the tree but is not registered with
    // the communicator: only the grammar that called setComm answers for its
    // token there.
    TokenGrammar(const TokenGrammar& other) = default;
    // The grammar assigned over leaves its communicator's registry.
    TokenGrammar& operator=(const TokenGrammar& other);
    // A grammar that goes away leaves its communicator's registry, so the
    // registry never points at a grammar that no longer exists.
    ~TokenGrammar();

    void setToken(const VNUnicodeString& value) { token = value; }
    VNUnicodeString getToken() const { return token; }

    void setTree(const Tree& value) { tree = value; }
    const Tree& getTree() const { return tree; }

    // Stores the communicator and registers this grammar with it under its
    // token; a grammar already registered elsewhere leaves that registry first.
    void setComm(std::shared_ptr<TokenCommunicator> comm);
    const std::shared_ptr<TokenCommunicator>& getComm() const { return communicator; }

    void oneTimeSubstitute(Substitute value);
    void resetSubstitute();
    bool hasSubstitute() const { return static_cast<bool>(substitute); }
    bool isSubstituteSpent() const { return substituteSpent; }
    const VNUnicodeString& getSubstituteSource() const { return substituteSource; }

    // Rewrites (before, token, after). Uses and spends an armed substitute, or
    // else walks the tree, and tells the communicator which of the two it did.
    Result apply(const VNUnicodeString& before, const VNUnicodeString& after) const;

    // Reads the settings' "grammar" array into one grammar per token; the
    // tokens of one block share that block's tree.
    static std::map<VNUnicodeString, TokenGrammar> makeFromJson(const Json::Value& json,
                                                                JsonConditionalNodeFactory* nodes,
                                                                JsonActionFactory* actions);

private:
    friend class TokenCommunicator;

    void leaveCommunicator();

    // apply is const for its callers, yet spends and re-arms the substitute:
    // that state is the grammar's memory of what came before.
    mutable bool substituteSpent = false;
    VNUnicodeString token;
    mutable VNUnicodeString substituteSource;
    std::shared_ptr<TokenCommunicator> communicator;
    Tree tree;
    mutable Substitute substitute;
};

} // namespace TextProc
