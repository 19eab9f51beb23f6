/*
 * Answers the yes-or-no questions of decision nodes by looking only at the grapheme next to the
 * token, or at whether there is one. The separator tests have no code of their own here: they
 * inherit the punctuation tests and their default list of one space.
 */
#include "TokenConditions.h"

#include <algorithm>

namespace TextProc {

namespace {

// Start of the last grapheme; the text must not be empty.
int lastGraphemeStart(const VNUnicodeString& s) {
    // Steps back from the end index: with 5 units and a last grapheme of 2, the start is 5 - 2 =
    // 3.
    int end = static_cast<int>(s.length());
    return end - s.lengthOfPreviousGraphemeAt(end);
}

} // namespace

bool TerminalCondition::judge(const TokenGrammar::DecisionArgs&) const {
    return true;
}

bool IsEmptyBefore::judge(const TokenGrammar::DecisionArgs& args) const {
    return args.before.empty();
}

bool IsEmptyAfter::judge(const TokenGrammar::DecisionArgs& args) const {
    return args.after.empty();
}

bool IsLetterBefore::judge(const TokenGrammar::DecisionArgs& args) const {
    return !args.before.empty() &&
           args.before.isGraphemeAtIndexLetter(lastGraphemeStart(args.before));
}

bool IsLetterAfter::judge(const TokenGrammar::DecisionArgs& args) const {
    return !args.after.empty() && args.after.isGraphemeAtIndexLetter(0);
}

bool PunctuationConditionals::isPunc(const VNUnicodeString& s) const {
    return std::find(punctuation.begin(), punctuation.end(), s) != punctuation.end();
}

bool IsPunctuationBefore::judge(const TokenGrammar::DecisionArgs& args) const {
    // The empty check must come first, as lastGraphemeStart needs a grapheme to step back over.
    return !args.before.empty() &&
           isPunc(args.before.graphemeAtIndex(lastGraphemeStart(args.before)));
}

bool IsPunctuationAfter::judge(const TokenGrammar::DecisionArgs& args) const {
    return !args.after.empty() && isPunc(args.after.graphemeAtIndex(0));
}

} // namespace TextProc
