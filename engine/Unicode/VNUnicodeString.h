#pragma once
// The engine's one text type: UTF-16 code units, with a UTF-8 form on demand.
// Positions and lengths are UTF-16 unit indices; the grapheme operations step
// over, count and fetch user-perceived characters. Case mapping follows the
// process-wide language tag (VNLocale).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VNUnicodeString {
public:
    using Unit = char16_t;
    static constexpr size_t npos = static_cast<size_t>(-1);

    VNUnicodeString() = default;
    VNUnicodeString(const char* utf8);
    VNUnicodeString(const unsigned char* utf8);
    VNUnicodeString(const unsigned char* utf8, size_t length);
    VNUnicodeString(std::string utf8);
    // Takes the units as they are, unchecked.
    VNUnicodeString(const uint16_t* units, size_t count);
    explicit VNUnicodeString(std::u16string units) : text_(std::move(units)) {}

    void setToUTF8String(const unsigned char* utf8);
    void setToUTF8String(const unsigned char* utf8, size_t length);

    std::string utf8String() const;
    // Pointer into a cache that stays valid while the text is unchanged.
    const char* c_str() const;

    // Raw units.
    size_t length() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    Unit operator[](size_t i) const { return text_[i]; }
    const Unit* data() const { return text_.data(); }
    const std::u16string& units() const { return text_; }
    void clear() {
        text_.clear();
        breaksValid_ = false;
    }

    VNUnicodeString operator+(const char* utf8) const;
    VNUnicodeString operator+(const VNUnicodeString& other) const;
    VNUnicodeString& operator+=(const char* utf8);
    VNUnicodeString& operator+=(const VNUnicodeString& other);

    // Grapheme clusters.
    int lengthOfNextGraphemeAt(int i) const;
    int lengthOfPreviousGraphemeAt(int i) const;
    VNUnicodeString graphemeAtIndex(int i) const;
    int gLength() const;
    VNUnicodeString gCharAt(int n) const;
    int graphemeIndexFor(int i) const;
    uint32_t codePointForGraphemeAtIndex(int i) const;
    bool isGraphemeAtIndexLetter(int i) const;
    bool isGraphemeAtIndexUpperCase(int i) const;
    bool isGraphemeAtIndexControl(int i) const;
    bool isGraphemeAtIndexQuotationMark(int i) const;
    bool isGraphemeAtIndexPictograph(int i) const;

    static int unicodeCategoryForCodePoint(uint32_t codePoint);
    static bool isCodePointQuotationMark(uint32_t codePoint);
    static bool isCodePointPictograph(uint32_t codePoint);

    // Whole-string operations; the receiver is unchanged.
    VNUnicodeString lowerCaseString() const;
    VNUnicodeString upperCaseString() const;
    VNUnicodeString onlyLettersString() const;
    VNUnicodeString fixedString() const;
    VNUnicodeString ltrim(const VNUnicodeString& chars) const;
    VNUnicodeString rtrim(const VNUnicodeString& chars) const;
    VNUnicodeString trim(const VNUnicodeString& chars) const;
    VNUnicodeString drop(size_t n) const;
    VNUnicodeString takeFromTo(size_t from, size_t to) const;
    std::vector<VNUnicodeString> split(const VNUnicodeString& separator, int max) const;
    bool startsWith(const VNUnicodeString& prefix) const;
    size_t find(const VNUnicodeString& needle, size_t start) const;
    size_t find(const char* needle, size_t start) const;

    friend bool operator==(const VNUnicodeString& a, const VNUnicodeString& b) {
        return a.text_ == b.text_;
    }
    // Ordered by UTF-16 code units.
    friend bool operator<(const VNUnicodeString& a, const VNUnicodeString& b) {
        return a.text_ < b.text_;
    }
    friend auto operator<=>(const VNUnicodeString& a, const VNUnicodeString& b) {
        return a.text_ <=> b.text_;
    }

private:
    // Cluster boundaries of the whole text (1 = a cluster starts here),
    // computed on first use: the emoji and regional-indicator rules need the
    // context before a position, so boundaries are found over the whole text.
    const char* breaks() const;

    std::u16string text_;
    mutable std::string utf8Cache_;
    mutable std::vector<char> breaks_;
    mutable bool breaksValid_ = false;
};

VNUnicodeString operator+(const char* utf8, const VNUnicodeString& s);

struct VNUnicodeStringHash {
    size_t operator()(const VNUnicodeString& s) const;
};

struct VNUnicodeStringEqual {
    bool operator()(const VNUnicodeString& a, const VNUnicodeString& b) const {
        return a.units() == b.units();
    }
};

// Conversion result codes, as printed in conversion error messages.
enum VNConversionResult : int {
    kVNConversionOK = 0,
    kVNSourceExhausted = 1,
    kVNTargetExhausted = 2,
    kVNSourceIllegal = 3,
    kVNSurrogate = 4,
    kVNAboveUnicodeRange = 5,
};
