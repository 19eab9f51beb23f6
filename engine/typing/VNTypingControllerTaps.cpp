// Key taps: letters join the word at the cursor, everything else goes through
// the symbol path (punctuation, symbol runs, emoji), which may close and
// correct the word before it.

#include "SystemsIntegrator.h"
#include "TokenGrammar.h"
#include "VNAssert.h"
#include "VNDataCollector.h"
#include "VNKeyboard.h"
#include "VNKeyboardID.h"
#include "VNLocale.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VNTypingController.h"
#include "VantleListenerInterface.h"

namespace {

// A combining mark is shown on its key on a dotted circle.
constexpr char16_t kDottedCircle = 0x25CC;

bool isOneOf(const VNUnicodeString& text, std::initializer_list<const char*> list) {
    for (const char* item : list)
        if (text == VNUnicodeString(item)) return true;
    return false;
}

bool startsWithQuotationMark(const VNUnicodeString& text) {
    return !text.empty() && text.isGraphemeAtIndexQuotationMark(0);
}

bool startsWithPictograph(const VNUnicodeString& text) {
    return !text.empty() && text.isGraphemeAtIndexPictograph(0);
}

} // namespace

VNUnicodeString VNTypingController::getNearestChar(CGPoint point) {
    std::shared_ptr<VNKeyboard> current = keyboard();
    return current ? current->getNearestChar(point) : VNUnicodeString();
}

bool VNTypingController::isSymbolAllowedToCorrect(const VNUnicodeString& symbol) const {
    return startsWithQuotationMark(symbol) ||
           isOneOf(symbol, {".", ",", "?", "!", ":", ";", "(", ")", "[", "]", "؟", "؛", "،", "\""});
}

bool VNTypingController::canAddSymbolToTextBlock(const VNUnicodeString& symbol,
                                                 const VNUnicodeString& enteredText) const {
    // In an address everything belongs to the one token.
    const VNUnicodeString lower = enteredText.lowerCaseString();
    for (const VNUnicodeString& marker : urlPrefixes)
        if (lower.find(marker, 0) != VNUnicodeString::npos) return true;
    if (startsWithQuotationMark(symbol) && !(symbol == VNUnicodeString("'"))) return false;
    if (isInPunctuation(symbol)) return false;
    if (isOneOf(symbol, {"(", ")", "[", "]", "\"", "¿", "¡"})) return false;
    if (startsWithPictograph(symbol)) return false;
    return true;
}

VNTypingController::PuncBlocks VNTypingController::getPuncBlocksFromCursor() const {
    if (textBlockCursor->getIndexInTextBlock() <= 0)
        return {textBlockCursor->getPreviousTextBlock(), textBlockCursor->getCurrentTextBlock(),
                textBlockCursor->getNextTextBlock()};
    return {textBlockCursor->getCurrentTextBlock(), nullptr, nullptr};
}

void VNTypingController::prepareTextBlockToRecieveOrRemoveCharacters(VNTextBlock* block) {
    if (!block->getSuggestions().empty()) {
        // Points only stay meaningful while they match the typed characters.
        if (block->getTextEntered().length() != block->getCorrectedText().length())
            block->getRequest().clearPoints();
        const VNUnicodeString shown = block->getText();
        block->setTextEntered(shown);
    }
    if (!block->getSuggestions().empty()) {
        block->clearSuggestion();
        block->setSuggestionIndex(0);
        listener.onReceiveSuggestions({}, 0, VNSuggestionsType_EMPTY);
    }
    block->setCorrectedText(VNUnicodeString());
    block->clearSuggestion();
}

void VNTypingController::sendPoint(float x, float y, long long time, int /*unused*/,
                                   VNUnicodeString character) {
    if (!typingSessionActive) startTypingSession(false);
    const CGPoint point{x, y};
    lastInputTime = vn_get_time();
    const VNKeyboardID page = getActiveKeyboardID();

    editBatch("sendPoint", [&] {
        selectedTextAndConsistencyCheck(false, true);
        if (textBlockCursor->getIndexInTextBlock() == 0 &&
            textBlockCursor->getCurrentTextBlock()->getLength() == 0) {
            cursorMovedByUser = false;
            composingRegion.collapseAtCursor();
            clearCandidates();
            autoLearn->sendEvent(VNEventType::NEW_WORD_TAP);
        }

        VNUnicodeString ch = character.empty() ? getNearestChar(point) : character;
        if (page != kVNKeyboardIDEmojis) ch = shifted ? ch.upperCaseString() : ch.lowerCaseString();
        if (ch.length() == 2 && ch[0] == kDottedCircle) ch = ch.drop(1);
        if (dataCollector)
            dataCollector->processEvent(VNEventType::P,
                                        {static_cast<double>(x), static_cast<double>(y), time, ch});
        textBlockCursor->getCurrentTextBlock()->setUserCapitalization(userPressedShift);

        VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
        const bool atEnd = textBlockCursor->getIndexInTextBlock() >= current->getLength();
        if (page == kVNKeyboardIDEmojis ||
            (page > kVNKeyboardIDQWERTY && atEnd &&
             !canAddSymbolToTextBlock(ch, current->getTextEntered()))) {
            handleNonQWERTYCharacter(ch, point);
            updateShiftState(false);
            return;
        }

        if (!oldSchoolSplittage)
            checkTextBlockForSplittage(textBlockCursor->getIndexOfCurrentTextBlockInVector());
        addLetter(textBlockCursor->getCurrentTextBlock(), point, ch);
        updateShiftState(false);
        expectCursorUpdates("sendPoint", static_cast<int>(ch.length()));
        sendSpacebarState(false);
    });
}

void VNTypingController::addLetter(VNTextBlock* block, CGPoint point, const VNUnicodeString& ch) {
    VN_ASSERT(inBatchEdit);
    const int index = textBlockCursor->getIndexInTextBlock();
    VN_ASSERT(index >= 0);
    if (index != block->getLength() || block->isCorrected()) block->setIsUserEditedText(true);
    const int oldLength = block->getLength();
    prepareTextBlockToRecieveOrRemoveCharacters(block);
    // The word is rewritten as a whole below, so the host must replace
    // exactly its old range. The region is sent again each time: the
    // host drops it whenever the user places the cursor.
    const int wordStart = userCursorPos - index;
    if (correctionMode == VNCorrectionMode_NORMAL)
        composingRegion.set(wordStart, wordStart + oldLength);

    block->addCharacter(point, ch, index, keyboard());
    const int diff = block->getLength() - oldLength;
    if (diff != 0) textBlockCursor->incrementIndexInTextBlock(diff, "Send Point");
    if (lastLongPressType == VNLongPressType_ACCURATE) {
        block->setIsAccuratelyTyped(true);
        lastLongPressType = VNLongPressType_NONE;
    }

    if (correctionMode == VNCorrectionMode_NORMAL) {
        userCursorPos += diff;
        composingRegion.setComposingText(block->getText());
        const int k = textBlockCursor->getIndexInTextBlock();
        if (k > 0 && k < block->getLength()) moveCursorToPosition(userCursorPos);
        composingRegion.set(userCursorPos - k, userCursorPos - k + block->getLength());
    } else {
        // Without auto-correction the text is committed as it is typed.
        composingRegion.collapseAtCursor();
        composingRegion.setComposingText(ch);
        userCursorPos += diff;
        composingRegion.collapseAtCursor();
    }
}

void VNTypingController::handleNonQWERTYCharacter(const VNUnicodeString& symbol, CGPoint point) {
    // A symbol typed inside a word goes between its two halves.
    const int k0 = textBlockCursor->getIndexInTextBlock();
    if (k0 > 0 && k0 < textBlockCursor->getCurrentTextBlock()->getLength())
        splitTextBlockAtCursor();
    applySymbol(symbol, point);
}

void VNTypingController::applySymbol(const VNUnicodeString& symbol, CGPoint point) {
    VN_ASSERT(inBatchEdit);
    const bool emoji = getActiveKeyboardID() == kVNKeyboardIDEmojis;
    const bool autoCorrectOff = correctionMode == VNCorrectionMode_NO_AUTOCORRECTION;
    const PuncBlocks around = getPuncBlocksFromCursor();
    VNTextBlock* first = around.first;
    VNTextBlock* punc = around.punc;
    VNTextBlock* current = textBlockCursor->getCurrentTextBlock();

    if (punc != nullptr && punc->getLength() > 0) {
        // The cursor stands before a block's text: the symbol gets a block
        // of its own there instead of being glued to the front of it.
        punc = current = insertEmptyBlockAt(textBlockCursor->getIndexOfCurrentTextBlockInVector());
    }
    if (punc == nullptr) correctWordClosedBySymbol(current, symbol, emoji);
    // Plain and emoji symbols are inserted at the cursor.
    composingRegion.collapseAtCursor();

    // The cursor stands after the word but before its space: the symbol goes
    // between them, so the space now follows the symbol's own block.
    if (punc == nullptr && current->getIsSpaceEnabled() &&
        textBlockCursor->getIndexInTextBlock() >= current->getLength()) {
        current->setIsSpaceEnabled(false);
        first = current;
        punc = current =
            insertEmptyBlockAt(textBlockCursor->getIndexOfCurrentTextBlockInVector() + 1);
        punc->setIsSpaceEnabled(true);
    }

    VNUnicodeString text = symbol;
    int n = static_cast<int>(symbol.length());
    const TextProc::TokenGrammar* grammar = getGrammar(punctuationSpaceMode, symbol);
    if (emoji ? autoCorrectOff : (autoCorrectOff || grammar == nullptr))
        punc = applyPlainSymbol(symbol, point, punc);
    else if (!emoji)
        punc = applyGrammarSymbol(symbol, point, *grammar, text, n);
    else
        punc = applyEmoji(symbol, point, first, punc, text, n);
    composingRegion.setComposingText(text);
    finishSymbol(symbol, punc, n);
}

void VNTypingController::correctWordClosedBySymbol(VNTextBlock* word, const VNUnicodeString& symbol,
                                                   bool emoji) {
    if (correctionMode != VNCorrectionMode_NORMAL ||
        textFieldType == VNTextFieldType_AUTOCORRECTION_OFF_BY_USER ||
        word->isCorrectedWithSuggestions() || word->getIsUserEditedText() ||
        word->getIsSymbolsTextBlock() || !(isSymbolAllowedToCorrect(symbol) || emoji))
        return;
    getSuggestionsForTextBlock(word, -1);
    if (word->keepsItsApostrophe() || word->containsNonAlphaCharacters())
        word->setSuggestionIndex(0);
    if (word->getIsSpaceEnabled()) return;
    const int before = word->getLength();
    const int start = userCursorPos - textBlockCursor->getIndexInTextBlock();
    composingRegion.set(start, start + before);
    correctEnteredText(word, false);
    const int d = word->getLength() - before;
    // The cursor stays at the end of the word it closes.
    textBlockCursor->setIndexInTextBlock(word->getLength());
    accountForLenghthDiffWhenCorrectingWords(d);
    expectCursorUpdates("handleNonQWERTYCharacter-lengthAdj", d);
}

VNTextBlock* VNTypingController::applyPlainSymbol(const VNUnicodeString& symbol, CGPoint point,
                                                  VNTextBlock* punc) {
    if (punc == nullptr) {
        textBlockCursor->closeBlockAndAssignNew();
        punc = textBlockCursor->getCurrentTextBlock();
    }
    prepareTextBlockToRecieveOrRemoveCharacters(punc);
    punc->addCharacter(point, symbol, 0, keyboard());
    userCursorPos += static_cast<int>(symbol.length());
    // The symbol went in at the start of its block, so a space of that
    // block is still after the host's cursor: it can only move behind
    // the block that follows (a space before the cursor belongs to the
    // block before, whatever is kept here).
    addSymbolsTextBlock(false);
    return punc;
}

VNTextBlock* VNTypingController::applyGrammarSymbol(const VNUnicodeString& symbol, CGPoint point,
                                                    const TextProc::TokenGrammar& grammar,
                                                    VNUnicodeString& text, int& n) {
    VNTextBlock* mark = updater.prepPuncBlockForInsertingText();
    prepareTextBlockToRecieveOrRemoveCharacters(mark);
    mark->addCharacter(point, symbol, 0, keyboard());
    updater.processPhrase(grammar, false);
    text = updater.getResultingText();
    composingRegion.set(updater.getRegionStart(), updater.getRegionEnd());
    n = updater.getCursorTarget() - userCursorPos;
    userCursorPos = updater.getCursorTarget();
    mark->setCorrectedText(mark->getText());
    if (isInPunctuation(mark->getText())) {
        mark->setIsPunctuationInside(true);
        getSuggestionsForTextBlock(mark, -1);
    } else {
        mark->setIsSymbolsTextBlock(true);
    }
    textBlockCursor->updateToPosition(userCursorPos, listener);
    speak(textBlockCursor->getPreviousTextBlock()->getText(), false);
    return mark;
}

VNTextBlock* VNTypingController::applyEmoji(const VNUnicodeString& symbol, CGPoint point,
                                            VNTextBlock* first, VNTextBlock* punc,
                                            VNUnicodeString& text, int& n) {
    if (punc == nullptr) {
        textBlockCursor->closeBlockAndAssignNew();
        punc = textBlockCursor->getCurrentTextBlock();
    }
    prepareTextBlockToRecieveOrRemoveCharacters(punc);
    punc->addCharacter(point, symbol, 0, keyboard());
    if (punc->getIsSpaceEnabled()) {
        // The block's own space is after the cursor: it is written again
        // after the emoji.
        composingRegion.set(userCursorPos, userCursorPos + 1);
        n -= 1;
        userCursorPos += 1;
    } else if (first != punc && first->getIsSpaceEnabled() && first->getIsSymbolsTextBlock()) {
        // A symbol run's space moves behind the emoji.
        composingRegion.set(userCursorPos - 1, userCursorPos);
        first->setIsSpaceEnabled(false);
        n -= 1;
    }
    // An emoji is always followed by a space.
    punc->setIsSpaceEnabled(true);
    text += " ";
    userCursorPos += n + 1;
    addSymbolsTextBlock(true);
    n += 1;
    return punc;
}

void VNTypingController::finishSymbol(const VNUnicodeString& symbol, VNTextBlock* punc, int n) {
    const int i = textBlockCursor->getIndexOfCurrentTextBlockInVector();
    VNTextBlock* previous = blockAt(i - 1);
    VNTextBlock* twoBack = blockAt(i - 2);
    if (i < 2 || previous == nullptr || twoBack == nullptr || twoBack->getIsSpaceEnabled() ||
        previous->getIsSpaceEnabled() || startsWithPictograph(symbol)) {
        if (isInPunctuation(symbol) && previous != nullptr) {
            composingRegion.setComposingRegionForTextBlock(previous, userCursorPos, false);
        } else {
            composingRegion.collapseAtCursor();
        }
    } else {
        // The word glued to the mark stays composing.
        composingRegion.setComposingRegionForTextBlock(
            twoBack, userCursorPos - previous->getLengthWithSpace(), false);
    }
    expectCursorUpdates("sendPoint-Symbols", n);
    lastDeletedTextBlock = nullptr;
    updateCandidatesView(punc);
    if (correctionMode != VNCorrectionMode_NORMAL) composingRegion.collapseAtCursor();
    sendSpacebarState(false);
}

void VNTypingController::addSymbolsTextBlock(bool keepSpaceOnNew) {
    VNTextBlock* block = textBlockCursor->getCurrentTextBlock();
    const VNUnicodeString shown = block->getText();
    block->setCorrectedText(shown);
    if (isInPunctuation(shown)) {
        block->setIsPunctuationInside(true);
        getSuggestionsForTextBlock(block, -1);
    } else {
        block->setIsSymbolsTextBlock(true);
    }
    block->setIsEmojiTextBlock(getActiveKeyboardID() == kVNKeyboardIDEmojis);
    if (block->getLength() > 0) {
        if (!block->getIsSpaceEnabled() || keepSpaceOnNew) {
            textBlockCursor->closeBlockAndAssignNew();
        } else {
            // The space moves behind the new block; an empty block that has a
            // space of its own keeps it, so the moved one needs a new block.
            block->setIsSpaceEnabled(false);
            const int i = textBlockCursor->getIndexOfCurrentTextBlockInVector();
            VNTextBlock* following = blockAt(i + 1);
            if (following && following->getLength() == 0 && following->getIsSpaceEnabled()) {
                insertEmptyBlockAt(i + 1);
            } else {
                textBlockCursor->closeBlockAndAssignNew();
            }
            textBlockCursor->getCurrentTextBlock()->setIsSpaceEnabled(true);
        }
    }
    speak(textBlockCursor->getPreviousTextBlock()->getText(), false);
    printTextBlocks(false);
}
