#pragma once
// Splits host text into text blocks: words, punctuation marks, runs of other
// symbols, emoji and line breaks, with each single space after a unit carried
// as that block's space flag. Every unit of the text lands in exactly one
// block, in order, so the blocks' text is the host text again, whatever it is.

#include <memory>
#include <vector>

#include "VNUnicodeString.h"

class VNTextBlock;

class VNTextParser {
public:
    // Marks that make a block of their own; an empty list falls back to the
    // usual sentence punctuation.
    explicit VNTextParser(std::vector<VNUnicodeString> punctuations);

    std::vector<std::unique_ptr<VNTextBlock>> parse(const VNUnicodeString& text) const;

    bool isPunctuation(const VNUnicodeString& grapheme) const;
    static bool isWordGrapheme(const VNUnicodeString& text, int at);
    static bool isEmojiGrapheme(const VNUnicodeString& text, int at);

private:
    std::vector<VNUnicodeString> punctuations_;
};
