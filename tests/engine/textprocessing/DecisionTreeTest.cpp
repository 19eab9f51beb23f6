/*
 * Checks the decision trees behind the token rules: the conditions that judge the text on either
 * side of a token, and the walk that picks one node's actions. A table runs each condition by name
 * against small pairs of texts. The walk tests build trees by hand from nodes whose answer can be
 * set, and compare action pointers, so they check which node the walk ended at and not what its
 * actions do.
 */
#include "VNBinaryDecisionTree.h"

#include <gtest/gtest.h>

#include "TokenAction.h"
#include "TokenConditions.h"
#include "TokenGrammar.h"

namespace {

using namespace TextProc;
using Tree = TokenGrammar::Tree;
using Args = TokenGrammar::DecisionArgs;

// A condition that answers what it is told, to shape walks by hand.
class Fixed : public TokenDecisionNode {
public:
    // Can be changed while the node is already in a tree, so one tree can be walked both ways.
    bool answer = true;
    bool judge(const Args&) const override { return answer; }
};

// Every call creates a new action, so two nodes built from two calls can be told apart by their
// pointers. What the action would insert plays no part in these tests.
TokenGrammar::Actions tagged() {
    TokenGrammar::Actions a;
    a.preAction = std::make_shared<InsertAction>(" ", 1, DirectionalPropertyExtension::Forward);
    return a;
}

struct ConditionCase {
    const char* condition;
    const char* before;
    const char* after;
    bool expected;
};

// Names are matched one by one, and any name not caught earlier ends up as one of the two
// punctuation tests. A new condition therefore needs its own line above them before the table can
// use it.
Tree::NodePtr conditionNamed(const std::string& name) {
    TokenGrammar::Actions none;
    if (name == "TerminalCondition") return Tree::makeNode<TerminalCondition>(none);
    if (name == "IsEmptyBefore") return Tree::makeNode<IsEmptyBefore>(none);
    if (name == "IsEmptyAfter") return Tree::makeNode<IsEmptyAfter>(none);
    if (name == "IsLetterBefore") return Tree::makeNode<IsLetterBefore>(none);
    if (name == "IsLetterAfter") return Tree::makeNode<IsLetterAfter>(none);
    if (name == "IsSeparatorBefore") return Tree::makeNode<IsSeparatorBefore>();
    if (name == "IsSeparatorAfter") return Tree::makeNode<IsSeparatorAfter>(none);
    // The punctuation tests with a language list of "!" and "?".
    std::vector<VNUnicodeString> list{"!", "?"};
    auto node = name == "IsPunctuationBefore" ? Tree::makeNode<IsPunctuationBefore>(none)
                                              : Tree::makeNode<IsPunctuationAfter>(none);
    // Both branches give the general node pointer, which has no initPunc, so the node is cast to
    // the base that the two punctuation tests share.
    static_cast<PunctuationConditionals&>(*node).initPunc(list.begin(), list.end());
    return node;
}

// A condition looks only at the grapheme touching the token: the last one before it or the first
// one after it. So "word " is not a letter before, because the space is nearest, and "!a" is not
// punctuation before. An empty side is neither letter, separator nor punctuation, and a line break
// or a tab is not a separator.
const ConditionCase conditionCases[] = {
    ConditionCase{"TerminalCondition", "", "", true},
    ConditionCase{"IsEmptyBefore", "", "x", true},
    ConditionCase{"IsEmptyBefore", " ", "", false},
    ConditionCase{"IsEmptyAfter", "x", "", true},
    ConditionCase{"IsEmptyAfter", "", "\n", false},
    ConditionCase{"IsLetterBefore", "word", "", true},
    ConditionCase{"IsLetterBefore", "word ", "", false},
    ConditionCase{"IsLetterBefore", "", "a", false},
    ConditionCase{"IsLetterBefore", "7", "", false},
    ConditionCase{"IsLetterBefore", "cafe\u0301", "", true}, // letter with a combining accent
    ConditionCase{"IsLetterBefore", "\u05e9\u05dc\u05d5\u05dd", "", true}, // Lo
    ConditionCase{"IsLetterBefore", "\u02b0", "", true},                   // Lm
    ConditionCase{"IsLetterBefore", "hi \xF0\x9F\x98\x8A", "", false},     // a smiley
    ConditionCase{"IsLetterAfter", "", "\xC3\x89t\xC3\xA9", true},
    ConditionCase{"IsLetterAfter", "a", " a", false},
    ConditionCase{"IsLetterAfter", "a", "", false},
    ConditionCase{"IsSeparatorBefore", "a ", "", true},
    ConditionCase{"IsSeparatorBefore", "a\n", "", false},
    ConditionCase{"IsSeparatorBefore", "", " ", false},
    ConditionCase{"IsSeparatorAfter", "", " a", true},
    ConditionCase{"IsSeparatorAfter", "", "\ta", false},
    ConditionCase{"IsSeparatorAfter", " ", "", false},
    ConditionCase{"IsPunctuationAfter", "", "!x", true},
    ConditionCase{"IsPunctuationAfter", "", "?", true},
    ConditionCase{"IsPunctuationAfter", "", ".", false},
    ConditionCase{"IsPunctuationAfter", "", " !", false},
    ConditionCase{"IsPunctuationAfter", "!", "", false},
    ConditionCase{"IsPunctuationBefore", "wow!", "", true},
    ConditionCase{"IsPunctuationBefore", "wow!!", "x", true},
    ConditionCase{"IsPunctuationBefore", "!a", "", false},
    // "!" with a combining mark is another grapheme than "!".
    ConditionCase{"IsPunctuationBefore", "a!\u0301", "", false},
};

TEST(TokenConditions, JudgeTheTextAroundTheToken) {
    for (const auto& c : conditionCases)
        EXPECT_EQ(conditionNamed(c.condition)->judge({c.before, c.after}), c.expected)
            << c.condition << " (\"" << c.before << "\", \"" << c.after << "\")";
}

TEST(PunctuationConditionals, CompareWholeEntriesAndStartWithOneSpace) {
    IsPunctuationAfter node;
    EXPECT_EQ(node.getPunctuation(), std::vector<VNUnicodeString>{" "});
    EXPECT_TRUE(node.judge({"", " x"}));
    std::vector<VNUnicodeString> list{"...", "!"};
    // initPunc replaces the list instead of adding to it, so the initial space is gone from here
    // on. judge compares a single grapheme with whole entries, which is why "..." is known to
    // isPunc and yet never matches in a text.
    node.initPunc(list.begin(), list.end());
    EXPECT_TRUE(node.isPunc("..."));
    EXPECT_FALSE(node.isPunc("."));
    EXPECT_FALSE(node.judge({"", "..."})); // the first grapheme is "."
    std::vector<VNUnicodeString> none;
    // An empty list is allowed and leaves a test that matches nothing, not even the space it
    // started with.
    node.initPunc(none.begin(), none.end());
    EXPECT_FALSE(node.isPunc(" "));
    EXPECT_FALSE(node.judge({"", " "}));
}

TEST(VNBinaryDecisionTree, WalkStopsWhereTheChosenChildIsMissing) {
    Tree tree;
    EXPECT_EQ(tree.judge({"a", "b"}), nullptr); // no root

    auto root = Tree::makeNode<Fixed>(tagged());
    auto falseChild = Tree::makeNode<Fixed>(tagged());
    root->ifFalse = falseChild;
    tree.resetRoot(root);
    // True with only a false child: the root's own actions.
    EXPECT_EQ(tree.judge({"", ""}), root->actions);

    // The walk now goes from the root to the false child, which answers true, has no true child,
    // and so ends the walk with its own actions.
    static_cast<Fixed&>(*root).answer = false;
    EXPECT_EQ(tree.judge({"", ""}), falseChild->actions);

    // The walk ends at a node without actions: no actions, even though the
    // root had some.
    auto bare = Tree::makeNode<Fixed>();
    falseChild->ifTrue = bare;
    EXPECT_EQ(tree.judge({"", ""}), nullptr);
}

// A node copies the set of pointers, so resetting the caller's pointer later does not touch it,
// while the action itself stays one shared object. Copying a tree is just as shallow: both trees
// have the same root.
TEST(VNBinaryDecisionTree, NodesOwnACopyOfTheActionPointersAndShareTheActions) {
    auto actions = tagged();
    auto node = Tree::makeNode<IsEmptyBefore>(actions);
    ASSERT_TRUE(node->actions);
    EXPECT_EQ(node->actions->preAction, actions.preAction);
    actions.preAction.reset();
    EXPECT_TRUE(node->actions->preAction);
    EXPECT_EQ(node->ifTrue, nullptr);
    EXPECT_EQ(node->ifFalse, nullptr);
    EXPECT_EQ(Tree::makeNode<IsSeparatorBefore>()->actions, nullptr);

    Tree a(node);
    Tree b = a;
    EXPECT_EQ(b.root(), node);
}

// Each node owns the next one, so releasing them through nested destructors would need one stack
// frame or more per link, 300,000 deep here.
TEST(VNBinaryDecisionTree, VeryLongChainsAreReleasedWithoutExhaustingTheStack) {
    auto root = Tree::makeNode<Fixed>();
    // A plain pointer is enough, since each new node is owned by the one before it.
    auto* last = root.get();
    for (int i = 0; i < 300'000; ++i) {
        last->ifTrue = Tree::makeNode<Fixed>();
        last = last->ifTrue.get();
    }
    Tree tree(root);
    EXPECT_EQ(tree.judge({"", ""}), nullptr);
    // Without this the local pointer would keep the chain alive and resetRoot would release
    // nothing.
    root.reset();
    tree.resetRoot(nullptr); // releases the whole chain
    // Getting this far is the result: an exhausted stack would have ended the process.
    SUCCEED();
}

} // namespace
