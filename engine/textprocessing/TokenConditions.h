#pragma once
// The tests a grammar's decision node can make on the text around its token.
// "Grapheme" is a grapheme cluster of the engine string.

#include <vector>

#include "TokenGrammar.h"
#include "VNUnicodeString.h"

namespace TextProc {

using TokenDecisionNode = VNDecisionPredNode<TokenGrammar::Actions, TokenGrammar::DecisionArgs>;

class TerminalCondition : public TokenDecisionNode {
public:
    bool judge(const TokenGrammar::DecisionArgs& args) const override;
};

class IsEmptyBefore : public TokenDecisionNode {
public:
    bool judge(const TokenGrammar::DecisionArgs& args) const override;
};

class IsEmptyAfter : public TokenDecisionNode {
public:
    bool judge(const TokenGrammar::DecisionArgs& args) const override;
};

// The last grapheme before the token is a letter (Lu, Ll, Lt, Lm, Lo).
class IsLetterBefore : public TokenDecisionNode {
public:
    bool judge(const TokenGrammar::DecisionArgs& args) const override;
};

// The first grapheme after the token is a letter.
class IsLetterAfter : public TokenDecisionNode {
public:
    bool judge(const TokenGrammar::DecisionArgs& args) const override;
};

// A test against a list of marks, compared code unit for code unit.
class PunctuationConditionals : public TokenDecisionNode {
public:
    explicit PunctuationConditionals(const VNUnicodeString& only) : punctuation{only} {}

    template <typename It> void initPunc(It first, It last) { punctuation.assign(first, last); }
    bool isPunc(const VNUnicodeString& s) const;
    const std::vector<VNUnicodeString>& getPunctuation() const { return punctuation; }

private:
    std::vector<VNUnicodeString> punctuation;
};

// The last grapheme before the token is in the list.
class IsPunctuationBefore : public PunctuationConditionals {
public:
    IsPunctuationBefore() : PunctuationConditionals(" ") {}
    bool judge(const TokenGrammar::DecisionArgs& args) const override;
};

// The first grapheme after the token is in the list.
class IsPunctuationAfter : public PunctuationConditionals {
public:
    IsPunctuationAfter() : PunctuationConditionals(" ") {}
    bool judge(const TokenGrammar::DecisionArgs& args) const override;
};

// A space right before the token.
class IsSeparatorBefore : public IsPunctuationBefore {};

// A space right after the token.
class IsSeparatorAfter : public IsPunctuationAfter {};

} // namespace TextProc
