// The space gesture: it ends and corrects the word, adds spaces after
// punctuation, types a full stop on an empty block, and splits a word the
// cursor stands inside. Also the block surgery that goes with spaces.

#include "VNAssert.h"
#include "VNDataCollector.h"
#include "VNException.h"
#include "VNKeyboardID.h"
#include "VNLanguageData.h"
#include "VNLocale.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VNTypingController.h"
#include "VantleListenerInterface.h"

namespace {

// The two blocks a split makes of one: both show their own text, the first
// is followed by a space and the second keeps the block's. The split is
// recorded as a usage event.
std::pair<VNTextBlock*, VNTextBlock*> makeHalves(const VNTextBlock& block,
                                                 const VNUnicodeString& head,
                                                 const VNUnicodeString& tail, int indexInVector,
                                                 VNDataCollector* collector) {
    // Both halves are allocated here and handed over as raw pointers; the caller must put them
    // into the block vector. The source block is only read, so it has to outlive this call and is
    // left to the caller to remove.
    auto* first = new VNTextBlock();
    auto* second = new VNTextBlock();
    first->setTextEntered(head);
    first->setCorrectedText(head);
    first->setIsSpaceEnabled(true);
    second->setTextEntered(tail);
    second->setCorrectedText(tail);
    second->setIsSpaceEnabled(block.getIsSpaceEnabled());
    if (collector) {
        VNUnicodeString halves = head + "," + tail;
        collector->processEvent(VNEventType::TBS, {indexInVector, halves});
    }
    return {first, second};
}

bool isNumbersOrSymbols(VNKeyboardID id) {
    return id == kVNKeyboardIDNumbers || id == kVNKeyboardIDSymbols;
}

} // namespace

// Gives the host position just behind the block, past its space if it has one. With the cursor at
// 12, two units into "hello" with a space, the block starts at 10 and the result is 5 + 12 + 1 - 2
// = 16.
int VNTypingController::calculateEndOfTextBlock(const VNTextBlock* block) const {
    return block->getLength() + userCursorPos + (block->getIsSpaceEnabled() ? 1 : 0) -
           textBlockCursor->getIndexInTextBlock();
}

// False means the gesture was used up by switching the keyboard, so swipeRight types nothing. That
// takes a numbers or symbols page, an empty current block, and a previous block that has its space
// and whose text passes isSymbolAllowedToCorrect.
bool VNTypingController::canSwipeRight() {
    const VNTextBlock* previous = textBlockCursor->getPreviousTextBlock();
    const VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
    if (!isNumbersOrSymbols(getActiveKeyboardID()) || !previous->getIsSpaceEnabled() ||
        current->getLength() != 0 || !isSymbolAllowedToCorrect(previous->getText()))
        return true;
    // After punctuation with its space, a space means "back to the letters".
    listener.onChangeKeyboardLayout(kVNKeyboardIDQWERTY);
    // The page is read again after the request: if the letters are not showing, the swipe goes on
    // as an ordinary space.
    return getActiveKeyboardID() != kVNKeyboardIDQWERTY;
}

// Picks one of four outcomes from the cursor offset k and the correction mode: split the word, add
// a plain space, give the previous block a space, or finish the current word. enterSwipe calls
// this with velocity -1, so with normal correction it ends a word and never splits it.
void VNTypingController::swipeRight(const VNUnicodeString& /*text*/, float velocity) {
    if (!canSwipeRight()) return;
    lastInputTime = vn_get_time();
    if (dataCollector)
        dataCollector->processEvent(VNEventType::SR, {static_cast<double>(velocity)});
    autoLearn->sendEvent(VNEventType::SR);
    if (!typingSessionActive) startTypingSession(false);

    editBatch("swipeRight", [&] {
        // A block that holds a space inside it is broken up first, so the steps below work on one
        // word at a time.
        checkTextBlockForSplittage(oldSchoolSplittage
                                       ? static_cast<int>(textBlocks.size()) - 2
                                       : textBlockCursor->getIndexOfCurrentTextBlockInVector());
        // A selection is replaced by the gesture: it goes from the host too,
        // or the blocks would lose text the host still shows.
        selectedTextAndConsistencyCheck(false, true);
        const bool autoCorrectOff = correctionMode == VNCorrectionMode_NO_AUTOCORRECTION;
        const bool numbersPage = isNumbersOrSymbols(getActiveKeyboardID());

        // Block and offset are read only now, since the split check and the selection removal
        // above can both replace blocks and move the cursor.
        VNTextBlock* b = textBlockCursor->getCurrentTextBlock();
        const int k = textBlockCursor->getIndexInTextBlock();
        // Inside a word a deliberate space (no fling) splits it.
        if ((velocity == 0 || autoCorrectOff) && k > 0 && k < b->getLength()) {
            splitWordOnSwipeRight(b, k, autoCorrectOff, numbersPage);
            return;
        }
        // Splitting inside a word has been dealt with, so k is either 0 or at the end of the block
        // from here on.
        if (autoCorrectOff) {
            spaceWithoutCorrection(b, k, numbersPage);
            return;
        }
        VNUnicodeString spoken = k < 1
                                     ? spaceAtBlockStart(b, textBlockCursor->getPreviousTextBlock())
                                     : spaceAfterWord(b);
        printTextBlocks(false);
        textChangedOutside = false;
        // An empty result means the word itself was handled rather than a lone space. The block
        // cursor has moved on by then, so the word to speak is in the previous block.
        if (spoken.empty()) spoken = textBlockCursor->getPreviousTextBlock()->getText();
        if (numbersPage) listener.onChangeKeyboardLayout(kVNKeyboardIDQWERTY);
        speak(spoken, false);
        sendSpacebarState(false);
    });
}

void VNTypingController::splitWordOnSwipeRight(VNTextBlock* b, int k, bool autoCorrectOff,
                                               bool numbersPage) {
    VN_ASSERT(inBatchEdit);
    // Leaves the cursor in a new empty block between the halves, which is why the first half is
    // found as the previous block just below.
    splitTextBlockWithSpace(b, k, textBlockCursor->getIndexOfCurrentTextBlockInVector());
    if (!autoCorrectOff) {
        VNTextBlock* firstHalf = textBlockCursor->getPreviousTextBlock();
        // Suggestions are gathered for the first half as a word of its own, but index 0 keeps it
        // as it was typed.
        getSuggestionsForTextBlock(firstHalf, -1);
        firstHalf->setSuggestionIndex(0);
        clearCandidates();
    }
    sendSpacebarState(false);
    if (numbersPage) listener.onChangeKeyboardLayout(kVNKeyboardIDQWERTY);
    if (dataCollector) dataCollector->processEvent(VNEventType::WT);
    justSplitWithSpace = true;
}

// Ends the block with its text as shown, replacing nothing. Either the host gets a new space or
// the cursor passes the one already there; both ways the cursor moves by one, so a single expected
// update covers both.
void VNTypingController::spaceWithoutCorrection(VNTextBlock* b, int k, bool numbersPage) {
    VN_ASSERT(inBatchEdit);
    if (k == 0 && b->getLength() > 0) {
        // At the start of a word the space goes before it, into an empty
        // block of its own.
        b = insertEmptyBlockAt(textBlockCursor->getIndexOfCurrentTextBlockInVector());
    }
    // The suggestions are still computed, but the text shown is then stored as the corrected text,
    // so the word stays as it is.
    getSuggestionsForTextBlock(b, -1);
    const VNUnicodeString shown = b->getText();
    b->setCorrectedText(shown);
    composingRegion.collapseAtCursor();
    if (b->getIsSpaceEnabled()) {
        // The space is there already: the cursor steps over it.
        moveCursorToPosition(userCursorPos + 1);
    } else {
        // The region was collapsed just before, so this inserts a space at the cursor and
        // overwrites no part of the word.
        composingRegion.setComposingText(" ");
        userCursorPos += 1;
    }
    b->setIsSpaceEnabled(true);
    composingRegion.collapseAtCursor();
    textBlockCursor->closeBlockAndAssignNew();
    expectCursorUpdates("swipeRight-autoCorrectOFF", 1);
    clearCandidates();
    updateShiftState(false);
    sendSpacebarState(false);
    printTextBlocks(false);
    if (dataCollector) dataCollector->processEvent(VNEventType::WT);
    if (numbersPage) listener.onChangeKeyboardLayout(kVNKeyboardIDQWERTY);
}

// Handles a swipe with the cursor at offset 0. A previous block that lacks its space receives it;
// otherwise, or at the first block, the current block is corrected, which for an empty one types
// punctuation. Returns what to speak, or an empty string to let the caller speak the previous
// block.
VNUnicodeString VNTypingController::spaceAtBlockStart(VNTextBlock* b, VNTextBlock* p) {
    VN_ASSERT(inBatchEdit);
    if (p->getIsSpaceEnabled() || textBlockCursor->getIndexOfCurrentTextBlockInVector() == 0 ||
        p == b) {
        correctTextBlockOnSwipeRight(b);
        return {};
    }
    // Right after a word or mark without its space: it gets one.
    if (b->getIsSpaceEnabled() && b->getLength() == 0) {
        // The space already in the host moves from behind the empty block to
        // behind the one before it.
        b->setIsSpaceEnabled(false);
        // Only the ownership of the space changes, so the host text stays the same and the cursor
        // merely steps over it.
        p->setIsSpaceEnabled(true);
        moveCursorToPosition(userCursorPos + 1);
    } else {
        // The cursor is at the start of b, which is also the end of p, just where the helper
        // inserts a space.
        setSpaceFlagOnTextBlock(p, true);
    }
    updateCandidatesView(p);
    if (p->getIsSymbolsTextBlock() || correctionMode != VNCorrectionMode_NORMAL) {
        composingRegion.collapseAtCursor();
    } else {
        composingRegion.setComposingRegionForTextBlock(p, userCursorPos, false);
    }
    expectCursorUpdates("swipeRight-SpaceEnable-Symbol", 1);
    updateShiftState(false);
    return VNUnicodeString(" ");
}

// Finishes a word from any offset inside or behind it. A word without suggestions goes through
// correction. One that has them keeps its text, and the cursor jumps to its end before the space
// is added.
VNUnicodeString VNTypingController::spaceAfterWord(VNTextBlock* b) {
    VN_ASSERT(inBatchEdit);
    const int end = calculateEndOfTextBlock(b);
    if (b->getSuggestions().empty()) {
        correctTextBlockOnSwipeRight(b);
        return {};
    }
    // Corrected before: only the space is missing.
    int n = end - userCursorPos;
    // The move has to come first, because the helper inserts at the cursor. For "hello" at offset
    // 3 without a space, the move gives 2 and the space 1, so 3 is announced to the echo tracker.
    moveCursorToPosition(end);
    const int d = setSpaceFlagOnTextBlock(b, true);
    n += d;
    expectCursorUpdates("swipeRight-SpaceEnable + moveCursorToPos", n);
    textBlockCursor->closeBlockAndAssignNew();
    updateShiftState(false);
    if (correctionMode != VNCorrectionMode_NORMAL) composingRegion.collapseAtCursor();
    // If the space was there already, d is 0 and the empty result makes the caller speak the word
    // instead.
    return d != 0 ? VNUnicodeString(" ") : VNUnicodeString();
}

// Brings the cursor to the end of the block, then either types punctuation on an empty block or
// settles the word. The sum in n is the whole distance the cursor travels, which
// expectCursorUpdates needs to recognise the host's reports as echoes.
void VNTypingController::correctTextBlockOnSwipeRight(VNTextBlock* b) {
    bool handled = false;
    int n = 0;
    editBatch("correctTextBlockOnSwipeRight", [&] {
        const int e = calculateEndOfTextBlock(b);
        if (userCursorPos != e) moveCursorToPosition(e);
        const int index = textBlockCursor->getIndexOfCurrentTextBlockInVector();
        VNTextBlock* previous = index > 0 ? blockAt(index - 1) : nullptr;
        // Both tests are needed: a block counts as empty only when it has neither characters nor
        // tap points waiting to be interpreted.
        if (b->getRequest().pointCount() == 0 && b->getLength() == 0) {
            handled = typePunctuationOnEmptyBlock(b, previous, n);
            if (handled) return;
        } else {
            correctOrKeepWord(b, n);
        }
        expectCursorUpdates("swipeRight", n);
        if (correctionMode == VNCorrectionMode_NORMAL) {
            composingRegion.setComposingRegionForTextBlock(b, userCursorPos, false);
        } else {
            composingRegion.collapseAtCursor();
        }
    });
    // A mark typed through handleNonQWERTYCharacter skips this closing step; the other paths still
    // have to leave the block and start a new one.
    if (!handled) {
        textBlockCursor->closeBlockAndAssignNew();
        updateShiftState(false);
        clearCandidates();
    }
}

// Returns true when the mark was typed as an ordinary character and nothing is left to do. False
// means it was written into b itself, and the caller must announce n and close the block.
bool VNTypingController::typePunctuationOnEmptyBlock(VNTextBlock* b, VNTextBlock* previous,
                                                     int& n) {
    VN_ASSERT(inBatchEdit);
    VNUnicodeString s = languageData.punctuations.empty() ? VNUnicodeString(".")
                                                          : languageData.punctuations.front();
    // After a punctuation block the same mark is repeated: a swipe following "!" offers another
    // "!" rather than the language's first mark.
    if (previous && previous->getIsPunctuationInside()) s = previous->getCorrectedText();
    if (previous && !(s == VNUnicodeString(" ")) && !s.empty()) {
        // The symbol goes where the block starts; its own space, which the
        // cursor has just passed, goes first.
        if (b->getIsSpaceEnabled()) n += setSpaceFlagOnTextBlock(b, false);
        // The spacing mode is changed for this one character and put back on both the normal and
        // the throwing path, so the user's setting survives an error.
        const VNPunctuationSpaceMode saved = punctuationSpaceMode;
        if (correctionMode == VNCorrectionMode_NORMAL)
            punctuationSpaceMode = VNPunctuationSpaceMode_SETTINGS;
        try {
            handleNonQWERTYCharacter(s, CGPoint{0, 0});
        } catch (...) {
            punctuationSpaceMode = saved;
            throw;
        }
        punctuationSpaceMode = saved;
        updateShiftState(false);
        return true;
    }
    setPunctuationSuggestions(b);
    const int before = userCursorPos;
    if (b->getIsSpaceEnabled()) setSpaceFlagOnTextBlock(b, false);
    bool withSpace = false;
    if (previous == nullptr) {
        b->setSuggestionIndex(0);
        composingRegion.collapseAtCursor();
    } else {
        if (previous->getIsSpaceEnabled()) {
            // The mark takes the place of the space before it.
            composingRegion.set(userCursorPos - 1, userCursorPos);
            // The flag is cleared because the space lies in the region about to be overwritten;
            // otherwise the model would count a space the host no longer has.
            previous->setIsSpaceEnabled(false);
        } else {
            composingRegion.collapseAtCursor();
        }
        withSpace = true;
        if (previous->getIsPunctuationInside()) {
            if (previous->getSuggestions().empty()) setPunctuationSuggestions(previous);
            // The new mark takes the same place in the suggestion list as the one before it.
            b->setSuggestionIndex(previous->getSuggestionIndex());
        }
    }
    // Measured before the write, because the cursor has to advance by the net change. If "." with
    // a space replaces one space, it moves by 2 - 1 = 1; with a collapsed region and no space it
    // moves by 1 - 0 = 1.
    const int replaced = static_cast<int>(composingRegion.end() - composingRegion.start());
    correctEnteredText(b, withSpace);
    // The host cursor stood at the region's end; it ends after what was
    // written in place of the region.
    userCursorPos += b->getLengthWithSpace() - replaced;
    n += userCursorPos - before;
    clearCandidates();
    return false;
}

// Settles a word at its end, either writing the correction or keeping the text and adding the
// space. The caller has already moved the cursor to the end of the block.
void VNTypingController::correctOrKeepWord(VNTextBlock* b, int& n) {
    VN_ASSERT(inBatchEdit);
    if (dataCollector) dataCollector->processEvent(VNEventType::WT);
    getSuggestionsForTextBlock(b, -1);
    composingRegion.setComposingRegionForTextBlock(b, userCursorPos, true);
    const bool hadSpace = b->getIsSpaceEnabled();
    // The coming space is counted ahead of the write. An existing space was already passed when
    // the cursor moved to the end of the block.
    if (!hadSpace) userCursorPos += 1;
    const int k = textBlockCursor->getIndexInTextBlock();
    const bool keepsItsCharacters = b->keepsItsApostrophe() || b->containsNonAlphaCharacters();
    // A correction is written when it differs from the text, unless the word keeps its own
    // characters or was typed accurately. A word that already has its space is always rewritten
    // here, except where the user turned autocorrection off for the field.
    const bool correct = textFieldType != VNTextFieldType_AUTOCORRECTION_OFF_BY_USER &&
                         ((!(b->getText() == b->getTextToCorrect()) && !keepsItsCharacters &&
                           !b->getIsAccuratelyTyped()) ||
                          hadSpace);
    int diff = 0;
    if (correct) {
        // A word with an apostrophe or other non-letter to protect is put back to index 0, so the
        // rewrite does not swap in another suggestion.
        if (keepsItsCharacters && hadSpace) {
            b->setSuggestionIndex(0);
            clearCandidates();
        }
        const int before = b->getLength();
        correctEnteredText(b, true);
        diff = b->getLength() - before;
    } else {
        if (!hadSpace) {
            // The cursor count already includes the space, so the insertion point is one before
            // it, right behind the word.
            composingRegion.set(userCursorPos - 1, userCursorPos - 1);
            composingRegion.setComposingText(" ");
        }
        // With the space already there nothing is written again.
        b->setIsSpaceEnabled(true);
        const VNUnicodeString shown = b->getText();
        b->setCorrectedText(shown);
        b->setSuggestionIndex(0);
        b->setIsAccuratelyTyped(false);
        clearCandidates();
    }
    lastDeletedWord.clear();
    lastDeletedWordEntered.clear();
    // The offset k was not changed by the earlier host move, so this covers both move and space.
    // For "helo" at offset 2 corrected to "hello" it is 5 - 2 + 1 = 4.
    n += b->getLength() - k + 1;
    accountForLenghthDiffWhenCorrectingWords(diff);
    // The word is settled: auto-learn hears which one.
    autoLearn->setLastSelectedWord(b->getText(), !b->getUserSetCapitalization());
    autoLearn->sendEvent(VNEventType::WORD_SELECTED);
}

// Writes the block's chosen text over the composing region, in the case the block calls for. The
// caller must have set the region, and must adjust userCursorPos itself, as only the block and the
// host text change here. Symbol blocks get no space even when one is asked for.
void VNTypingController::correctEnteredText(VNTextBlock* b, bool withSpace) {
    VN_ASSERT(inBatchEdit);
    b->setCorrectedText(b->matchCase(b->getTextToCorrect()));
    if (b->getIsSymbolsTextBlock() || !withSpace) {
        b->setIsSpaceEnabled(false);
        composingRegion.setComposingText(b->getText());
    } else {
        b->setIsSpaceEnabled(true);
        composingRegion.setComposingText(b->getText() + " ");
    }
}

// Adds or removes the block's space in host and model together, and returns the cursor change: 1,
// -1, or 0 if the flag was already right. The cursor must stand at the end of the word to add a
// space and directly behind the space to remove it.
int VNTypingController::setSpaceFlagOnTextBlock(VNTextBlock* b, bool on) {
    VN_ASSERT(inBatchEdit);
    if (b->getIsSpaceEnabled() == on) return 0;
    if (!on) {
        composingRegion.set(userCursorPos - 1, userCursorPos);
        composingRegion.setComposingText(VNUnicodeString());
        userCursorPos -= 1;
        b->setIsSpaceEnabled(false);
        return -1;
    }
    const int c = userCursorPos;
    composingRegion.set(c, c);
    composingRegion.setComposingText(" ");
    // After the space is inserted the region goes back over the word, so the word composes without
    // its space.
    composingRegion.set(c - b->getLength(), c);
    userCursorPos += 1;
    b->setIsSpaceEnabled(true);
    return 1;
}

// Replaces block b at index i by its first a units, an empty block and the rest. "hello" split at
// 3 becomes "hel" with a space, an empty block holding the cursor, and "lo". The old block is
// destroyed, so callers must not use b afterwards.
void VNTypingController::splitTextBlockWithSpace(VNTextBlock* b, int a, int i) {
    VN_ASSERT(blockAt(i) == b);
    const VNUnicodeString t = b->getText();
    if (t.length() < static_cast<size_t>(a))
        VN_THROW(PlainException, "tbText.size() %zu < indxInTBtoSplitAt %zu", t.length(),
                 static_cast<size_t>(a));
    const auto [firstHalf, secondHalf] =
        makeHalves(*b, t.takeFromTo(0, static_cast<size_t>(a)), t.drop(static_cast<size_t>(a)), i,
                   dataCollector.get());
    VNTextBlock* first = firstHalf;
    VNTextBlock* second = secondHalf;
    const std::vector<CGPoint> points = b->getRequest().getPoints(false);
    // Tap points can be shared out only when there is one for each unit of text; otherwise neither
    // half gets them.
    if (points.size() == t.length()) {
        first->setRequestPoints({points.begin(), points.begin() + a});
        second->setRequestPoints({points.begin() + a, points.end()});
    }
    auto* empty = new VNTextBlock();
    textBlocks.erase(textBlocks.begin() + i);
    destroyTextBlock(b);
    textBlocks.insert(textBlocks.begin() + i, {first, empty, second});
    // The cursor must leave the destroyed block before the batch below uses it.
    resetTextBlockCursor(empty, i + 1, 0);

    editBatch("splitTextBlockWithSpace", [&] {
        composingRegion.collapseAtCursor();
        composingRegion.setComposingText(" ");
        userCursorPos += 1;
        composingRegion.setComposingRegionForTextBlock(first, userCursorPos, false);
        expectCursorUpdates("splitTextBlockWithSpaceTextBlock", 1);
    });
}

// Cuts the word in the model only: no space is added and the host text stays as it is. The first
// half reuses the existing block, and the cursor stays at its end. At either edge of a word there
// is nothing to cut.
void VNTypingController::splitTextBlockAtCursor() {
    VNTextBlock* b = textBlockCursor->getCurrentTextBlock();
    const int a = textBlockCursor->getIndexInTextBlock();
    const int i = textBlockCursor->getIndexOfCurrentTextBlockInVector();
    const VNUnicodeString t = b->getText();
    if (a <= 0 || static_cast<size_t>(a) >= t.length()) return;
    const std::vector<CGPoint> points = b->getRequest().getPoints(false);
    auto* second = new VNTextBlock();
    second->setTextEntered(t.drop(static_cast<size_t>(a)));
    second->setIsSpaceEnabled(b->getIsSpaceEnabled());
    if (points.size() == t.length()) second->setRequestPoints({points.begin() + a, points.end()});
    // The first half is what was typed before the cursor; it is corrected
    // again as a word of its own.
    b->clearSuggestion();
    // The old suggestions and correction belonged to the whole word and would bring its text back
    // over the shortened half.
    b->setSuggestionIndex(0);
    b->setCorrectedText(VNUnicodeString());
    b->setTextEntered(t.takeFromTo(0, static_cast<size_t>(a)));
    b->setRequestPoints(points.size() == t.length()
                            ? std::vector<CGPoint>(points.begin(), points.begin() + a)
                            : std::vector<CGPoint>());
    // The original space now follows the second half, which has already taken over the flag.
    b->setIsSpaceEnabled(false);
    textBlocks.insert(textBlocks.begin() + i + 1, second);
    textBlockCursor->set(b, a);
}

// Applies only at the end of a non-empty block with a space. Cursor and block position move past
// it together, so what is typed next lands behind the space.
void VNTypingController::stepOverTrailingSpace() {
    VNTextBlock* b = textBlockCursor->getCurrentTextBlock();
    const int k = textBlockCursor->getIndexInTextBlock();
    if (!b->getIsSpaceEnabled() || k < b->getLength() || b->getLength() == 0) return;
    moveCursorToPosition(userCursorPos + 1);
    expectCursorUpdates("stepOverTrailingSpace", 1);
    textBlockCursor->updateToPosition(userCursorPos, listener);
}

// Turns a block such as "in the" into "in" and "the", with the space kept as the first half's
// flag. The host text does not change. Returns false when the block needs no split; after true,
// pointers to the old block no longer refer to part of the model.
bool VNTypingController::checkTextBlockForSplittage(int i) {
    VNTextBlock* b = blockAt(i);
    if (b == nullptr || !b->isSplitWithSpace()) return false;
    printTextBlocks(false);
    const VNUnicodeString t = b->getText();
    const size_t p = t.find(" ", 0);
    if (p == VNUnicodeString::npos || t.length() < p + 1)
        VN_THROW(PlainException, "tbText.size() %zu < indxOfSpace + 1 %zu", t.length(),
                 p == VNUnicodeString::npos ? t.length() + 1 : p + 1);
    auto [first, second] =
        makeHalves(*b, t.takeFromTo(0, p), t.drop(p + 1), i, dataCollector.get());
    // The memo keeps the block as it was; it is no longer part of the model.
    retireTextBlock(b);
    // Both halves share one memo, which links them to each other and to the block they came from.
    auto memo = std::make_shared<SplittageMemo>(b, first, second);
    first->setMemo(memo);
    second->setMemo(memo);
    textBlocks[static_cast<size_t>(i)] = first;
    textBlocks.insert(textBlocks.begin() + i + 1, second);
    // The cursor is placed again from the host's cursor.
    resetTextBlockCursor(first, i, 0);
    // A negative position asks the host for its cursor, which may fall in either half.
    updateTextBlockCursorBasedOnCursorPosition(-1);
    printTextBlocks(false);
    auto [start, end] = regionForTB(textBlockCursor->getCurrentTextBlock(), false);
    composingRegion.set(start, end);
    return true;
}

// Two neighbours without a space between them read as one word on screen, as "hel" and "lo" do, so
// they are joined. Punctuation is left out here; "'s" has its own check.
bool VNTypingController::mergeTextBlocksCheck() {
    VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
    const int i = textBlockCursor->getIndexOfCurrentTextBlockInVector();
    VNTextBlock* next = blockAt(i + 1);
    if (current->getIsSpaceEnabled() || next == nullptr || current->getLength() == 0 ||
        next->getIsPunctuationInside())
        return false;
    mergeTextBlocks(current, next, i, textBlockCursor->getIndexInTextBlock());
    return true;
}

void VNTypingController::apostropheSmergeCheck() {
    VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
    const int i = textBlockCursor->getIndexOfCurrentTextBlockInVector();
    VNTextBlock* next = blockAt(i + 1);
    const VNUnicodeString apostropheS("'s");
    // First case: the cursor is in the word and "'s" follows. The offset stays valid because the
    // merged text begins with that word.
    if (!current->getIsSpaceEnabled() && next && next->getIsPunctuationInside() &&
        next->getText() == apostropheS) {
        mergeTextBlocks(current, next, i, textBlockCursor->getIndexInTextBlock());
        underlineCurrentTextBlock(false);
        return;
    }
    VNTextBlock* previous = blockAt(i - 1);
    VNTextBlock* word = blockAt(i - 2);
    // Second case: the cursor is just behind "'s", so the word is two blocks back. The offset
    // passed on is the length of both parts, the end of the merged word.
    if (previous && previous->getIsPunctuationInside() && previous->getText() == apostropheS &&
        !previous->getIsSpaceEnabled() && i >= 2 && word && !word->getIsSpaceEnabled()) {
        mergeTextBlocks(word, previous, i - 2, word->getLength() + previous->getLength());
        VNTextBlock* merged = textBlockCursor->getCurrentTextBlock();
        const int at = textBlockCursor->getIndexOfCurrentTextBlockInVector();
        VNTextBlock* after = blockAt(at + 1);
        // Only an empty block goes; text the host holds is never dropped.
        if (merged && after && after->getLength() == 0) {
            // The empty block may own a space the host shows; the merged word takes the flag
            // before the block is destroyed.
            if (after->getIsSpaceEnabled()) merged->setIsSpaceEnabled(true);
            textBlocks.erase(textBlocks.begin() + at + 1);
            destroyTextBlock(after);
        }
        // Blocks have been removed, so the block position is worked out again from the host
        // position.
        textBlockCursor->updateToPosition(userCursorPos, listener);
        underlineCurrentTextBlock(false);
    }
}

// Joins the blocks at i and i + 1 and places the cursor at the given offset in the result.
// Sentence ends, symbols and new lines are left apart. The new block takes its space from the
// second one, and the host text is untouched.
void VNTypingController::mergeTextBlocks(VNTextBlock* a, VNTextBlock* b, int i, int offset) {
    if (a->isEndSentence() || a->getIsSymbolsTextBlock() || a->isNewLineTextBlock() ||
        b->getIsSymbolsTextBlock() || b->isNewLineTextBlock())
        return;
    if (!oldSchoolSplittage) checkTextBlockForSplittage(i + 1);
    // Both blocks are fetched again by index, since the check above may have replaced the second
    // with two halves; only the first of these is then merged.
    VNTextBlock* second = blockAt(i + 1);
    VNTextBlock* firstBlock = blockAt(i);
    if (second == nullptr || firstBlock == nullptr) return;
    auto* merged = new VNTextBlock();
    const VNUnicodeString text = firstBlock->getText() + second->getText();
    merged->setTextEntered(text);
    merged->setCorrectedText(text);
    merged->setIsSpaceEnabled(second->getIsSpaceEnabled());
    textBlocks.erase(textBlocks.begin() + i, textBlocks.begin() + i + 2);
    destroyTextBlock(firstBlock);
    destroyTextBlock(second);
    textBlocks.insert(textBlocks.begin() + i, merged);
    if (textBlockCursor->getCurrentTextBlock() == nullptr) resetTextBlockCursor(merged, i, 0);
    textBlockCursor->set(merged, offset);
    updateShiftState(false);
}
