/*
 * Cuts a text into blocks in one pass from left to right, trying the kinds of unit in a fixed
 * order and taking the first that fits. The helpers return the end of a run in UTF-16 units, or
 * the start they were given when the run is not of their kind, which sends the parser on to the
 * next test. Steps go by whole graphemes, so no block begins or ends inside one. After each unit,
 * one directly following space is folded into its block.
 */
#include "VNTextParser.h"

#include "VNTextBlock.h"

namespace {

const char16_t kSpace = u' ';
const char16_t kLineFeed = u'\n';

// The length is that of the grapheme at this index. Requiring 1 keeps a space or mark that begins
// a longer grapheme from being taken for the plain character.
bool isUnit(const VNUnicodeString& text, int at, int length, char16_t unit) {
    return length == 1 && text[static_cast<size_t>(at)] == unit;
}

int category(const VNUnicodeString& text, int at) {
    return VNUnicodeString::unicodeCategoryForCodePoint(text.codePointForGraphemeAtIndex(at));
}

bool isDigit(const VNUnicodeString& text, int at) {
    return category(text, at) == 9;
}

// Joiners inside a word: apostrophes ("don't") and hyphens ("e-mail").
bool isInnerJoiner(const VNUnicodeString& text, int at, int length) {
    if (length != 1) return false;
    char16_t u = text[static_cast<size_t>(at)];
    return u == u'\'' || u == u'\u2019' || u == u'-';
}

// Where the address run starting at `at` ends: the whole stretch up to the
// next space or line break, when it holds a marker that makes every symbol
// part of the word (as typing does); else `at`.
int addressRunEnd(const VNUnicodeString& text, int at) {
    int end = at;
    const int n = static_cast<int>(text.length());
    while (end < n && text[static_cast<size_t>(end)] != kSpace &&
           text[static_cast<size_t>(end)] != kLineFeed)
        end += text.lengthOfNextGraphemeAt(end);
    if (end == at) return at;
    VNUnicodeString run = text.takeFromTo(static_cast<size_t>(at), static_cast<size_t>(end));
    VNUnicodeString lower = run.lowerCaseString();
    for (const char* marker : {"@", "www", "http", "ftp"})
        if (lower.find(marker, 0) != VNUnicodeString::npos) return end;
    return at;
}

// An abbreviation of single letters each followed by a full stop ("U.S.",
// "e.g."): at least two of them. Returns its end or `at`.
int abbreviationEnd(const VNUnicodeString& text, int at) {
    const int n = static_cast<int>(text.length());
    int pos = at;
    int pairs = 0;
    while (pos < n && text.isGraphemeAtIndexLetter(pos)) {
        int letter = text.lengthOfNextGraphemeAt(pos);
        int dot = pos + letter;
        if (dot >= n || text[static_cast<size_t>(dot)] != u'.') break;
        pos = dot + 1;
        ++pairs;
    }
    return pairs >= 2 ? pos : at;
}

// Extends over word graphemes and steps over a joiner or separator only when the text continues
// behind it. "don't" is one word, while "don'" ends at 3 and leaves the apostrophe to the next
// block.
int wordEnd(const VNUnicodeString& text, int at) {
    const int n = static_cast<int>(text.length());
    int pos = at;
    while (pos < n) {
        int length = text.lengthOfNextGraphemeAt(pos);
        if (VNTextParser::isWordGrapheme(text, pos)) {
            pos += length;
            continue;
        }
        int next = pos + length;
        // Something must already precede the mark and something must follow it, so both neighbours
        // can be read below.
        if (pos > at && next < n) {
            if (isInnerJoiner(text, pos, length) && VNTextParser::isWordGrapheme(text, next)) {
                pos = next;
                continue;
            }
            // Decimal and thousands separators between digits ("3.14", "1,000").
            bool separator = isUnit(text, pos, length, u'.') || isUnit(text, pos, length, u',');
            // Both sides must be digits: "3.14" runs through, while "a.5" stops after "a".
            if (separator && isDigit(text, pos - text.lengthOfPreviousGraphemeAt(pos)) &&
                isDigit(text, next)) {
                pos = next;
                continue;
            }
        }
        break;
    }
    return pos;
}

} // namespace

VNTextParser::VNTextParser(std::vector<VNUnicodeString> punctuations)
    : punctuations_(std::move(punctuations)) {
    // The member is tested because the parameter has been moved from. The default marks apply only
    // when the caller gives none; they are not added to a given list.
    if (punctuations_.empty())
        for (const char* mark : {".", ",", "?", "!", ";", ":"})
            punctuations_.emplace_back(mark);
}

// Compares the whole grapheme exactly. The parser passes one grapheme at a time, so a mark made of
// several would never match.
bool VNTextParser::isPunctuation(const VNUnicodeString& grapheme) const {
    for (const VNUnicodeString& mark : punctuations_)
        if (mark == grapheme) return true;
    return false;
}

bool VNTextParser::isWordGrapheme(const VNUnicodeString& text, int at) {
    int c = category(text, at);
    return (c >= 1 && c <= 9); // letters, marks and decimal digits
}

// The two code point ranges, ends included, add to what the pictograph test already accepts.
bool VNTextParser::isEmojiGrapheme(const VNUnicodeString& text, int at) {
    if (text.isGraphemeAtIndexPictograph(at)) return true;
    uint32_t cp = text.codePointForGraphemeAtIndex(at);
    return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2700 && cp <= 0x27BF);
}

// "Hi, there" gives "Hi", then "," with a space, then "there". Empty text gives no blocks.
std::vector<std::unique_ptr<VNTextBlock>> VNTextParser::parse(const VNUnicodeString& text) const {
    std::vector<std::unique_ptr<VNTextBlock>> blocks;
    const int n = static_cast<int>(text.length());
    int pos = 0;
    auto piece = [&](int from, int to) {
        return text.takeFromTo(static_cast<size_t>(from), static_cast<size_t>(to));
    };
    while (pos < n) {
        auto block = std::make_unique<VNTextBlock>();
        int length = text.lengthOfNextGraphemeAt(pos);
        // Reached for leading spaces and for each space after the first in a row, so "a  b"
        // becomes "a" with a space, an empty block with a space, and "b".
        if (isUnit(text, pos, length, kSpace)) {
            // A space no unit claimed: an empty block that carries it.
            block->setIsSpaceEnabled(true);
            blocks.push_back(std::move(block));
            ++pos;
            continue;
        }
        // Every branch below must leave the end beyond the current position, or the loop would not
        // advance. The address test comes before the word test, which would otherwise cut an
        // address at its first symbol.
        int end;
        if (isUnit(text, pos, length, kLineFeed)) {
            end = pos + 1;
            block->setTextEntered(piece(pos, end));
            block->setCorrectedText(piece(pos, end));
        } else if ((end = addressRunEnd(text, pos)) > pos) {
            // Addresses and words get only their entered text; the other kinds set the corrected
            // text as well.
            block->setTextEntered(piece(pos, end));
        } else if (isWordGrapheme(text, pos)) {
            end = abbreviationEnd(text, pos);
            if (end == pos) end = wordEnd(text, pos);
            block->setTextEntered(piece(pos, end));
        } else if (isEmojiGrapheme(text, pos)) {
            // Neighbouring emoji share one block, flagged as both symbols and emoji.
            end = pos;
            while (end < n && isEmojiGrapheme(text, end))
                end += text.lengthOfNextGraphemeAt(end);
            block->setTextEntered(piece(pos, end));
            block->setCorrectedText(piece(pos, end));
            block->setIsSymbolsTextBlock(true);
            block->setIsEmojiTextBlock(true);
        } else if (isPunctuation(piece(pos, pos + length))) {
            end = pos + length;
            block->setTextEntered(piece(pos, end));
            block->setCorrectedText(piece(pos, end));
            block->setIsPunctuationInside(true);
        } else {
            // Collects whatever no earlier branch claimed, and stops where one of them would take
            // over, so "#1" becomes a symbol block and a word.
            end = pos;
            while (end < n) {
                int l = text.lengthOfNextGraphemeAt(end);
                if (isUnit(text, end, l, kSpace) || isUnit(text, end, l, kLineFeed) ||
                    isWordGrapheme(text, end) || isEmojiGrapheme(text, end) ||
                    isPunctuation(piece(end, end + l)))
                    break;
                end += l;
            }
            block->setTextEntered(piece(pos, end));
            block->setCorrectedText(piece(pos, end));
            block->setIsSymbolsTextBlock(true);
        }
        pos = end;
        // Only one space is taken; the length test leaves alone a space that begins a longer
        // grapheme.
        if (pos < n && text[static_cast<size_t>(pos)] == kSpace &&
            text.lengthOfNextGraphemeAt(pos) == 1) {
            block->setIsSpaceEnabled(true);
            ++pos;
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}
