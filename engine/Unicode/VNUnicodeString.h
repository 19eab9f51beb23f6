#pragma once
// The engine's one text type: UTF-16 code units, with a UTF-8 form on demand.
// Positions and lengths are UTF-16 unit indices; the grapheme operations step
// over, count and fetch user-perceived characters. Case mapping follows the
// process-wide language tag (VNLocale).

#include <cstddef>
#include <cstdint>
#include <iterator>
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

    // Replaces length units from start in place: an edit near the end of a
    // long text costs the edit, not a copy of the text.
    void replace(size_t start, size_t length, const VNUnicodeString& with) {
        text_.replace(start, length, with.text_);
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

    // One grapheme cluster: where it starts and how long it is, in UTF-16 units.
    struct Grapheme {
        int index = 0;
        int length = 0;
        int end() const { return index + length; }
    };

    // Steps forward over the clusters of a text. A step costs the units of
    // the cluster it passes, so a loop over every cluster is linear, where
    // calling gCharAt(n) for each n walks from the start every time. The
    // text must stay unchanged (and alive) while it is walked.
    class GraphemeIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Grapheme;
        using difference_type = std::ptrdiff_t;
        using pointer = const Grapheme*;
        using reference = const Grapheme&;

        GraphemeIterator() = default;
        reference operator*() const { return current_; }
        pointer operator->() const { return &current_; }
        GraphemeIterator& operator++();
        GraphemeIterator operator++(int) {
            GraphemeIterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const GraphemeIterator& a, const GraphemeIterator& b) {
            return a.current_.index == b.current_.index;
        }

    private:
        friend class VNUnicodeString;
        GraphemeIterator(const char* starts, int size, int index);

        const char* starts_ = nullptr;
        int size_ = 0;
        Grapheme current_;
    };

    struct GraphemeRange {
        GraphemeIterator first, last;
        GraphemeIterator begin() const { return first; }
        GraphemeIterator end() const { return last; }
    };

    // The clusters in order: for (const auto& g : text.graphemes()) ...
    GraphemeRange graphemes() const;
    // The cluster g of this text, as a new string.
    VNUnicodeString grapheme(const Grapheme& g) const {
        return VNUnicodeString(
            text_.substr(static_cast<size_t>(g.index), static_cast<size_t>(g.length)));
    }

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
