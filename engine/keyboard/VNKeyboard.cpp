/*
 * Turns layout text into key centres and answers lookups in both directions. setData() and
 * setLegacyData() only store text; initialize() parses it, by the modern or the legacy route, and
 * both place characters through setPointForChar(). That method keeps the page's character map and
 * key map in step and, for the two letter pages, also fills the letter map and the code-point
 * table. initialize() adds to these maps without clearing them, so a reload starts with reset(),
 * followed by the option setters and the texts.
 */
#include "VNKeyboard.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "VNException.h"

namespace {

const VNUnicodeString kWhitespace; // trim() with an empty argument strips blanks

bool isComment(const VNUnicodeString& line) {
    return line.startsWith("//");
}

// The id of a "#id=" header, read like atoi (leading blanks, sign, digits).
// Anything outside the id table is refused here, so that no later lookup can
// index past the per-id tables.
uint32_t parseKeyboardID(const VNUnicodeString& text, const VNUnicodeString& context) {
    std::string utf8 = text.utf8String();
    // strtol reports overflow through ERANGE and never clears errno itself, so an older error
    // would otherwise look like one from this call.
    errno = 0;
    long value = std::strtol(utf8.c_str(), nullptr, 10);
    if (errno == ERANGE || value < 0 || value >= long(kVNKeyboardIDCount))
        VN_THROW(PlainException, "Invalid keyboard id %ld in line '%s'.", value, context.c_str());
    return uint32_t(value);
}

bool parseFloat(const VNUnicodeString& text, float& out) {
    std::string utf8 = text.utf8String();
    char* end = nullptr;
    out = std::strtof(utf8.c_str(), &end);
    // end stays at the start when no number was read, and isfinite refuses "inf", "nan" and
    // overflow. Text after the number is ignored, so "10x" gives 10.
    return end != utf8.c_str() && std::isfinite(out);
}

bool parseDouble(const VNUnicodeString& text, double& out) {
    std::string utf8 = text.utf8String();
    char* end = nullptr;
    out = std::strtod(utf8.c_str(), &end);
    return end != utf8.c_str() && std::isfinite(out);
}

// Positions count UTF-16 units while each piece is a whole grapheme, so an emoji stored as two
// units still becomes one key.
std::vector<VNUnicodeString> graphemes(const VNUnicodeString& s) {
    std::vector<VNUnicodeString> out;
    for (int i = 0; i < int(s.length());) {
        int length = s.lengthOfNextGraphemeAt(i);
        out.push_back(s.takeFromTo(size_t(i), size_t(i + length)));
        i += length;
    }
    return out;
}

// The rows of a layout or accent block: trimmed, without blanks and comments;
// a further header inside the block is an error.
template <typename OnHeader>
std::vector<VNUnicodeString> blockRows(const VNKeyboard::Lines& block, OnHeader onHeader) {
    std::vector<VNUnicodeString> rows;
    for (size_t i = 1; i < block.size(); ++i) {
        VNUnicodeString line = block[i].trim(kWhitespace);
        if (line.empty() || isComment(line)) continue;
        // Both callers pass a callback that throws, so a header line is never added to the rows.
        if (line.startsWith("#")) onHeader(line);
        rows.push_back(line);
    }
    return rows;
}

// The same centre is stored once, so a letter in the same place on both letter pages uses one
// entry and the call returns false. A third different centre throws.
bool addPoint(VNUTF32Point& record, CGPoint p, const VNUnicodeString& ch) {
    for (uint8_t i = 0; i < record.count; ++i)
        if (record.points[i] == p) return false;
    if (record.count >= 2)
        VN_THROW(PlainException, "Too many points for character: %s", ch.c_str());
    record.points[record.count++] = p;
    return true;
}

// A row reads: characters, how many keys fill the width, and an offset in key widths. Five
// characters with "7 1" therefore leave one key width free on either side.
const VNKeyboard::Lines kBuiltInPages[] = {
    {"#id=2", "1234567890 10 0", "&/:;()-+$ 9 0", ".,?!'\"*#@ 9 0"},
    {"#id=3", "~%={}<>^ 10 1", "|\\_[]€£¥ 10 1", ".,?!':;· 10 1"},
    {"#id=5", "😊😋😌😍😎😏😐😑😒😓 10 0", "😔😕😖😗😘😙😚😛😜😝 10 0", "😞😟😠😡😢😣😤😥😦🐐 10 0"},
    {"#id=6", "123 3 0", "456 3 0", "789 3 0"},
    {"#id=7", ".-, 3 0", "(/) 3 0", "*N# 3 0"},
    {"#id=11", "1234567890 10 0", "-/:;()$&@\" 10 0", ".,?!' 7 1"},
    {"#id=12", "[]{}#%^*+= 10 0", "_\\|~<>€£¥• 10 0", ".,?!' 7 1"},
};

} // namespace

// The first character of a row is the base and the others share its key. A row with a base alone,
// such as "h", adds nothing.
const VNKeyboard::Lines VNKeyboard::allAccentData = {
    "#accents", "aàáâäæãåā",  "bḃ",   "cçćčċ",     "dḋ",   "eèéêëēėę", "fḟ",  "gġğ",
    "h",        "iîïíīįìı",   "j",    "k",         "lłŀ",  "mṁ",       "nñń", "oôöòóœøōõő",
    "p",        "q",          "rř",   "sßśšş",     "tṫ",   "uûüùúūű",  "v",   "wẁẃŵ",
    "x",        "yÿýŷ",       "zžźż", "AÀÁÂÄÆÃÅĀ", "BḂ",   "CÇĆČĊ",    "DḊ",  "EÈÉÊËĒĖĘ",
    "FḞ",       "GĠĞ",        "H",    "IÎÏÍĪĮÌ",   "J",    "K",        "LŁĿ", "MṀ",
    "NÑŃ",      "OÔÖÒÓŒØŌÕŐ", "P",    "Q",         "RŘ",   "SŚŠŞ",     "TṪ",  "UÛÜÙÚŪŰ",
    "V",        "WẀẂŴ",       "X",    "YŸÝŶ",      "ZŽŹŻ",
};

VNKeyboard::VNKeyboard() {
    reset();
}

void VNKeyboard::reset() {
    codePoints_.fill(VNUTF32Point{});
    currentID_ = kVNKeyboardIDQWERTY;
    // The options are cleared too, so their setters have to be called after reset().
    useAllAccents_ = useAppleSymbols_ = useLegacyKeyboard_ = false;
    extraLayoutCount_ = 0;
    // Gives the per-id tables their full length, which the range check on ids relies on. It must
    // happen before installBuiltInPages(), which already indexes layoutBlocks_.
    keyMaps_.assign(kVNKeyboardIDCount, {});
    charMaps_.assign(kVNKeyboardIDCount, {});
    layoutBlocks_.assign(kVNKeyboardIDCount, {});
    letterMap_.clear();
    accentBlock_.clear();
    legacyLines_.clear();
    installBuiltInPages();
}

// Built-in pages are filed like any other text, and first, so a later block with the same id
// replaces the built-in one.
void VNKeyboard::installBuiltInPages() {
    for (const Lines& page : kBuiltInPages)
        setData(page);
}

void VNKeyboard::setData(const Lines& lines) {
    // Blocks are filed only when complete, so a rejected header leaves the
    // earlier blocks of this text in place and files nothing of its own.
    Lines block;
    auto file = [&] {
        if (block.empty()) return;
        VNUnicodeString header = block.front().trim(kWhitespace);
        if (header == VNUnicodeString("#accents")) {
            accentBlock_ = block;
        } else if (header.startsWith("#id=")) {
            // drop(4) removes "#id=", so "#id=12" is filed under 12. The block keeps its header
            // line because initializePage() checks it again. A block under any other header is
            // discarded.
            layoutBlocks_[parseKeyboardID(header.drop(4), header)] = block;
        }
        block.clear();
    };
    for (const VNUnicodeString& line : lines) {
        // The line is not trimmed here, so a header counts only when "#" is its first character.
        // An indented one stays in the current block, where blockRows() trims it and reports it as
        // unexpected. Lines before the first header are ignored.
        if (line.startsWith("#")) {
            file();
            block.push_back(line);
        } else if (!block.empty()) {
            block.push_back(line);
        }
    }
    // The last block has no following header to trigger its filing.
    file();
}

// Replaces the earlier text as a whole, whereas setData() merges block by block.
void VNKeyboard::setLegacyData(const Lines& lines) {
    legacyLines_ = lines;
}

void VNKeyboard::initialize() {
    if (useLegacyKeyboard_)
        initializeFromLegacyData();
    else
        initializeFromModernData();
}

void VNKeyboard::initializeFromModernData() {
    size_ = {320, 216};
    extraLayoutCount_ = 0;
    for (uint32_t id = kVNKeyboardIDExtra1; id <= kVNKeyboardIDExtra3; ++id) {
        // Counting stops at the first gap: with blocks 8 and 10 but no 9 the count is 1, and
        // isValidKeyboardID() refuses 9 and 10.
        if (layoutBlocks_[id].empty()) break;
        ++extraLayoutCount_;
    }
    for (uint32_t id = 0; id < kVNKeyboardIDCount; ++id)
        initializePage(id);
    // Accents copy the centres of their base characters, so the pages must be filled before this.
    applyAccents();
}

void VNKeyboard::initializePage(uint32_t id) {
    Lines block = layoutBlocks_[id];
    if (useAppleSymbols_ && (id == kVNKeyboardIDNumbers || id == kVNKeyboardIDSymbols)) {
        block = layoutBlocks_[id == kVNKeyboardIDNumbers ? kVNKeyboardIDAltNumbers
                                                         : kVNKeyboardIDAltSymbols];
        // The alternative block carries its own id, 11 or 12. Its header is rewritten in this
        // local copy to pass the check below, and layoutBlocks_ keeps the original.
        if (!block.empty()) block.front() = VNUnicodeString("#id=" + std::to_string(id));
    }
    if (block.empty()) {
        if (id == kVNKeyboardIDLetters || id == kVNKeyboardIDQWERTY || id == kVNKeyboardIDEmail)
            VN_THROW(PlainException, "No data for keyboard id %zu. This is a required keyboard id.",
                     size_t(id));
        return;
    }
    VNUnicodeString first = block.front().trim(kWhitespace);
    // Stricter than parseKeyboardID(): "#id=02" is filed under 2 but refused here, because the
    // header must begin with "#id=2".
    if (!first.startsWith(VNUnicodeString("#id=" + std::to_string(id))))
        VN_THROW(PlainException, "Invalid starting line for keyboard id %zu. Got '%s'.", size_t(id),
                 first.c_str());
    std::vector<VNUnicodeString> rows = blockRows(block, [id](const VNUnicodeString& line) {
        VN_THROW(PlainException, "Unexpected header line in data for keyboard %zu: '%s'",
                 size_t(id), line.c_str());
    });
    // Three rows give a height of 72 and centres at y = 36, 108 and 180. Without rows the quotient
    // is never used, as the loop does not run.
    const float rowHeight = 216.0f / float(rows.size());
    for (size_t j = 0; j < rows.size(); ++j) {
        std::vector<VNUnicodeString> fields = rows[j].split(" ", -1);
        float widths = 0, offset = 0;
        // The field count is tested first, which makes the two index accesses valid, and the key
        // count must be positive because it divides the width.
        if (fields.size() < 3 || !parseFloat(fields[1], widths) || !parseFloat(fields[2], offset) ||
            widths <= 0)
            VN_THROW(PlainException,
                     "Invalid row in data for keyboard %zu: '%s', expected characters, a key "
                     "count above 0 and an offset.",
                     size_t(id), rows[j].c_str());
        const float w = 320.0f / widths;
        std::vector<VNUnicodeString> keys = graphemes(fields[0]);
        for (size_t k = 0; k < keys.size(); ++k) {
            // For the row "~%={}<>^ 10 1", w is 32, so "~" lies at x = 16 + 32 = 48 and "%" at 80.
            float x = w / 2 + (offset * w + float(k) * w);
            float y = rowHeight / 2 + float(j) * rowHeight;
            setPointForChar({x, y}, keys[k], VNKeyboardID(id));
        }
    }
}

void VNKeyboard::applyAccents() {
    const Lines& block = useAllAccents_ ? allAccentData : accentBlock_;
    // Accent data is optional; without it the pages keep just their own characters.
    if (block.empty()) return;
    if (!block.front().trim(kWhitespace).startsWith("#accents"))
        VN_THROW(PlainException, "Accent data did not start with #accents.");
    std::vector<VNUnicodeString> rows = blockRows(block, [](const VNUnicodeString& line) {
        VN_THROW(PlainException, "Unexpected header line in data for accents: '%s'", line.c_str());
    });
    for (const VNUnicodeString& row : rows) {
        std::vector<VNUnicodeString> chars = graphemes(row);
        for (uint32_t id = 0; id < kVNKeyboardIDCount; ++id) {
            // Each row is applied to every page that has its base character; blockRows() drops
            // empty rows, so chars[0] exists.
            CGPoint base = getPointForChar(chars[0], VNKeyboardID(id));
            if (base == kVNNoPoint) continue;
            for (size_t i = 1; i < chars.size(); ++i)
                if (getPointForChar(chars[i], VNKeyboardID(id)) == kVNNoPoint)
                    setPointForChar(base, chars[i], VNKeyboardID(id));
        }
    }
}

void VNKeyboard::initializeFromLegacyData() {
    for (size_t index = 0; index < legacyLines_.size(); ++index) {
        VNUnicodeString line = legacyLines_[index].trim(kWhitespace);
        if (line.empty() || isComment(line)) continue;
        std::vector<VNUnicodeString> fields = line.split(" ", -1);
        // Only the very first line can give the size. If it is blank or a comment, size_ stays as
        // it was and the next line is read as a key.
        if (index == 0) {
            float width = 0, height = 0;
            if (fields.size() < 2 || !parseFloat(fields[0], width) ||
                !parseFloat(fields[1], height))
                VN_THROW(PlainException,
                         "Invalid keyboard size line: '%s', expected a width and a height.",
                         line.c_str());
            size_ = {width, height};
            continue;
        }
        if (fields.size() < 4)
            VN_THROW(PlainException,
                     "Invalid keyboard line: '%s', expected at least 4 fields but got only %zu.",
                     line.c_str(), fields.size());
        CGPoint p;
        if (!parseDouble(fields[1], p.x) || !parseDouble(fields[2], p.y))
            VN_THROW(PlainException, "Invalid key centre in keyboard line: '%s'", line.c_str());
        VNKeyboardID id = VNKeyboardID(parseKeyboardID(fields[3], line));
        std::vector<VNUnicodeString> entries;
        // A lone comma is the comma key itself and must not be split. Otherwise "e,é 80 27 1" puts
        // both characters at (80, 27) on page 1, with "e" as the primary one.
        if (fields[0] == VNUnicodeString(","))
            entries.push_back(",");
        else
            entries = fields[0].split(",", -1);
        const bool space = line.startsWith("SPACE");
        for (size_t i = 0; i < entries.size(); ++i) {
            VNUnicodeString ch = entries[i];
            // Fields are separated by blanks, so the space key is spelled out as SPACE. The
            // escapes are tested before the length check because they are two characters long and
            // would fail it.
            if (space)
                ch = " ";
            else if (ch == VNUnicodeString("\\n"))
                ch = "\n";
            else if (ch == VNUnicodeString("\\t"))
                ch = "\t";
            else if (ch == VNUnicodeString("\\T"))
                ch = "\v";
            else if (ch.gLength() != 1)
                VN_THROW(PlainException, "subfield[%d] ERROR", int(i));
            setPointForChar(p, ch, id);
        }
    }
}

// The lookups below test only validID(), so they accept an extra page that this method refuses.
bool VNKeyboard::isValidKeyboardID(VNKeyboardID id) const {
    switch (id) {
    case kVNKeyboardIDExtra1:
        return extraLayoutCount_ >= 1;
    case kVNKeyboardIDExtra2:
        return extraLayoutCount_ >= 2;
    case kVNKeyboardIDExtra3:
        return extraLayoutCount_ >= 3;
    default:
        return validID(id);
    }
}

// An unknown character and an id out of range both give kVNNoPoint, which applyAccents() relies on
// to tell whether a place is taken.
CGPoint VNKeyboard::getPointForChar(const VNUnicodeString& ch, VNKeyboardID id) const {
    if (!validID(id)) return kVNNoPoint;
    auto it = charMaps_[id].find(ch);
    return it == charMaps_[id].end() ? kVNNoPoint : it->second;
}

std::optional<VNUTF32Point> VNKeyboard::dawgGetPointForAlphaChar(const VNUnicodeString& ch) const {
    auto it = letterMap_.find(ch);
    if (it == letterMap_.end()) return std::nullopt;
    return it->second;
}

const VNUTF32Point* VNKeyboard::dawgGetPointForCodePoint(uint32_t codePoint) const {
    // The probe sequence must match the one in setPointForChar() step by step, or stored letters
    // are not found. Zero is replaced by 1 because the shift would leave it at zero for good.
    uint32_t m = codePoint == 0 ? 1 : codePoint;
    for (size_t probe = 0; probe < kCodePointTableSize; ++probe) {
        const VNUTF32Point& slot = codePoints_[m % kCodePointTableSize];
        // An empty slot ends the search, since an insertion would have used it. This holds because
        // slots are emptied only by reset(), all together.
        if (slot.codePoint == 0) return nullptr;
        if (slot.codePoint == codePoint) return &slot;
        // For "a", 97, the first slot is 97; the step then gives 48 ^ 0x80200003 = 0x80200033,
        // which is slot 51.
        m = (m >> 1) ^ ((m & 1) ? 0x80200003u : 0u);
    }
    return nullptr;
}

bool VNKeyboard::areAllCharactersOnQWERTYKeyboard(const VNUnicodeString& s) const {
    // letterMap_ holds the characters of both letter pages, accents included, so one found only on
    // page 0 passes as well. An empty string gives true.
    for (const VNUnicodeString& ch : graphemes(s))
        if (!letterMap_.count(ch)) return false;
    return true;
}

std::vector<VNUnicodeString> VNKeyboard::getNearestKeysForPoint(CGPoint p, VNKeyboardID id) const {
    std::vector<VNUnicodeString> result;
    if (!validID(id)) return result;
    float best = FLT_MAX;
    for (const auto& [centre, chars] : keyMaps_[id]) {
        if (centre == kVNNoPoint) continue;
        float d = hypotf(float(p.x - centre.x), float(p.y - centre.y));
        // Distances under 0.0001 count as exact hits. As the comparison below is strict, the
        // earlier key in map order wins a tie.
        if (std::fabs(d) < 0.0001f) d = 0;
        if (d < best) {
            best = d;
            result = chars;
        }
    }
    return result;
}

VNUnicodeString VNKeyboard::getNearestPrimaryKeyForPoint(CGPoint p, VNKeyboardID id) const {
    std::vector<VNUnicodeString> keys = getNearestKeysForPoint(p, id);
    // The first character placed at a centre is the primary one, so the order of setPointForChar()
    // calls decides this answer.
    return keys.empty() ? VNUnicodeString() : keys.front();
}

VNUnicodeString VNKeyboard::getNearestChar(CGPoint p) const {
    return getNearestPrimaryKeyForPoint(p, currentID_);
}

VNUnicodeString VNKeyboard::lettersFromPoints(const CGPoint* points, size_t count) const {
    VNUnicodeString letters;
    // Uses the main letter page whatever currentID_ is; a point without a nearest key adds
    // nothing.
    for (size_t i = 0; i < count; ++i)
        letters += getNearestPrimaryKeyForPoint(points[i], kVNKeyboardIDQWERTY);
    return letters;
}

std::map<VNUnicodeString, CGPoint> VNKeyboard::getKeymapForKeyboard(VNKeyboardID id,
                                                                    bool all) const {
    std::map<VNUnicodeString, CGPoint> map;
    if (!validID(id)) return map;
    for (const auto& [centre, chars] : keyMaps_[id]) {
        if (chars.empty()) continue;
        // With all set, accents appear beside their base character at the same centre; otherwise
        // each key gives its first character alone.
        if (all)
            for (const VNUnicodeString& ch : chars)
                map[ch] = centre;
        else
            map[chars.front()] = centre;
    }
    return map;
}

VNKeyboard::KeyMap VNKeyboard::getPointToCharVectorMapForKeyboard(VNKeyboardID id) const {
    return validID(id) ? keyMaps_[id] : KeyMap();
}

void VNKeyboard::setPointForChar(CGPoint p, const VNUnicodeString& ch, VNKeyboardID id) {
    if (ch.length() == 0) VN_THROW(PlainException, "c.length() should be > 0");
    // Two UTF-16 units are the limit on every page; on the letter pages they must also form a
    // surrogate pair, so a letter with a separate combining mark throws there.
    if (ch.length() > 2) VN_THROW(PlainException, "c.length() should be <= 2");
    if (!validID(id)) VN_THROW(PlainException, "Invalid keyboard id %u.", unsigned(id));
    if (id == kVNKeyboardIDLetters || id == kVNKeyboardIDQWERTY) {
        uint32_t codePoint = ch[0];
        if (ch.length() == 2) {
            char16_t high = ch[0], low = ch[1];
            if (high < 0xD800 || high > 0xDBFF || low < 0xDC00 || low > 0xDFFF)
                VN_THROW(PlainException, "Unable to convert UTF16 to UTF32.");
            // The pair D83D DE0A gives 0x10000 + 0xF400 + 0x20A = 0x1F60A.
            codePoint = 0x10000 + ((uint32_t(high) - 0xD800) << 10) + (uint32_t(low) - 0xDC00);
        }
        VNUTF32Point& letter = letterMap_[ch];
        VNUTF32Point* slot = nullptr;
        uint32_t m = codePoint == 0 ? 1 : codePoint;
        for (size_t probe = 0; probe < kCodePointTableSize; ++probe) {
            VNUTF32Point& candidate = codePoints_[m % kCodePointTableSize];
            // Takes the slot already held by this code point or else the first empty one, so a
            // second centre joins the same record.
            if (candidate.codePoint == 0 || candidate.codePoint == codePoint) {
                slot = &candidate;
                break;
            }
            m = (m >> 1) ^ ((m & 1) ? 0x80200003u : 0u);
        }
        // This can throw on a third centre, and it runs before the page maps change. If no slot
        // was found, letterMap_ alone holds the character.
        addPoint(letter, p, ch);
        if (slot) {
            slot->codePoint = codePoint;
            addPoint(*slot, p, ch);
        }
    }
    // The character map keeps the latest centre, while the key map lists the character under every
    // centre it was given.
    charMaps_[id][ch] = p;
    keyMaps_[id][p].push_back(ch);
}
