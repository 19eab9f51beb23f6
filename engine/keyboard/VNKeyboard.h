#pragma once
// Geometry of every keyboard page the engine knows, in the internal keyboard
// space of 320 x 216 units: where each key's centre lies and which characters
// it carries. Filled from the layout texts of the language pack plus built-in
// pages; answers the centre of a character's key, the key nearest to a point
// and the whole key map of a page.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "VNGeometry.h"
#include "VNKeyboardID.h"
#include "VNUnicodeString.h"

// The key centre(s) of one letter-keyboard character. A character may sit on
// at most two keys (for instance on both letter pages at different places).
struct VNUTF32Point {
    uint32_t codePoint = 0; // 0 in the letter map; 0 marks an empty table slot
    uint8_t count = 0;
    std::array<CGPoint, 3> points{};
};

class VNKeyboard {
public:
    using Lines = std::vector<VNUnicodeString>;
    using KeyMap = std::map<CGPoint, std::vector<VNUnicodeString>, VNPointComp>;
    using CharMap =
        std::unordered_map<VNUnicodeString, CGPoint, VNUnicodeStringHash, VNUnicodeStringEqual>;

    static constexpr size_t kCodePointTableSize = 512;
    static const Lines allAccentData;

    VNKeyboard();

    void reset();
    void setData(const Lines& lines);
    void setLegacyData(const Lines& lines);
    void setUseAllAccents(bool value) { useAllAccents_ = value; }
    void setUseAppleSymbols(bool value) { useAppleSymbols_ = value; }
    void setUseLegacyKeyboard(bool value) { useLegacyKeyboard_ = value; }
    void initialize();
    void initializeFromModernData();
    void initializeFromLegacyData();

    void setCurrentKeyboardID(VNKeyboardID id) { currentID_ = id; }
    VNKeyboardID getCurrentKeyboardID() const { return currentID_; }
    CGSize getKeyboardSize() const { return size_; }
    bool isValidKeyboardID(VNKeyboardID id) const;
    uint64_t extraLayoutCount() const { return extraLayoutCount_; }

    CGPoint getPointForChar(const VNUnicodeString& ch, VNKeyboardID id) const;
    std::optional<VNUTF32Point> dawgGetPointForAlphaChar(const VNUnicodeString& ch) const;
    // The code-point table's record of a letter-keyboard code point, or null.
    // This is the recognizer's per-letter lookup: no string is built or hashed.
    const VNUTF32Point* dawgGetPointForCodePoint(uint32_t codePoint) const;
    bool areAllCharactersOnQWERTYKeyboard(const VNUnicodeString& s) const;

    std::vector<VNUnicodeString> getNearestKeysForPoint(CGPoint p, VNKeyboardID id) const;
    VNUnicodeString getNearestPrimaryKeyForPoint(CGPoint p, VNKeyboardID id) const;
    VNUnicodeString getNearestChar(CGPoint p) const;
    VNUnicodeString lettersFromPoints(const CGPoint* points, size_t count) const;

    std::map<VNUnicodeString, CGPoint> getKeymapForKeyboard(VNKeyboardID id, bool all) const;
    KeyMap getPointToCharVectorMapForKeyboard(VNKeyboardID id) const;

    void setPointForChar(CGPoint p, const VNUnicodeString& ch, VNKeyboardID id);

private:
    static bool validID(uint32_t id) { return id < kVNKeyboardIDCount; }
    void installBuiltInPages();
    void initializePage(uint32_t id);
    void applyAccents();

    std::array<VNUTF32Point, kCodePointTableSize> codePoints_{};
    VNKeyboardID currentID_ = kVNKeyboardIDQWERTY;
    CGSize size_{320, 216};
    std::vector<KeyMap> keyMaps_;
    std::vector<CharMap> charMaps_;
    std::unordered_map<VNUnicodeString, VNUTF32Point, VNUnicodeStringHash, VNUnicodeStringEqual>
        letterMap_;
    std::vector<Lines> layoutBlocks_;
    Lines accentBlock_;
    Lines legacyLines_;
    bool useAllAccents_ = false;
    bool useAppleSymbols_ = false;
    bool useLegacyKeyboard_ = false;
    uint64_t extraLayoutCount_ = 0;
};
