// Candidates of a block, what the host's suggestion strip shows, and cycling
// through them with vertical swipes.

#include <algorithm>

#include "SystemsIntegrator.h"
#include "VNAssert.h"
#include "VNDataCollector.h"
#include "VNLanguageData.h"
#include "VNLocale.h"
#include "VNRequest.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VNTypingController.h"
#include "VantleListenerInterface.h"

namespace {

constexpr size_t kMaxCandidates = 20;

// Context does not reach across a sentence end, a line break or a symbol.
bool endsContext(const VNTextBlock* block) {
    return block->getIsPunctuationInside() || block->getIsSymbolsTextBlock() ||
           block->isNewLineTextBlock();
}

// Fields of types 1 and 3 offer nothing to cycle. The facade names neither
// type and the keyboard side sends neither.
bool cyclesNoSuggestions(VNTextFieldType type) {
    return type == 1 || type == 3;
}

} // namespace

std::pair<VNUnicodeString, VNUnicodeString>
VNTypingController::getTwoPreviousTokens(const VNTextBlock* block) const {
    VNUnicodeString tokens[2];
    int found = 0;
    for (int i = indexOfTextBlock(block) - 1; i >= 0 && found < 2; --i) {
        const VNTextBlock* previous = textBlocks[static_cast<size_t>(i)];
        if (previous->getLength() == 0) continue;
        if (endsContext(previous)) break;
        tokens[found++] = previous->getText();
    }
    // tokens[0] is the nearer word.
    return {tokens[1], tokens[0]};
}

void VNTypingController::insertEmojiForWord(VNTextBlock* block) {
    if (!goatMode || block == nullptr) return;
    auto found = wordToEmoji.find(block->getTextEntered().lowerCaseString());
    if (found == wordToEmoji.end()) return;
    std::vector<VNUnicodeString> list = block->getSuggestions();
    if (std::find(list.begin(), list.end(), found->second) != list.end()) return;
    list.push_back(found->second);
    block->setSuggestionList(list);
}

void VNTypingController::getSuggestionsForTextBlock(VNTextBlock* block, int maxCount) {
    if (block == nullptr) return;
    VNUnicodeString entered = block->getTextEntered();
    std::vector<VNUnicodeString> candidates;
    if (doFakeCorrections) {
        // Test switch: recognition is skipped and the typed text is the one
        // candidate.
        if (!entered.empty()) candidates.push_back(entered);
    } else if (systemsIntegrator) {
        auto [previous1, previous2] = getTwoPreviousTokens(block);
        // A mark typed inside the word (an apostrophe) holds a placeholder
        // point; the recognizer matches letters only and must not see it.
        VNRequest request(block->getRequest().getPoints(true), previous1, previous2, entered,
                          false);
        candidates = systemsIntegrator->getCandidatesForRequest(request);
        // A typed apostrophe is deliberate, and the recognizer, which skips
        // apostrophes, cannot tell "it's" from "its": words that keep one
        // go first.
        if (block->hasTypedApostrophe())
            std::stable_partition(candidates.begin(), candidates.end(),
                                  [](const VNUnicodeString& c) {
                                      return c.find("'", 0) != VNUnicodeString::npos;
                                  });
    }
    size_t cap = kMaxCandidates;
    if (maxCount > 0) cap = std::min(cap, static_cast<size_t>(maxCount));
    if (candidates.size() > cap) candidates.resize(cap);
    block->setSuggestions(candidates);
    insertEmojiForWord(block);
}

void VNTypingController::setPunctuationSuggestions(VNTextBlock* block) {
    if (block == nullptr) return;
    const std::vector<VNUnicodeString>& marks = languageData.punctuations;
    block->setSuggestionList(marks);
    block->setIsPunctuationInside(true);
    auto found = std::find(marks.begin(), marks.end(), block->getText());
    block->setSuggestionIndex(found == marks.end() ? 0 : static_cast<int>(found - marks.begin()));
}

void VNTypingController::clearCandidatesView() {
    listener.onReceiveSuggestions({}, 0, VNSuggestionsType_EMPTY);
}

void VNTypingController::clearCandidates() {
    lastSuggestionsTextBlock = nullptr;
    clearCandidatesView();
}

void VNTypingController::updateCandidatesView(VNTextBlock* block) {
    lastSuggestionsTextBlock = block;
    if (block == nullptr || block->getSuggestions().empty()) {
        clearCandidatesView();
        return;
    }
    std::vector<VNUnicodeString> shown = block->getSuggestions();
    // The strip shows the first candidate and at most maxNumberOfSuggestions
    // more, but never hides the one on screen.
    size_t limit = static_cast<size_t>(std::max(maxNumberOfSuggestions, 0)) + 1;
    if (shown.size() > limit && static_cast<size_t>(block->getSuggestionIndex()) < limit)
        shown.resize(limit);
    VNSuggestionsType type =
        block->getIsPunctuationInside() ? VNSuggestionsType_PUNCTUATION : VNSuggestionsType_WORDS;
    listener.onReceiveSuggestions(shown, block->getSuggestionIndex(), type);
}

void VNTypingController::updateTextBlockSuggestions(VNTextBlock* block,
                                                    std::vector<VNUnicodeString> suggestions) {
    if (block == nullptr || indexOfTextBlock(block) < 0) return;
    block->setSuggestions(suggestions);
    if (block == lastSuggestionsTextBlock) updateCandidatesView(block);
}

VNTextBlock*
VNTypingController::findTBMatchingSuggestions(const std::vector<VNUnicodeString>& list) {
    for (VNTextBlock* block : textBlocks)
        if (!list.empty() && block->getSuggestions() == list) return block;
    return nullptr;
}

bool VNTypingController::changeSuggestion(VNTextBlock* block, int index) {
    VN_ASSERT(inBatchEdit);
    const std::vector<VNUnicodeString>& list = block->getSuggestions();
    if (index < 0) {
        listener.onMessageReceived(VNMessageType_NO_PREVIOUS_SUGGESTION, VNUnicodeString());
        return false;
    }
    if (static_cast<size_t>(index) >= list.size()) {
        listener.onMessageReceived(VNMessageType_NO_NEXT_SUGGESTION, VNUnicodeString());
        return false;
    }
    auto [start, end] = regionForTB(block, false);
    const int oldLength = block->getLength();
    const bool isCurrent = block == textBlockCursor->getCurrentTextBlock();
    const int offset = textBlockCursor->getIndexInTextBlock();

    block->setSuggestionIndex(index);
    const VNUnicodeString& candidate = list[static_cast<size_t>(index)];
    VNUnicodeString shown =
        block->getIsPunctuationInside() ? candidate : block->matchCase(candidate);
    block->setCorrectedText(shown);
    block->setUserSelectedSuggestion(index > 0);
    const int newLength = block->getLength();
    const int diff = newLength - oldLength;

    composingRegion.set(start, end);
    composingRegion.setComposingText(block->getText());
    if (isCurrent && offset > 0) {
        // The cursor was inside or at the end of the word: it ends up after it.
        textBlockCursor->setIndexInTextBlock(newLength);
        if (offset < oldLength) {
            moveCursorToPosition(start + newLength);
        } else {
            userCursorPos = start + newLength;
        }
    } else if (start < userCursorPos) {
        // A word before the cursor: the host keeps the cursor after the same
        // text, which moved by the change in length.
        userCursorPos += diff;
    }
    composingRegion.set(start, start + newLength);
    expectCursorUpdates("changeSuggestion", diff);
    return true;
}

VNTextBlock* VNTypingController::verticalSwipeTarget() {
    VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
    const int k = textBlockCursor->getIndexInTextBlock();
    const int i = textBlockCursor->getIndexOfCurrentTextBlockInVector();
    if (k > 0) return current;
    VNTextBlock* previous = blockAt(i - 1);
    if (previous == nullptr) return nullptr;
    // A mark glued to the word before it: the word is what the user means.
    if ((previous->getIsPunctuationInside() || previous->getIsSymbolsTextBlock()) &&
        !previous->getIsSpaceEnabled()) {
        VNTextBlock* word = blockAt(i - 2);
        return (word && !word->getIsSpaceEnabled() && !word->getIsSymbolsTextBlock()) ? word
                                                                                      : nullptr;
    }
    if (previous->getIsSpaceEnabled() && current->getLength() == 0 && !cursorMovedByUser)
        return previous;
    return nullptr;
}

int VNTypingController::handleVerticalSwipe(bool up) {
    if (!typingSessionActive) startTypingSession(false);
    autoLearn->sendEvent(up ? VNEventType::SU : VNEventType::SD);
    if (cyclesNoSuggestions(textFieldType)) return -1;
    VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
    if (current == nullptr) return -1;
    if (textBlocks.size() == 1 && current->getLength() == 0) return -1;
    if (current->isNewLineTextBlock() || current->getIsSymbolsTextBlock()) return -1;
    if (selectedTextAndConsistencyCheck(true, false)) return -1;

    VNTextBlock* block = verticalSwipeTarget();
    if (block == nullptr || block->isNewLineTextBlock() || block->getLength() == 0) return -1;
    if (block->getSuggestions().empty()) {
        if (block->getIsPunctuationInside()) {
            setPunctuationSuggestions(block);
        } else {
            getSuggestionsForTextBlock(block, -1);
            // Cycling starts from what the host shows, not from the best
            // candidate a correction would have put there.
            const auto& list = block->getSuggestions();
            auto shown = std::find(list.begin(), list.end(), block->getText());
            block->setSuggestionIndex(shown == list.end() ? 0
                                                          : static_cast<int>(shown - list.begin()));
        }
    }
    if (block->getSuggestions().empty()) return -1;

    bool changed = false;
    const int target = block->getSuggestionIndex() + (up ? -1 : 1);
    HeldBlock held(*this, block);
    editBatch("handleVerticalSwipe", [&] { changed = changeSuggestion(block, target); });
    // A word the host's pending change merged away or rebuilt is no longer
    // the one the user cycled: nothing is settled, shown or spoken for it.
    block = held.get();
    if (!changed || block == nullptr) return -1;
    suggestionSettled(block);
    if (block == lastSuggestionsTextBlock) {
        listener.onSelectedSuggestionChanged(block->getSuggestionIndex());
    } else {
        updateCandidatesView(block);
    }
    speak(block, false, !up);
    return indexOfTextBlock(block);
}

void VNTypingController::swipeUp(float velocity) {
    lastInputTime = vn_get_time();
    if (dataCollector)
        dataCollector->processEvent(VNEventType::SU, {static_cast<double>(velocity)});
    handleVerticalSwipe(true);
}

void VNTypingController::swipeDown(float velocity) {
    lastInputTime = vn_get_time();
    if (dataCollector)
        dataCollector->processEvent(VNEventType::SD, {static_cast<double>(velocity)});
    handleVerticalSwipe(false);
}
