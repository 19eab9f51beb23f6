#include "VNTCUpdater.h"

#include "TokenGrammar.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VNTypingController.h"

namespace {

bool endsWithSpace(const VNUnicodeString& text) {
    return !text.empty() && text[text.length() - 1] == u' ';
}

bool startsWithSpace(const VNUnicodeString& text) {
    return !text.empty() && text[0] == u' ';
}

int leadingSpaces(const VNUnicodeString& text) {
    int n = 0;
    while (static_cast<size_t>(n) < text.length() && text[static_cast<size_t>(n)] == u' ')
        ++n;
    return n;
}

} // namespace

VNTextBlock* VNTCUpdater::prepPuncBlockForInsertingText() {
    VNTypingController& c = *controller_;
    VNTextBlockCursor& cursor = *c.textBlockCursor;
    VNTextBlock* current = cursor.getCurrentTextBlock();
    const int k = cursor.getIndexInTextBlock();
    const int i = cursor.getIndexOfCurrentTextBlockInVector();
    if (current->getLength() == 0) return current;
    auto* mark = new VNTextBlock();
    if (k >= current->getLength()) {
        // Right after a word and before its space: the space now follows
        // the mark, which goes between them.
        mark->setIsSpaceEnabled(current->getIsSpaceEnabled());
        current->setIsSpaceEnabled(false);
        c.textBlocks.insert(c.textBlocks.begin() + i + 1, mark);
        cursor.set(mark, 0);
        return mark;
    }
    if (k <= 0) {
        c.textBlocks.insert(c.textBlocks.begin() + i, mark);
        cursor.set(mark, 0);
        return mark;
    }
    // Inside a word: the word is cut at the cursor, the mark goes between.
    const VNUnicodeString text = current->getText();
    auto* tail = new VNTextBlock();
    tail->setTextEntered(text.drop(static_cast<size_t>(k)));
    tail->setIsSpaceEnabled(current->getIsSpaceEnabled());
    current->clearSuggestion();
    current->setCorrectedText(VNUnicodeString());
    current->getRequest().clearPoints();
    current->setTextEntered(text.takeFromTo(0, static_cast<size_t>(k)));
    current->setIsSpaceEnabled(false);
    c.textBlocks.insert(c.textBlocks.begin() + i + 1, mark);
    c.textBlocks.insert(c.textBlocks.begin() + i + 2, tail);
    cursor.set(mark, 0);
    return mark;
}

void VNTCUpdater::processPhrase(const TextProc::TokenGrammar& grammar, bool previewOnly) {
    VNTypingController& c = *controller_;
    VNTextBlockCursor& cursor = *c.textBlockCursor;
    VNTextBlock* mark = cursor.getCurrentTextBlock();
    const int i = cursor.getIndexOfCurrentTextBlockInVector();
    VNTextBlock* word = i > 0 ? c.blockAt(i - 1) : nullptr;
    VNTextBlock* next = c.blockAt(i + 1);

    // The token's host position is the cursor; the word before it and the
    // mark's own space (when the host already has one there) are rewritten.
    const int at = c.userCursorPos;
    VNUnicodeString before;
    if (word) before = word->getText() + (word->getIsSpaceEnabled() ? " " : "");
    VNUnicodeString after = mark->getIsSpaceEnabled() ? VNUnicodeString(" ") : VNUnicodeString();
    if (next) after += next->getText() + (next->getIsSpaceEnabled() ? " " : "");
    const int markSpaceInHost = mark->getIsSpaceEnabled() ? 1 : 0;
    // A space that follows but belongs to the next block is not the mark's.
    const int foreignSpace = (!markSpaceInHost && startsWithSpace(after)) ? 1 : 0;

    TextProc::TokenGrammar::Result result = grammar.apply(before, after);

    VNUnicodeString wordText = result.before;
    bool wordSpace = endsWithSpace(wordText);
    if (wordSpace) wordText = wordText.takeFromTo(0, wordText.length() - 1);
    const bool markSpace = leadingSpaces(result.after) > foreignSpace;
    // Without a word before the mark nothing can go in front of it.
    if (!word) {
        wordText = VNUnicodeString();
        wordSpace = false;
    }

    regionStart_ = word ? at - static_cast<int>(before.length()) : at;
    regionEnd_ = at + markSpaceInHost;
    resultingText_ = wordText + (wordSpace ? " " : "") + result.token + (markSpace ? " " : "");
    cursorTarget_ = regionStart_ + static_cast<int>(resultingText_.length());

    if (previewOnly) return;
    if (word) {
        if (!(wordText == word->getText())) {
            word->clearSuggestion();
            word->setCorrectedText(wordText);
        }
        word->setIsSpaceEnabled(wordSpace);
    }
    mark->getRequest().setTextEntered(result.token);
    mark->setIsSpaceEnabled(markSpace);
}
