#include "VNTextBlock.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

const VNUnicodeString kFullStop(".");

bool isOneOf(const VNUnicodeString& text, std::initializer_list<const char*> texts) {
    for (const char* t : texts)
        if (text == VNUnicodeString(t)) return true;
    return false;
}

bool firstGraphemeIsLetter(const VNUnicodeString& text) {
    return !text.empty() && text.isGraphemeAtIndexLetter(0);
}

} // namespace

// --- VNRequestDataHolder ---------------------------------------------------

void VNRequestDataHolder::addPoint(CGPoint point, int index) {
    if (index < 0 || static_cast<size_t>(index) > points.size()) return;
    points.insert(points.begin() + index, point);
}

void VNRequestDataHolder::removePointAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= points.size()) return;
    points.erase(points.begin() + index);
}

void VNRequestDataHolder::addCharacter(const VNUnicodeString& ch, int index) {
    std::u16string units = textEntered.units();
    size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), units.size());
    units.insert(at, ch.units());
    textEntered = VNUnicodeString(std::move(units));
}

VNUnicodeString VNRequestDataHolder::deleteCharacterAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= textEntered.length()) return {};
    int length = textEntered.lengthOfNextGraphemeAt(index);
    VNUnicodeString removed = textEntered.graphemeAtIndex(index);
    std::u16string units = textEntered.units();
    units.erase(static_cast<size_t>(index), static_cast<size_t>(length));
    textEntered = VNUnicodeString(std::move(units));
    return removed;
}

std::vector<CGPoint> VNRequestDataHolder::getPoints(bool dropPlaceholders) const {
    if (!dropPlaceholders) return points;
    std::vector<CGPoint> kept;
    kept.reserve(points.size());
    for (const CGPoint& p : points)
        if (!(p.x == kVNNoPoint.x && p.y == kVNNoPoint.y)) kept.push_back(p);
    return kept;
}

// --- SplittageMemo ---------------------------------------------------------

SplittageMemo::~SplittageMemo() {
    delete preSplitBlock;
}

// --- VNTextBlock -----------------------------------------------------------

VNTextBlock::~VNTextBlock() {
    // The memo may outlive this half (the other half still holds it); it must
    // never point at a freed block.
    if (memo) {
        if (memo->firstHalf == this) memo->firstHalf = nullptr;
        if (memo->secondHalf == this) memo->secondHalf = nullptr;
    }
}

void VNTextBlock::addCharacter(CGPoint point, const VNUnicodeString& ch, int index,
                               const std::shared_ptr<VNKeyboard>& /*keyboard*/) {
    // Text that arrived without touch points (parsed from the host) stays
    // without them, so points and characters never fall out of step. An empty
    // character adds nothing, not even a placeholder point.
    if (!ch.empty() && (getLength() == 0 || request.pointCount() > 0)) {
        CGPoint recorded = firstGraphemeIsLetter(ch) ? point : kVNNoPoint;
        request.addPoint(recorded,
                         static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(index, 0)),
                                                           request.pointCount())));
    }
    request.addCharacter(ch, index);
}

VNUnicodeString VNTextBlock::deleteCharacter(int index) {
    const VNUnicodeString& text = getText();
    if (index < 0 || static_cast<size_t>(index) >= text.length()) return {};
    int graphemeIndex = text.graphemeIndexFor(index);
    VNUnicodeString removed = request.deleteCharacterAt(index);
    request.removePointAt(graphemeIndex);
    if (getLength() == 0) isUserEditedText = false;
    return removed;
}

void VNTextBlock::setSuggestions(const std::vector<VNUnicodeString>& list) {
    if (list.empty()) return;
    suggestions = list;
    const VNUnicodeString first = list.front();
    const VNUnicodeString& entered = request.textEnteredRef();
    if (!(first == kFullStop)) {
        if (!(first.lowerCaseString() == entered.lowerCaseString())) {
            suggestions.insert(suggestions.begin(), entered);
            ++suggestionIndex;
        } else {
            if (!(matchCase(first) == entered)) {
                suggestions.insert(suggestions.begin(), entered);
                ++suggestionIndex;
            }
            isExactEntry = true;
        }
    } else {
        suggestions.insert(suggestions.begin(), VNUnicodeString(" "));
        isExactEntry = true;
        isPunctuationInside = true;
        setCorrectedText(getText());
        request.setTextEntered(first);
        const VNUnicodeString& text = getText();
        for (size_t i = 0; i < suggestions.size(); ++i) {
            if (suggestions[i] == text) {
                suggestionIndex = static_cast<int>(i);
                break;
            }
        }
    }
    if (isUserEditedText) suggestionIndex = 0;
}

VNUnicodeString VNTextBlock::matchCase(const VNUnicodeString& word) const {
    const VNUnicodeString& entered = request.textEnteredRef();
    std::u16string result = word.units();
    // Both texts are walked grapheme by grapheme, so a character of several
    // units (an emoji, a flag, a combining sequence) is never cut in two.
    // Upper-case forms are written only at their own length, so every
    // position of the word stays where it was.
    size_t i = 0;
    size_t j = 0;
    auto nextInWord = [&](size_t at) {
        return static_cast<size_t>(word.lengthOfNextGraphemeAt(static_cast<int>(at)));
    };
    while (i < result.size() && j < entered.length()) {
        char16_t e = entered[j];
        if (e != u'\'' && e != u'-') {
            if (result[i] == u'\'' || result[i] == u'-') ++i;
            if (i >= result.size()) break;
            if (entered.isGraphemeAtIndexUpperCase(static_cast<int>(j))) {
                VNUnicodeString grapheme = word.graphemeAtIndex(static_cast<int>(i));
                VNUnicodeString upper = grapheme.upperCaseString();
                // "ß" to "SS" would overrun the next letters: it stays.
                if (upper.length() == grapheme.length())
                    result.replace(i, grapheme.length(), upper.units());
            }
            j += static_cast<size_t>(entered.lengthOfNextGraphemeAt(static_cast<int>(j)));
        } else {
            ++j;
        }
        i += nextInWord(i);
    }
    return VNUnicodeString(std::move(result));
}

bool VNTextBlock::changeSuggestedWordTo(const VNUnicodeString& word) {
    for (size_t i = 0; i < suggestions.size(); ++i) {
        if (suggestions[i] == word) {
            setCorrectedText(word);
            suggestionIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void VNTextBlock::setCorrectedText(const VNUnicodeString& text) {
    correctedText = text;
    if (isOneOf(text, {".", "?", "!"})) isPunctuationInside = true;
}

VNUnicodeString VNTextBlock::getTextToCorrect() const {
    if (suggestionIndex >= 0 && static_cast<size_t>(suggestionIndex) < suggestions.size())
        return suggestions[static_cast<size_t>(suggestionIndex)];
    return request.getTextEntered();
}

void VNTextBlock::resetSuggestionIndex() {
    if (!isPunctuationInside) suggestionIndex = 0;
}

bool VNTextBlock::containsApostrophe() const {
    return request.textEnteredRef().find("'", 0) != VNUnicodeString::npos;
}

bool VNTextBlock::keepsItsApostrophe() const {
    if (!containsApostrophe()) return false;
    if (!hasTypedApostrophe()) return true;
    return getTextToCorrect().find("'", 0) == VNUnicodeString::npos;
}

bool VNTextBlock::isSplitWithSpace() const {
    if (isPunctuationInside) return false;
    return !(correctedText == VNUnicodeString(" ")) &&
           correctedText.find(" ", 0) != VNUnicodeString::npos;
}

bool VNTextBlock::isEndSentence() const {
    return isOneOf(getText(), {".", "?", "!"});
}
bool VNTextBlock::isBeginSentence() const {
    return isOneOf(getText(), {"¿", "¡"});
}
bool VNTextBlock::isNewLineTextBlock() const {
    return getText() == VNUnicodeString("\n");
}
bool VNTextBlock::isSmileyTextBlock() const {
    return isEmojiTextBlock && getText().gLength() > 1;
}

bool VNTextBlock::containsNonAlphaCharacters() const {
    if (isPunctuationInside) return true;
    const VNUnicodeString& entered = request.textEnteredRef();
    for (int i = 0; i < static_cast<int>(entered.length());
         i += entered.lengthOfNextGraphemeAt(i)) {
        if (entered.isGraphemeAtIndexLetter(i)) continue;
        if (entered.graphemeAtIndex(i) == VNUnicodeString("'")) continue;
        return true;
    }
    return false;
}

void VNTextBlock::cleanTextBlock() {
    suggestions.clear();
    correctedText.clear();
    request.resetRequest();
    isSpaceEnabled = false;
    isSymbolsTextBlock = false;
    userSetCapitalization = false;
    isUserEditedText = false;
    isAccuratelyTyped = false;
    isEmojiTextBlock = false;
    request.setHasSimulatedPoints(false);
}

std::string VNTextBlock::displayString(int index, bool withPoints) const {
    auto shown = [this](const VNUnicodeString& t) {
        return isNewLineTextBlock() ? std::string("\\n") : t.utf8String();
    };
    const VNUnicodeString& text = getText();
    std::string entered = shown(request.textEnteredRef());
    std::string corrected = shown(correctedText);
    char head[256];
    std::snprintf(head, sizeof head, "TextBlock %i: [Flags: %c%c%c%c%c%c] ", index,
                  isSpaceEnabled ? 's' : '-', isSymbolsTextBlock ? 'S' : '-',
                  isPunctuationInside ? 'p' : '-', isAccuratelyTyped ? 'a' : '-',
                  isEmojiTextBlock ? 'e' : '-', isSmileyTextBlock() ? 'E' : '-');
    char tail[128];
    std::snprintf(tail, sizeof tail, "] [Points: %zu] gCount=%d, codePointCount=%zu",
                  request.getPoints(true).size(), text.gLength(), text.length());
    std::string line = std::string(head) + "[Text entered: <" + entered + ">] [Corrected text:<" +
                       corrected + ">" + tail;
    if (withPoints) {
        for (const CGPoint& p : request.getPoints(false)) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, " %g,%g", p.x, p.y);
            line += buffer;
        }
    }
    return line;
}

std::string VNTextBlock::getTextBlockInfo(int index) const {
    std::string info = displayString(index, false);
    for (const CGPoint& p : request.getPoints(false)) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, " %f,%f", p.x, p.y);
        info += buffer;
    }
    return info + "\n";
}
