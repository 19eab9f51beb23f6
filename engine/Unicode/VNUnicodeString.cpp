/*
 * Holds text as UTF-16 and converts, measures, searches and cuts it, mostly in steps of whole
 * grapheme clusters. UTF-8 enters through a decoder that replaces bad input and leaves through an
 * encoder that refuses unpaired surrogates, so a text built from raw units may have no UTF-8 form.
 * The cluster methods share one lazily built table of boundaries, and a change to the units has to
 * mark it stale, or later calls would step by the old text. Counting, fetching, splitting and
 * searching all advance by lengthOfNextGraphemeAt.
 */
#include "VNUnicodeString.h"

#include <unicase.h>
#include <unictype.h>
#include <unigbrk.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "VNException.h"
#include "VNLocale.h"

namespace {

// libunistring takes uint16_t units; the cast views the same storage, so the pointer lasts only
// until the string changes.
const uint16_t* u16(const std::u16string& s) { return reinterpret_cast<const uint16_t*>(s.data()); }

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

constexpr char16_t kReplacement = 0xFFFD;

// Number of bytes a lead byte announces, 0 for a byte that never leads
// (continuation bytes, C0, C1 and F5 to FF).
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF5) return 4;
    return 0;
}

// RFC 3629 legality of the bytes after a lead: every one is a continuation
// byte, and the second byte's range excludes overlong forms, surrogates and
// values above U+10FFFF.
bool isLegalSequence(const unsigned char* s, int length) {
    for (int k = 1; k < length; ++k)
        if ((s[k] & 0xC0) != 0x80) return false;
    if (length < 2) return true;
    unsigned char second = s[1];
    // The loop has already limited the second byte to 80..BF. Of those, E0 80..9F would spell
    // values below U+0800, ED A0..BF surrogates, F0 80..8F values below U+10000, and F4 90..BF
    // values above U+10FFFF.
    switch (s[0]) {
    case 0xE0: return second >= 0xA0;
    case 0xED: return second <= 0x9F;
    case 0xF0: return second >= 0x90;
    case 0xF4: return second <= 0x8F;
    default: return true;
    }
}

// Lenient decoding: anything malformed or cut off becomes U+FFFD and costs one
// byte, so decoding never fails.
std::u16string decodeUTF8(const unsigned char* bytes, size_t length) {
    std::u16string out;
    out.reserve(length);
    size_t i = 0;
    while (i < length) {
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int n = sequenceLength(lead);
        // The length test has to come before isLegalSequence, which reads all n bytes. With E2 82
        // 41 the lead fails, then 82 fails as a byte that never leads, and 41 survives: two U+FFFD
        // and "A".
        if (n == 0 || i + static_cast<size_t>(n) > length || !isLegalSequence(bytes + i, n)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 1F, 0F or 07 for lengths 2, 3 and 4. E2 82 AC
        // starts with 2, becomes 0x82 after the second byte and 0x20AC after the third.
        uint32_t cp = lead & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (bytes[i + k] & 0x3F);
        if (cp > 0xFFFF) {
            // Splits the value into a surrogate pair: U+1F600 leaves 0xF600, whose upper part 0x3D
            // and lower ten bits 0x200 give D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += static_cast<size_t>(n);
    }
    return out;
}

bool allASCII(const unsigned char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (bytes[i] >= 0x80) return false;
    return true;
}

// Strict encoding; false on an unpaired surrogate.
bool encodeUTF8(const std::u16string& text, std::string& out) {
    out.clear();
    // Three bytes a unit is the upper bound: a pair takes two units but only four bytes.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (isHighSurrogate(text[i])) {
            // On failure out still holds what was converted so far; utf8String discards it.
            if (i + 1 >= text.size() || !isLowSurrogate(text[i + 1])) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isLowSurrogate(text[i])) {
            return false;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return true;
}

// The ISO 639 code libunistring's case mapping takes: the tag's first two
// characters, or none.
std::string isoLanguage() {
    std::string tag = VNLocale::lang();
    // "en-US" gives "en". An empty language makes the case mapping language-independent.
    return tag.size() >= 2 ? tag.substr(0, 2) : std::string();
}

using CaseMapper = uint16_t* (*)(const uint16_t*, size_t, const char*, uninorm_t, uint16_t*,
                                 size_t*);

std::u16string mapCase(const std::u16string& text, CaseMapper mapper) {
    if (text.empty()) return {};
    std::string language = isoLanguage();
    size_t resultLength = 0;
    // With no result buffer passed in, libunistring allocates one, which has to be freed here. The
    // null normalization form leaves the result unnormalized. The length comes back separately
    // because mapping can change it: "ß" in upper case is "SS".
    uint16_t* mapped = mapper(u16(text), text.size(), language.c_str(), nullptr, nullptr,
                              &resultLength);
    // A failed mapping yields an empty text, not the original and not an exception.
    if (!mapped) return {};
    std::u16string result(reinterpret_cast<const char16_t*>(mapped), resultLength);
    std::free(mapped);
    return result;
}

bool isTrimSpace(char16_t u) { return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r'; }

} // namespace

VNUnicodeString::VNUnicodeString(const char* utf8) {
    setToUTF8String(reinterpret_cast<const unsigned char*>(utf8));
}

VNUnicodeString::VNUnicodeString(const unsigned char* utf8) { setToUTF8String(utf8); }

VNUnicodeString::VNUnicodeString(const unsigned char* utf8, size_t length) {
    setToUTF8String(utf8, length);
}

VNUnicodeString::VNUnicodeString(std::string utf8) {
    setToUTF8String(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
}

VNUnicodeString::VNUnicodeString(const uint16_t* units, size_t count)
    : text_(reinterpret_cast<const char16_t*>(units), count) {}

void VNUnicodeString::setToUTF8String(const unsigned char* utf8) {
    // Null has to be refused before strlen reads through it.
    if (!utf8) VN_THROW(InvalidArguments, "invalid argument: utf8String is NULL");
    setToUTF8String(utf8, std::strlen(reinterpret_cast<const char*>(utf8)));
}

void VNUnicodeString::setToUTF8String(const unsigned char* utf8, size_t length) {
    // Null throws even with length 0. An empty std::string still gets through, since its data() is
    // never null.
    if (!utf8) VN_THROW(InvalidArguments, "invalid argument: utf8String is NULL");
    breaksValid_ = false;
    if (length == 0) {
        text_.clear();
    } else if (allASCII(utf8, length)) {
        // Each ASCII byte is its own UTF-16 unit, so widening the bytes is the whole conversion.
        text_.assign(utf8, utf8 + length);
    } else {
        // The decoder is lenient, so unlike a strict converter it has no
        // failure to report.
        text_ = decodeUTF8(utf8, length);
    }
}

std::string VNUnicodeString::utf8String() const {
    std::string out;
    // One unpaired surrogate anywhere makes the whole result empty, the same answer as for an
    // empty text. Text passed through fixedString first always converts.
    if (!encodeUTF8(text_, out)) return {};
    return out;
}

const char* VNUnicodeString::c_str() const {
    std::string current = utf8String();
    // The cache is replaced only when the text differs, so a second call on unchanged text does
    // not invalidate the pointer returned by the first.
    if (current != utf8Cache_) utf8Cache_ = std::move(current);
    return utf8Cache_.c_str();
}

VNUnicodeString VNUnicodeString::operator+(const char* utf8) const {
    VNUnicodeString result(*this);
    result += utf8;
    return result;
}

VNUnicodeString VNUnicodeString::operator+(const VNUnicodeString& other) const {
    VNUnicodeString result(*this);
    result += other;
    return result;
}

VNUnicodeString& VNUnicodeString::operator+=(const char* utf8) {
    text_ += VNUnicodeString(utf8).text_;
    // Old boundaries cannot simply be extended, because appended units may join the last cluster:
    // "e" followed by U+0301 is one cluster, not two.
    breaksValid_ = false;
    return *this;
}

VNUnicodeString& VNUnicodeString::operator+=(const VNUnicodeString& other) {
    text_ += other.text_;
    breaksValid_ = false;
    return *this;
}

VNUnicodeString operator+(const char* utf8, const VNUnicodeString& s) {
    return VNUnicodeString(utf8) + s;
}

// ---- grapheme clusters ----

const char* VNUnicodeString::breaks() const {
    if (!breaksValid_) {
        // One flag per unit, all 0 until libunistring marks the cluster starts. For an empty text
        // the table is empty too, so callers have to check their index against the size before
        // reading it.
        breaks_.assign(text_.size(), 0);
        if (!text_.empty()) u16_grapheme_breaks(u16(text_), text_.size(), breaks_.data());
        breaksValid_ = true;
    }
    return breaks_.data();
}

int VNUnicodeString::lengthOfNextGraphemeAt(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= text_.size())
        VN_THROW(InvalidArguments, "index of %d < 0 or >= string length (%zu)", i, text_.size());
    const char* starts = breaks();
    // Walks to the next start or the end of the text. For "e", U+0301, "x" the flags are 1 0 1, so
    // index 0 gives 2 and index 2 gives 1. An index inside a cluster gives the units left in it:
    // index 1 gives 1.
    size_t next = static_cast<size_t>(i) + 1;
    while (next < text_.size() && !starts[next]) ++next;
    return static_cast<int>(next - static_cast<size_t>(i));
}

int VNUnicodeString::lengthOfPreviousGraphemeAt(int i) const {
    // Here i is the position after the cluster, so the text's full length is allowed and 0 is not.
    if (i <= 0 || static_cast<size_t>(i) > text_.size())
        VN_THROW(InvalidArguments, "index of %d <= 0 or > string length (%zu)", i, text_.size());
    const char* starts = breaks();
    // Starts at the unit before i and walks back to a cluster start. With flags 1 0 1, i = 2 gives
    // 2 and i = 3 gives 1.
    int previous = i - 1;
    while (previous > 0 && !starts[previous]) --previous;
    return i - previous;
}

VNUnicodeString VNUnicodeString::graphemeAtIndex(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= text_.size())
        VN_THROW(InvalidArguments, "index of %d < 0 or >= string length=%zu this='%s'", i,
                 text_.size(), c_str());
    return VNUnicodeString(text_.substr(static_cast<size_t>(i),
                                        static_cast<size_t>(lengthOfNextGraphemeAt(i))));
}

VNUnicodeString::GraphemeIterator::GraphemeIterator(const char* starts, int size, int index)
    : starts_(starts), size_(size) {
    // The index has to be a cluster start or the size. At the size the length stays 0, which makes
    // this the end iterator.
    current_.index = index;
    if (index < size) {
        int next = index + 1;
        while (next < size && !starts[next])
            ++next;
        current_.length = next - index;
    }
}

// Rebuilds the iterator at the current cluster's end. At the end of the text the length is 0, so
// another step stays there.
VNUnicodeString::GraphemeIterator& VNUnicodeString::GraphemeIterator::operator++() {
    *this = GraphemeIterator(starts_, size_, current_.end());
    return *this;
}

VNUnicodeString::GraphemeRange VNUnicodeString::graphemes() const {
    const int size = static_cast<int>(text_.size());
    const char* starts = breaks();
    // For an empty text both iterators have index 0 and compare equal, so a loop over the range
    // does nothing.
    return {GraphemeIterator(starts, size, 0), GraphemeIterator(starts, size, size)};
}

int VNUnicodeString::gLength() const {
    int count = 0;
    for (size_t i = 0; i < text_.size(); i += static_cast<size_t>(lengthOfNextGraphemeAt(int(i))))
        ++count;
    return count;
}

VNUnicodeString VNUnicodeString::gCharAt(int n) const {
    // A text never has more clusters than units, so this early test rejects only indices that are
    // certainly too large. "e" with U+0301 has two units and one cluster: n = 2 throws
    // InvalidArguments here, while n = 1 passes and throws PlainException after the walk.
    if (n < 0 || static_cast<size_t>(n) >= text_.size())
        VN_THROW(InvalidArguments, "index of %d < 0 or >= string length (%zu)", n, text_.size());
    int count = 0;
    for (size_t i = 0; i < text_.size(); i += static_cast<size_t>(lengthOfNextGraphemeAt(int(i)))) {
        if (count == n) return graphemeAtIndex(static_cast<int>(i));
        ++count;
    }
    VN_THROW(PlainException, "index of %d >= number of graphemes (%d, UTF16 length: %zu) in string <%s>",
             n, count, text_.size(), c_str());
}

int VNUnicodeString::graphemeIndexFor(int i) const {
    // Answered before the range check, so index 0 is accepted even for an empty text.
    if (i == 0) return 0;
    if (i < 0 || static_cast<size_t>(i) >= text_.size())
        VN_THROW(InvalidArguments, "index of %d < 0 or >= string length (%zu)", i, text_.size());
    int count = 0;
    int sum = 0;
    // Counts clusters until their lengths reach i. With lengths 2 and 1, i = 2 gives 1. An index
    // inside a cluster counts that cluster as passed, so i = 1 also gives 1.
    while (sum < i) {
        sum += lengthOfNextGraphemeAt(sum);
        ++count;
    }
    return count;
}

// Gives the cluster's first code point only: "e" with U+0301 answers U+0065. The character tests
// below therefore judge a cluster by its base character. An empty text gives 0 whatever the index.
uint32_t VNUnicodeString::codePointForGraphemeAtIndex(int i) const {
    if (text_.empty()) return 0;
    int length = lengthOfNextGraphemeAt(i); // checks the index
    // A cluster holding an unpaired surrogate does not convert.
    for (int k = i; k < i + length; ++k) {
        if (isHighSurrogate(text_[k])) {
            if (k + 1 >= i + length || !isLowSurrogate(text_[k + 1])) return 0;
            ++k;
        } else if (isLowSurrogate(text_[k])) {
            return 0;
        }
    }
    char16_t first = text_[i];
    // The loop above has established that a high surrogate here has its partner, so reading i + 1
    // stays inside the cluster.
    if (isHighSurrogate(first))
        return 0x10000 + ((uint32_t(first) - 0xD800) << 10) + (uint32_t(text_[i + 1]) - 0xDC00);
    return first;
}

bool VNUnicodeString::isGraphemeAtIndexLetter(int i) const {
    int category = unicodeCategoryForCodePoint(codePointForGraphemeAtIndex(i));
    // Numbers 1 to 5 are Lu, Ll, Lt, Lm and Lo in the table of unicodeCategoryForCodePoint, so the
    // two have to change together.
    return category >= 1 && category <= 5;
}

bool VNUnicodeString::isGraphemeAtIndexUpperCase(int i) const {
    // Only Lu counts; a titlecase letter such as U+01C5 is Lt, number 3, and gives false.
    return unicodeCategoryForCodePoint(codePointForGraphemeAtIndex(i)) == 1;
}

bool VNUnicodeString::isGraphemeAtIndexControl(int i) const {
    return unicodeCategoryForCodePoint(codePointForGraphemeAtIndex(i)) == 15;
}

bool VNUnicodeString::isGraphemeAtIndexQuotationMark(int i) const {
    return isCodePointQuotationMark(codePointForGraphemeAtIndex(i));
}

bool VNUnicodeString::isGraphemeAtIndexPictograph(int i) const {
    return isCodePointPictograph(codePointForGraphemeAtIndex(i));
}

int VNUnicodeString::unicodeCategoryForCodePoint(uint32_t codePoint) {
    // Values beyond Unicode share the number 0 with unassigned code points.
    if (codePoint > 0x10FFFF) return 0;
    static const struct {
        const char* name;
        int number;
    } kCategories[] = {
        {"Cn", 0},  {"Lu", 1},  {"Ll", 2},  {"Lt", 3},  {"Lm", 4},  {"Lo", 5},
        {"Mn", 6},  {"Me", 7},  {"Mc", 8},  {"Nd", 9},  {"Nl", 10}, {"No", 11},
        {"Zs", 12}, {"Zl", 13}, {"Zp", 14}, {"Cc", 15}, {"Cf", 16}, {"Co", 17},
        {"Cs", 18}, {"Pd", 19}, {"Ps", 20}, {"Pe", 21}, {"Pc", 22}, {"Po", 23},
        {"Sm", 24}, {"Sc", 25}, {"Sk", 26}, {"So", 27}, {"Pi", 28}, {"Pf", 29},
    };
    // Matching goes by the two-letter category name, so the numbers callers compare with are the
    // table's own and not libunistring's constants.
    const char* name = uc_general_category_name(uc_general_category(codePoint));
    if (!name) return 0;
    for (const auto& entry : kCategories)
        if (std::strcmp(entry.name, name) == 0) return entry.number;
    return 0;
}

bool VNUnicodeString::isCodePointQuotationMark(uint32_t c) {
    // Besides the double quote this takes in the apostrophe, U+0027 and U+2019, as well as
    // guillemets, CJK corner brackets and fullwidth forms.
    return c == 0x22 || c == 0x27 || c == 0xAB || c == 0xBB || (c >= 0x2018 && c <= 0x201F) ||
           c == 0x2039 || (c >= 0x300C && c <= 0x300F) || (c >= 0x301D && c <= 0x301F) ||
           (c >= 0xFE41 && c <= 0xFE44) || c == 0xFF02 || c == 0xFF07 || c == 0xFF62 ||
           c == 0xFF63;
}

bool VNUnicodeString::isCodePointPictograph(uint32_t c) {
    // A flag is a pair of regional indicators from U+1F1E6 to U+1F1FF, so its cluster counts
    // through the first of them.
    return (c >= 0x2300 && c <= 0x23FF) || (c >= 0x2600 && c <= 0x26FF) ||
           (c >= 0x1F100 && c <= 0x1F2FF) || (c >= 0x1F300 && c <= 0x1F6FF);
}

// ---- whole-string operations ----

VNUnicodeString VNUnicodeString::lowerCaseString() const {
    return VNUnicodeString(mapCase(text_, u16_tolower));
}

VNUnicodeString VNUnicodeString::upperCaseString() const {
    return VNUnicodeString(mapCase(text_, u16_toupper));
}

VNUnicodeString VNUnicodeString::onlyLettersString() const {
    std::u16string out;
    for (size_t i = 0; i < text_.size();) {
        size_t length = static_cast<size_t>(lengthOfNextGraphemeAt(int(i)));
        // A cluster is kept or dropped whole, so the accent in "e" with U+0301 stays with its
        // letter.
        if (isGraphemeAtIndexLetter(int(i))) out.append(text_, i, length);
        i += length;
    }
    return VNUnicodeString(std::move(out));
}

// Each unpaired surrogate becomes one U+FFFD and valid pairs are copied. One unit replaces one
// unit, so the length and all unit indices stay the same.
VNUnicodeString VNUnicodeString::fixedString() const {
    std::u16string out;
    out.reserve(text_.size());
    for (size_t i = 0; i < text_.size(); ++i) {
        char16_t u = text_[i];
        if (isHighSurrogate(u)) {
            if (i + 1 < text_.size() && isLowSurrogate(text_[i + 1])) {
                out.push_back(u);
                out.push_back(text_[++i]);
            } else {
                out.push_back(kReplacement);
            }
        } else if (isLowSurrogate(u)) {
            out.push_back(kReplacement);
        } else {
            out.push_back(u);
        }
    }
    return VNUnicodeString(std::move(out));
}

VNUnicodeString VNUnicodeString::ltrim(const VNUnicodeString& chars) const {
    // Empty chars selects whitespace: space, tab, line feed and carriage return. Otherwise only
    // the first unit of chars is compared; it is not treated as a set.
    bool whitespace = chars.utf8String().empty();
    size_t start = 0;
    while (start < text_.size() &&
           (whitespace ? isTrimSpace(text_[start]) : text_[start] == chars.text_[0]))
        ++start;
    return VNUnicodeString(text_.substr(start));
}

VNUnicodeString VNUnicodeString::rtrim(const VNUnicodeString& chars) const {
    bool whitespace = chars.utf8String().empty();
    // Trailing whitespace goes first whatever chars holds, then the requested unit: "ab.. " with
    // "." becomes "ab".
    size_t end = text_.size();
    while (end > 0 && isTrimSpace(text_[end - 1])) --end;
    while (end > 0 && (whitespace ? isTrimSpace(text_[end - 1]) : text_[end - 1] == chars.text_[0]))
        --end;
    return VNUnicodeString(text_.substr(0, end));
}

VNUnicodeString VNUnicodeString::trim(const VNUnicodeString& chars) const {
    // A text made up entirely of trimmed units is already empty after rtrim, and ltrim then
    // returns it as it is.
    return rtrim(chars).ltrim(chars);
}

// Dropping exactly the full length gives an empty text; a larger n throws in takeFromTo.
VNUnicodeString VNUnicodeString::drop(size_t n) const { return takeFromTo(n, text_.size()); }

VNUnicodeString VNUnicodeString::takeFromTo(size_t from, size_t to) const {
    // The range is half-open, so from == to is valid and gives an empty text. Testing the order
    // first keeps to - from from wrapping around.
    if (from > to || to > text_.size())
        VN_THROW(InvalidArguments, "range %zu..%zu outside string length (%zu)", from, to,
                 text_.size());
    return VNUnicodeString(text_.substr(from, to - from));
}

std::vector<VNUnicodeString> VNUnicodeString::split(const VNUnicodeString& separator,
                                                     int max) const {
    // A max of 0 means no splitting, and -1 means no limit.
    if (max == 0) return {*this};
    std::vector<VNUnicodeString> pieces;
    bool matched = false;
    size_t pieceStart = 0;
    size_t i = 0;
    while (i < text_.size()) {
        size_t length = static_cast<size_t>(lengthOfNextGraphemeAt(int(i)));
        // The separator has to be exactly one whole cluster of the text. A separator of two
        // clusters, such as "ab", never matches, and "e" does not match inside "e" with U+0301.
        if (length == separator.text_.size() && text_.compare(i, length, separator.text_) == 0) {
            matched = true;
            // Empty pieces are left out: "a,,b" gives "a" and "b", and "," alone gives no pieces
            // at all.
            if (i > pieceStart) pieces.emplace_back(text_.substr(pieceStart, i - pieceStart));
            pieceStart = i + length;
            i += length;
            // The limit counts pieces cut off before the rest, so the result can hold one more
            // than max: "a,b,c" with max 1 gives "a" and "b,c".
            if (max != -1 && pieces.size() >= static_cast<size_t>(max)) break;
            continue;
        }
        i += length;
    }
    // Without this a text that never matched would be lost when empty; it has to come back as one
    // piece.
    if (!matched) return {*this};
    if (pieceStart < text_.size()) pieces.emplace_back(text_.substr(pieceStart));
    return pieces;
}

bool VNUnicodeString::startsWith(const VNUnicodeString& prefix) const {
    // Compares units, not clusters, so "e" is a prefix of "e" with U+0301. An empty prefix always
    // matches.
    return prefix.text_.size() <= text_.size() &&
           text_.compare(0, prefix.text_.size(), prefix.text_) == 0;
}

size_t VNUnicodeString::find(const VNUnicodeString& needle, size_t start) const {
    // The size test also protects the unsigned subtraction below from wrapping. An empty needle is
    // never found.
    if (needle.text_.empty() || needle.text_.size() > text_.size()) return npos;
    size_t firstLength = static_cast<size_t>(needle.lengthOfNextGraphemeAt(0));
    size_t last = text_.size() - needle.text_.size();
    for (size_t i = start; i <= last;) {
        size_t length = static_cast<size_t>(lengthOfNextGraphemeAt(int(i)));
        // Comparing the first cluster's length keeps "e" from being found where the text has "e"
        // with U+0301. Candidates are only the positions reached by whole clusters from start, and
        // the result is a unit index.
        if (length == firstLength && text_.compare(i, needle.text_.size(), needle.text_) == 0)
            return i;
        i += length;
    }
    return npos;
}

size_t VNUnicodeString::find(const char* needle, size_t start) const {
    return find(VNUnicodeString(needle), start);
}

size_t VNUnicodeStringHash::operator()(const VNUnicodeString& s) const {
    uint64_t h = 0x920B5217ULL;
    // Depends only on the units and their order, so texts equal under VNUnicodeStringEqual hash
    // alike. The unsigned multiplication wraps by design of the type.
    for (char16_t u : s.units()) h = (h * 0x811C9DC5ULL) ^ u;
    return static_cast<size_t>(h);
}
