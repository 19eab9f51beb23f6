// Key taps: letters join the word at the cursor, everything else goes through
// the symbol path (punctuation, symbol runs, emoji), which may close and
// correct the word before it.

#include "SystemsIntegrator.h"
#include "TokenGrammar.h"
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
    std::shared_ptr<VNKeyboard> keyboard =
        systemsIntegrator ? systemsIntegrator->getKeyboard() : nullptr;
    return keyboard ? keyboard->getNearestChar(point) : VNUnicodeString();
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
    const VNKeyboardID keyboard = getActiveKeyboardID();

    batchEditWithBlock("sendPoint", [&] {
        selectedTextAndConsistencyCheck(false, true);
        if (textBlockCursor->getIndexInTextBlock() == 0 &&
            textBlockCursor->getCurrentTextBlock()->getLength() == 0) {
            cursorMovedByUser = false;
            setComposingRegion(userCursorPos, userCursorPos);
            updateCandidatesView(nullptr);
            autoLearn->sendEvent(VNEventType::NEW_WORD_TAP);
        }

        VNUnicodeString ch = character.empty() ? getNearestChar(point) : character;
        if (keyboard != kVNKeyboardIDEmojis)
            ch = shifted ? ch.upperCaseString() : ch.lowerCaseString();
        if (ch.length() == 2 && ch[0] == kDottedCircle) ch = ch.drop(1);
        if (dataCollector)
            dataCollector->processEvent(VNEventType::P,
                                        {static_cast<double>(x), static_cast<double>(y), time, ch});
        textBlockCursor->getCurrentTextBlock()->setUserCapitalization(userPressedShift);

        VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
        const bool atEnd = textBlockCursor->getIndexInTextBlock() >= current->getLength();
        if (keyboard == kVNKeyboardIDEmojis ||
            (keyboard > kVNKeyboardIDQWERTY && atEnd &&
             !canAddSymbolToTextBlock(ch, current->getTextEntered()))) {
            handleNonQWERTYCharacter(ch, point);
            updateShiftState(false);
            return;
        }

        if (!oldSchoolSplittage)
            checkTextBlockForSplittage(textBlockCursor->getIndexOfCurrentTextBlockInVector());
        VNTextBlock* block = textBlockCursor->getCurrentTextBlock();
        const int index = textBlockCursor->getIndexInTextBlock();
        if (index != block->getLength() || block->isCorrected()) block->setIsUserEditedText(true);
        const int oldLength = block->getLength();
        prepareTextBlockToRecieveOrRemoveCharacters(block);
        // The word is rewritten as a whole below, so the host must replace
        // exactly its old range. The region is sent again each time: the
        // host drops it whenever the user places the cursor.
        const int wordStart = userCursorPos - index;
        if (correctionMode == VNCorrectionMode_NORMAL)
            setComposingRegion(wordStart, wordStart + oldLength);

        block->addCharacter(point, ch, index,
                            systemsIntegrator ? systemsIntegrator->getKeyboard() : nullptr);
        const int diff = block->getLength() - oldLength;
        if (diff != 0) textBlockCursor->incrementIndexInTextBlock(diff, "Send Point");
        if (lastLongPressType == 1) {
            block->setIsAccuratelyTyped(true);
            lastLongPressType = VNLongPressType_NONE;
        }

        if (correctionMode == VNCorrectionMode_NORMAL) {
            userCursorPos += diff;
            setComposingText(block->getText());
            const int k = textBlockCursor->getIndexInTextBlock();
            if (k > 0 && k < block->getLength()) moveCursorToPosition(userCursorPos);
            setComposingRegion(userCursorPos - k, userCursorPos - k + block->getLength());
        } else {
            // Without auto-correction the text is committed as it is typed.
            setComposingRegion(userCursorPos, userCursorPos);
            setComposingText(ch);
            userCursorPos += diff;
            setComposingRegion(userCursorPos, userCursorPos);
        }
        updateShiftState(false);
        expectCursorUpdates("sendPoint", static_cast<int>(ch.length()));
        sendSpacebarState(false);
    });
}

void VNTypingController::handleNonQWERTYCharacter(const VNUnicodeString& symbol, CGPoint point) {
    // A symbol typed inside a word goes between its two halves.
    const int k0 = textBlockCursor->getIndexInTextBlock();
    if (k0 > 0 && k0 < textBlockCursor->getCurrentTextBlock()->getLength())
        splitTextBlockAtCursor();
    applySymbol(symbol, point);
}

void VNTypingController::applySymbol(const VNUnicodeString& symbol, CGPoint point) {
    const VNKeyboardID keyboard = getActiveKeyboardID();
    const bool emoji = keyboard == kVNKeyboardIDEmojis;
    const bool autoCorrectOff = correctionMode == VNCorrectionMode_NO_AUTOCORRECTION;
    auto keyboardModel = systemsIntegrator ? systemsIntegrator->getKeyboard() : nullptr;
    auto [first, punc, next] = getPuncBlocksFromCursor();
    VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
    VNUnicodeString text = symbol;
    int n = static_cast<int>(symbol.length());

    if (punc != nullptr && punc->getLength() > 0) {
        // The cursor stands before a block's text: the symbol gets a block
        // of its own there instead of being glued to the front of it.
        auto* fresh = new VNTextBlock();
        int at = textBlockCursor->getIndexOfCurrentTextBlockInVector();
        textBlocks.insert(textBlocks.begin() + at, fresh);
        textBlockCursor->set(fresh, 0);
        next = punc;
        punc = current = fresh;
    }

    if (punc == nullptr) {
        if (correctionMode == VNCorrectionMode_NORMAL &&
            textFieldType != VNTextFieldType_AUTOCORRECTION_OFF_BY_USER &&
            !current->isCorrectedWithSuggestions() && !current->getIsUserEditedText() &&
            !current->getIsSymbolsTextBlock() && (isSymbolAllowedToCorrect(symbol) || emoji)) {
            getSuggestionsForTextBlock(current, -1);
            if (current->keepsItsApostrophe() || current->containsNonAlphaCharacters())
                current->setSuggestionIndex(0);
            if (!current->getIsSpaceEnabled()) {
                const int before = current->getLength();
                const int start = userCursorPos - textBlockCursor->getIndexInTextBlock();
                setComposingRegion(start, start + before);
                correctEnteredText(current, false);
                const int d = current->getLength() - before;
                // The cursor stays at the end of the word it closes.
                textBlockCursor->setIndexInTextBlock(current->getLength());
                accountForLenghthDiffWhenCorrectingWords(d);
                expectCursorUpdates("handleNonQWERTYCharacter-lengthAdj", d);
            }
        }
    }
    // Plain and emoji symbols are inserted at the cursor.
    setComposingRegion(userCursorPos, userCursorPos);

    // The cursor stands after the word but before its space: the symbol goes
    // between them, so the space now follows the symbol's own block.
    const bool spaceMoves = punc == nullptr && current->getIsSpaceEnabled() &&
                            textBlockCursor->getIndexInTextBlock() >= current->getLength();
    if (spaceMoves) {
        current->setIsSpaceEnabled(false);
        auto* fresh = new VNTextBlock();
        fresh->setIsSpaceEnabled(true);
        textBlocks.insert(
            textBlocks.begin() + textBlockCursor->getIndexOfCurrentTextBlockInVector() + 1, fresh);
        textBlockCursor->set(fresh, 0);
        first = current;
        punc = current = fresh;
    }

    const TextProc::TokenGrammar* grammar = getGrammar(punctuationSpaceMode, symbol);

    if ((!emoji && (autoCorrectOff || grammar == nullptr)) || (emoji && autoCorrectOff)) {
        if (punc == nullptr) {
            textBlockCursor->closeBlockAndAssignNew();
            punc = textBlockCursor->getCurrentTextBlock();
        }
        prepareTextBlockToRecieveOrRemoveCharacters(punc);
        punc->addCharacter(point, symbol, 0, keyboardModel);
        userCursorPos += n;
        // The symbol went in at the start of its block, so a space of that
        // block is still after the host's cursor: it can only move behind
        // the block that follows (a space before the cursor belongs to the
        // block before, whatever is kept here).
        addSymbolsTextBlock(false);
    } else if (!emoji) {
        VNTextBlock* mark = updater.prepPuncBlockForInsertingText();
        prepareTextBlockToRecieveOrRemoveCharacters(mark);
        mark->addCharacter(point, symbol, 0, keyboardModel);
        updater.processPhrase(*grammar, false);
        text = updater.getResultingText();
        setComposingRegion(updater.getRegionStart(), updater.getRegionEnd());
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
        punc = mark;
    } else {
        if (punc == nullptr) {
            textBlockCursor->closeBlockAndAssignNew();
            punc = textBlockCursor->getCurrentTextBlock();
        }
        prepareTextBlockToRecieveOrRemoveCharacters(punc);
        punc->addCharacter(point, symbol, 0, keyboardModel);
        if (punc->getIsSpaceEnabled()) {
            // The block's own space is after the cursor: it is written again
            // after the emoji.
            setComposingRegion(userCursorPos, userCursorPos + 1);
            n -= 1;
            userCursorPos += 1;
        } else if (first != punc && first->getIsSpaceEnabled() && first->getIsSymbolsTextBlock()) {
            // A symbol run's space moves behind the emoji.
            setComposingRegion(userCursorPos - 1, userCursorPos);
            first->setIsSpaceEnabled(false);
            n -= 1;
        }
        punc->setIsSpaceEnabled(true);
        text += " ";
        userCursorPos += n + 1;
        addSymbolsTextBlock(true);
        n += 1;
    }

    setComposingText(text);

    const int i = textBlockCursor->getIndexOfCurrentTextBlockInVector();
    VNTextBlock* previous = blockAt(i - 1);
    VNTextBlock* twoBack = blockAt(i - 2);
    if (i < 2 || previous == nullptr || twoBack == nullptr || twoBack->getIsSpaceEnabled() ||
        previous->getIsSpaceEnabled() || startsWithPictograph(symbol)) {
        if (isInPunctuation(symbol) && previous != nullptr) {
            setComposingRegionForTextBlock(previous, userCursorPos, false);
        } else {
            setComposingRegion(userCursorPos, userCursorPos);
        }
    } else {
        // The word glued to the mark stays composing.
        setComposingRegionForTextBlock(twoBack, userCursorPos - previous->getLengthWithSpace(),
                                       false);
    }
    expectCursorUpdates("sendPoint-Symbols", n);
    lastDeletedTextBlock = nullptr;
    updateCandidatesView(punc);
    if (correctionMode != VNCorrectionMode_NORMAL) setComposingRegion(userCursorPos, userCursorPos);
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
                auto* fresh = new VNTextBlock();
                textBlocks.insert(textBlocks.begin() + i + 1, fresh);
                textBlockCursor->set(fresh, 0);
            } else {
                textBlockCursor->closeBlockAndAssignNew();
            }
            textBlockCursor->getCurrentTextBlock()->setIsSpaceEnabled(true);
        }
    }
    speak(textBlockCursor->getPreviousTextBlock()->getText(), false);
    printTextBlocks(false);
}
