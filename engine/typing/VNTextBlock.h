#pragma once
// One unit of the host text as the typing controller models it: a word, a
// punctuation unit, a run of symbols, an emoji or a line break, together with
// what is needed to correct it again (the typed characters, one touch point
// per character, the candidates and the shown one).

#include <memory>
#include <string>
#include <vector>

#include "VNGeometry.h"
#include "VNUnicodeString.h"

class VNKeyboard;
class VNTextBlock;

// The characters as typed and their touch points; owned by one text block.
class VNRequestDataHolder {
public:
    void addPoint(CGPoint point, int index);
    void removePointAt(int index);
    void addCharacter(const VNUnicodeString& ch, int index);
    VNUnicodeString deleteCharacterAt(int index);

    VNUnicodeString getTextEntered() const { return textEntered; }
    const VNUnicodeString& textEnteredRef() const { return textEntered; }
    void setTextEntered(const VNUnicodeString& text) { textEntered = text.fixedString(); }

    std::vector<CGPoint> getPoints(bool dropPlaceholders) const;
    size_t pointCount() const { return points.size(); }
    void setPoints(const std::vector<CGPoint>& p) { points = p; }
    void clearPoints() { points.clear(); }
    void resetRequest() {
        textEntered.clear();
        points.clear();
    }

    bool getHasSimulatedPoints() const { return hasSimulatedPoints; }
    void setHasSimulatedPoints(bool b) { hasSimulatedPoints = b; }

private:
    VNUnicodeString textEntered;
    std::vector<CGPoint> points;
    bool hasSimulatedPoints = false;
};

// What is kept when one block is split into two: the block as it was (owned)
// and the two halves that replaced it (not owned; a half clears itself from
// here when it is destroyed).
struct SplittageMemo {
    SplittageMemo(VNTextBlock* preSplit, VNTextBlock* first, VNTextBlock* second)
        : preSplitBlock(preSplit), firstHalf(first), secondHalf(second) {}
    ~SplittageMemo();
    SplittageMemo(const SplittageMemo&) = delete;
    SplittageMemo& operator=(const SplittageMemo&) = delete;

    VNTextBlock* preSplitBlock = nullptr;
    VNTextBlock* firstHalf = nullptr;
    VNTextBlock* secondHalf = nullptr;
};

class VNTextBlock {
public:
    VNTextBlock() = default;
    ~VNTextBlock();
    VNTextBlock(const VNTextBlock&) = delete;
    VNTextBlock& operator=(const VNTextBlock&) = delete;

    // Editing the typed text.
    void addCharacter(CGPoint point, const VNUnicodeString& ch, int index,
                      const std::shared_ptr<VNKeyboard>& keyboard);
    VNUnicodeString deleteCharacter(int index);

    // Candidates.
    void setSuggestions(const std::vector<VNUnicodeString>& list);
    const std::vector<VNUnicodeString>& getSuggestions() const { return suggestions; }
    VNUnicodeString matchCase(const VNUnicodeString& word) const;
    bool changeSuggestedWordTo(const VNUnicodeString& word);
    void setCorrectedText(const VNUnicodeString& text);
    const VNUnicodeString& getCorrectedText() const { return correctedText; }
    VNUnicodeString getTextToCorrect() const;
    int getSuggestionIndex() const { return suggestionIndex; }
    void setSuggestionIndex(int index) { suggestionIndex = index; }
    void resetSuggestionIndex();
    void clearSuggestion() { suggestions.clear(); }
    // Replaces the list as it is, without the typed-text rules of
    // setSuggestions (punctuation marks, emoticons).
    void setSuggestionList(const std::vector<VNUnicodeString>& list) { suggestions = list; }

    // Text.
    const VNUnicodeString& getText() const {
        return correctedText.empty() ? request.textEnteredRef() : correctedText;
    }
    int getLength() const { return static_cast<int>(getText().length()); }
    int getLengthWithSpace() const { return getLength() + (isSpaceEnabled ? 1 : 0); }
    bool isVirgin() const { return getLength() == 0 && !isSpaceEnabled; }

    // The request record.
    VNRequestDataHolder& getRequest() { return request; }
    const VNRequestDataHolder& getRequest() const { return request; }
    VNUnicodeString getTextEntered() const { return request.getTextEntered(); }
    void setTextEntered(const VNUnicodeString& text) { request.setTextEntered(text); }
    void setRequestPoints(const std::vector<CGPoint>& points) { request.setPoints(points); }

    // Flags.
    bool getIsPunctuationInside() const { return isPunctuationInside; }
    void setIsPunctuationInside(bool b) { isPunctuationInside = b; }
    bool getIsSpaceEnabled() const { return isSpaceEnabled; }
    void setIsSpaceEnabled(bool b) { isSpaceEnabled = b; }
    bool getIsExactEntry() const { return isExactEntry; }
    void setIsExactEntry(bool b) { isExactEntry = b; }
    bool getIsSymbolsTextBlock() const { return isSymbolsTextBlock; }
    void setIsSymbolsTextBlock(bool b) { isSymbolsTextBlock = b; }
    bool getUserSetCapitalization() const { return userSetCapitalization; }
    // Once the user chose the case, it stays chosen until the block is cleaned.
    void setUserCapitalization(bool b) {
        if (!userSetCapitalization) userSetCapitalization = b;
    }
    bool getIsUserEditedText() const { return isUserEditedText; }
    void setIsUserEditedText(bool b) { isUserEditedText = b; }
    bool getIsAccuratelyTyped() const { return isAccuratelyTyped; }
    void setIsAccuratelyTyped(bool b) { isAccuratelyTyped = b; }
    bool getIsEmojiTextBlock() const { return isEmojiTextBlock; }
    void setIsEmojiTextBlock(bool b) { isEmojiTextBlock = b; }
    bool getUserSelectedSuggestion() const { return userSelectedSuggestion; }
    void setUserSelectedSuggestion(bool b) { userSelectedSuggestion = b; }

    const std::shared_ptr<SplittageMemo>& getMemo() const { return memo; }
    void setMemo(std::shared_ptr<SplittageMemo> m) { memo = std::move(m); }

    // Derived tests.
    bool isCorrected() const { return !suggestions.empty() || !correctedText.empty(); }
    bool isCorrectedWithSuggestions() const {
        return !suggestions.empty() && !correctedText.empty();
    }
    bool containsApostrophe() const;
    // An apostrophe the user typed as a key of its own: the block carries
    // taps (text that came from the host carries none).
    bool hasTypedApostrophe() const { return request.pointCount() > 0 && containsApostrophe(); }
    // The word stays as it stands rather than take the correction: always
    // for an apostrophe that came with the host's text, and for a typed one
    // when the correction would drop it.
    bool keepsItsApostrophe() const;
    bool isSplitWithSpace() const;
    bool isEndSentence() const;
    bool isBeginSentence() const;
    bool isNewLineTextBlock() const;
    bool isSmileyTextBlock() const;
    // A grapheme that is neither a letter nor the apostrophe makes a word
    // non-alphabetic; punctuation blocks always are.
    bool containsNonAlphaCharacters() const;

    void cleanTextBlock();

    std::string displayString(int index, bool withPoints) const;
    std::string getTextBlockInfo(int index) const;

private:
    std::vector<VNUnicodeString> suggestions;
    int suggestionIndex = 0;
    VNRequestDataHolder request;
    VNUnicodeString correctedText;
    bool isPunctuationInside = false;
    bool isSpaceEnabled = false;
    bool isExactEntry = false;
    bool isSymbolsTextBlock = false;
    bool userSetCapitalization = false;
    bool isUserEditedText = false;
    bool isAccuratelyTyped = false;
    bool isEmojiTextBlock = false;
    bool userSelectedSuggestion = false;
    std::shared_ptr<SplittageMemo> memo;
};
