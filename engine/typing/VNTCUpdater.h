#pragma once
// Rewrites the blocks around a punctuation token the way its token grammar
// says (spaces added or removed around the mark, the mark itself changed) and
// works out what the host must be told: the text to write, the region it
// replaces and where the cursor goes afterwards.

#include "VNUnicodeString.h"

namespace TextProc {
class TokenGrammar;
}
class VNTextBlock;
class VNTypingController;

class VNTCUpdater {
public:
    VNTCUpdater() = default;
    void bind(VNTypingController* controller) { controller_ = controller; }

    // The block at the cursor that a grammar symbol goes into: the current
    // block when it is empty, else a new empty block at the cursor (a word the
    // cursor stands inside is cut in two there). The cursor is left on it.
    VNTextBlock* prepPuncBlockForInsertingText();

    // Applies the grammar to (text before the token, text after it), where the
    // token is the current block's text. With previewOnly the blocks stay as
    // they are and only the results below are computed.
    void processPhrase(const TextProc::TokenGrammar& grammar, bool previewOnly);

    // Results of the last processPhrase: the text that replaces the region in
    // the host (the word before the mark, the mark, and their spaces), and the
    // host position of the cursor after it.
    const VNUnicodeString& getResultingText() const { return resultingText_; }
    int getRegionStart() const { return regionStart_; }
    int getRegionEnd() const { return regionEnd_; }
    int getCursorTarget() const { return cursorTarget_; }

private:
    VNTypingController* controller_ = nullptr;
    VNUnicodeString resultingText_;
    int regionStart_ = 0;
    int regionEnd_ = 0;
    int cursorTarget_ = 0;
};
