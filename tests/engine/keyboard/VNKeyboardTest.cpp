#include <gtest/gtest.h>

#include <string>

#include "ExceptionMessage.h"
#include "TinyRecognition.h"
#include "VNException.h"
#include "VNKeyboard.h"

namespace {

using Lines = VNKeyboard::Lines;

Lines withBlocks(std::initializer_list<int> ids) {
    return vantle::test::qwertyLayoutLines(ids);
}

VNKeyboard qwerty(bool allAccents = false, bool appleSymbols = false) {
    VNKeyboard keyboard;
    keyboard.setData(withBlocks({0, 1, 4}));
    keyboard.setUseAllAccents(allAccents);
    keyboard.setUseAppleSymbols(appleSymbols);
    keyboard.initialize();
    return keyboard;
}

std::string messageOf(const std::function<void()>& f) {
    return exceptionMessage<Vantle::PlainException>(f);
}

void expectPoint(CGPoint p, double x, double y) {
    EXPECT_NEAR(p.x, x, 0.01);
    EXPECT_NEAR(p.y, y, 0.01);
}

} // namespace

TEST(VNKeyboardTest, RowGeometryPlacesKeysByWidthAndOffset) {
    VNKeyboard keyboard = qwerty();
    // "~%={}<>^ 10 1" on the three-row built-in symbol page.
    expectPoint(keyboard.getPointForChar("~", kVNKeyboardIDSymbols), 48, 36);
    expectPoint(keyboard.getPointForChar("^", kVNKeyboardIDSymbols), 272, 36);
    expectPoint(keyboard.getPointForChar("q", kVNKeyboardIDQWERTY), 16, 36);
    expectPoint(keyboard.getPointForChar("a", kVNKeyboardIDQWERTY), 320.0 / 18, 108);
    expectPoint(keyboard.getPointForChar("m", kVNKeyboardIDQWERTY), 320.0 / 9 * 7.5, 180);
    // The quote and the backslash of the built-in rows are keys of their own.
    EXPECT_NE(keyboard.getPointForChar("\"", kVNKeyboardIDNumbers), kVNNoPoint);
    EXPECT_NE(keyboard.getPointForChar("\\", kVNKeyboardIDSymbols), kVNNoPoint);
    EXPECT_NE(keyboard.getPointForChar("🐐", kVNKeyboardIDEmojis), kVNNoPoint);
    EXPECT_EQ(keyboard.getKeyboardSize(), CGSizeMake(320, 216));
    EXPECT_EQ(keyboard.getCurrentKeyboardID(), kVNKeyboardIDQWERTY);
}

TEST(VNKeyboardTest, MissingRequiredPageNamesTheLowestMissingID) {
    struct Case {
        std::initializer_list<int> ids;
        const char* message;
    };
    const Case cases[] = {
        {{1, 4}, "No data for keyboard id 0. This is a required keyboard id."},
        {{4}, "No data for keyboard id 0. This is a required keyboard id."},
        {{0, 4}, "No data for keyboard id 1. This is a required keyboard id."},
        {{0, 1}, "No data for keyboard id 4. This is a required keyboard id."},
    };
    for (const Case& c : cases) {
        VNKeyboard keyboard;
        keyboard.setData(withBlocks(c.ids));
        EXPECT_EQ(messageOf([&] { keyboard.initialize(); }), c.message);
    }
}

TEST(VNKeyboardTest, ExtraLayoutsCountConsecutivelyFromEight) {
    struct Case {
        std::initializer_list<int> extra;
        uint64_t count;
    };
    const Case cases[] = {{{}, 0},      {{8}, 1},    {{8, 10}, 1},
                          {{9, 10}, 0}, {{8, 9}, 2}, {{8, 9, 10}, 3}};
    for (const Case& c : cases) {
        VNKeyboard keyboard;
        keyboard.setData(withBlocks({0, 1, 4}));
        keyboard.setData(withBlocks(c.extra));
        keyboard.initialize();
        EXPECT_EQ(keyboard.extraLayoutCount(), c.count);
        for (uint32_t id = 8; id <= 10; ++id)
            EXPECT_EQ(keyboard.isValidKeyboardID(VNKeyboardID(id)), id - 8 < c.count) << id;
        EXPECT_TRUE(keyboard.isValidKeyboardID(kVNKeyboardIDEmojis));
        EXPECT_FALSE(keyboard.isValidKeyboardID(kVNKeyboardIDCount));
        EXPECT_FALSE(keyboard.isValidKeyboardID(VNKeyboardID(1000)));
    }
}

TEST(VNKeyboardTest, RebuildingGivesTheSameTables) {
    VNKeyboard keyboard;
    auto build = [&](bool apple) {
        keyboard.reset();
        keyboard.setData(withBlocks({0, 1, 4, 8}));
        keyboard.setUseAllAccents(true);
        keyboard.setUseAppleSymbols(apple);
        keyboard.initialize();
    };
    build(false);
    auto letters = keyboard.getPointToCharVectorMapForKeyboard(kVNKeyboardIDQWERTY);
    auto numbers = keyboard.getKeymapForKeyboard(kVNKeyboardIDNumbers, true);
    build(true);
    build(false);
    EXPECT_EQ(keyboard.extraLayoutCount(), 1u);
    EXPECT_EQ(keyboard.getPointToCharVectorMapForKeyboard(kVNKeyboardIDQWERTY), letters);
    EXPECT_EQ(keyboard.getKeymapForKeyboard(kVNKeyboardIDNumbers, true), numbers);
}

TEST(VNKeyboardTest, SystemStyleSymbolsUseTheAlternativePages) {
    VNKeyboard plain = qwerty();
    VNKeyboard apple = qwerty(false, true);
    // "-" is on the third key of the second row of built-in id 11, the seventh
    // of built-in id 2.
    EXPECT_EQ(apple.getPointForChar("-", kVNKeyboardIDNumbers),
              plain.getPointForChar("-", kVNKeyboardIDAltNumbers));
    EXPECT_EQ(apple.getPointForChar("[", kVNKeyboardIDSymbols),
              plain.getPointForChar("[", kVNKeyboardIDAltSymbols));
    EXPECT_EQ(plain.getPointForChar("[", kVNKeyboardIDSymbols),
              plain.getPointForChar("[", kVNKeyboardIDSymbols));
    EXPECT_NE(apple.getPointForChar("~", kVNKeyboardIDSymbols),
              plain.getPointForChar("~", kVNKeyboardIDSymbols));

    VNKeyboard packed;
    packed.setData(withBlocks({0, 1, 4}));
    packed.setData({"#id=11", "@@@ 3 0"});
    packed.setUseAppleSymbols(true);
    packed.initialize();
    expectPoint(packed.getPointForChar("@", kVNKeyboardIDNumbers), 320.0 / 3 * 2.5, 108);
    EXPECT_EQ(packed.getPointForChar("1", kVNKeyboardIDNumbers), kVNNoPoint);
}

TEST(VNKeyboardTest, LetterPagesKeepAtMostTwoCentresPerCharacter) {
    VNKeyboard keyboard = qwerty();
    // Ids 0 and 1 put every letter at the same centre: stored once.
    std::optional<VNUTF32Point> q = keyboard.dawgGetPointForAlphaChar("q");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->count, 1);
    keyboard.setPointForChar({1, 2}, "q", kVNKeyboardIDLetters);
    q = keyboard.dawgGetPointForAlphaChar("q");
    EXPECT_EQ(q->count, 2);
    const VNUTF32Point* slot = keyboard.dawgGetPointForCodePoint('q');
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->count, 2);
    EXPECT_EQ(messageOf([&] {
                  keyboard.setPointForChar({3, 4}, "q", kVNKeyboardIDQWERTY);
              }),
              "Too many points for character: q");
    // Other pages are not letter pages: no limit there.
    keyboard.setPointForChar({3, 4}, "q", kVNKeyboardIDEmail);
    keyboard.setPointForChar({5, 6}, "q", kVNKeyboardIDEmail);
    EXPECT_EQ(keyboard.dawgGetPointForAlphaChar("q")->count, 2);
    EXPECT_EQ(messageOf([&] {
                  keyboard.setPointForChar({0, 0}, "", kVNKeyboardIDEmail);
              }),
              "c.length() should be > 0");
    EXPECT_EQ(messageOf([&] {
                  keyboard.setPointForChar({0, 0}, "abc", kVNKeyboardIDEmail);
              }),
              "c.length() should be <= 2");
    EXPECT_EQ(messageOf([&] {
                  keyboard.setPointForChar({0, 0}, VNUnicodeString(std::u16string(u"e\u0301")),
                                           kVNKeyboardIDQWERTY);
              }),
              "Unable to convert UTF16 to UTF32.");
}

TEST(VNKeyboardTest, CodePointTableAgreesWithTheLetterMap) {
    VNKeyboard keyboard = qwerty(true);
    // U+0261 and U+0461 fall on the slot of "a" (97 = 609 mod 512 = 1121 mod
    // 512), so they are filed further along the probe sequence.
    keyboard.setPointForChar({7, 8}, VNUnicodeString(std::u16string(1, u'\u0261')),
                             kVNKeyboardIDLetters);
    keyboard.setPointForChar({9, 10}, VNUnicodeString(std::u16string(1, u'\u0461')),
                             kVNKeyboardIDLetters);
    EXPECT_EQ(keyboard.dawgGetPointForCodePoint(0x261)->points[0], CGPointMake(7, 8));
    EXPECT_EQ(keyboard.dawgGetPointForCodePoint(0x461)->points[0], CGPointMake(9, 10));
    EXPECT_EQ(keyboard.dawgGetPointForCodePoint('a')->points[0],
              keyboard.getPointForChar("a", kVNKeyboardIDQWERTY));
    EXPECT_EQ(keyboard.dawgGetPointForCodePoint(0x661), nullptr);
    int letters = 0;
    for (const VNUnicodeString& row : VNKeyboard::allAccentData) {
        if (row.startsWith("#")) continue;
        for (int i = 0; i < int(row.length()); i += row.lengthOfNextGraphemeAt(i)) {
            VNUnicodeString ch = row.graphemeAtIndex(i);
            std::optional<VNUTF32Point> record = keyboard.dawgGetPointForAlphaChar(ch);
            if (!record) continue; // capitals: no base key on the letter pages
            ++letters;
            const VNUTF32Point* slot =
                keyboard.dawgGetPointForCodePoint(ch.codePointForGraphemeAtIndex(0));
            ASSERT_NE(slot, nullptr) << ch.utf8String();
            EXPECT_EQ(slot->count, record->count);
            EXPECT_EQ(slot->points[0], record->points[0]);
        }
    }
    EXPECT_GT(letters, 80);
    EXPECT_EQ(keyboard.dawgGetPointForCodePoint('Q'), nullptr);
    EXPECT_TRUE(keyboard.areAllCharactersOnQWERTYKeyboard("façade"));
    EXPECT_TRUE(keyboard.areAllCharactersOnQWERTYKeyboard(""));
    EXPECT_FALSE(keyboard.areAllCharactersOnQWERTYKeyboard("Rome"));
}

TEST(VNKeyboardTest, AccentsShareTheBaseKeyUnlessPlacedElsewhere) {
    VNKeyboard keyboard;
    Lines text = withBlocks({0, 4});
    // Page 1 carries é at the end of its middle row.
    Lines rows = vantle::test::qwertyRows();
    rows[1] = "asdfghjklé 10 0";
    text.push_back("#id=1");
    text.insert(text.end(), rows.begin(), rows.end());
    text.insert(text.end(), {"#accents", "// vowels", "eéèê", "", "nñ"});
    keyboard.setData(text);
    keyboard.initialize();
    CGPoint e = keyboard.getPointForChar("e", kVNKeyboardIDQWERTY);
    EXPECT_EQ(keyboard.getPointForChar("è", kVNKeyboardIDQWERTY), e);
    EXPECT_EQ(keyboard.getPointForChar("ñ", kVNKeyboardIDQWERTY),
              keyboard.getPointForChar("n", kVNKeyboardIDQWERTY));
    expectPoint(keyboard.getPointForChar("é", kVNKeyboardIDQWERTY), 304, 108);
    // The e key carries its variants after its own letter.
    auto keys = keyboard.getNearestKeysForPoint(e, kVNKeyboardIDQWERTY);
    EXPECT_EQ(keys, (std::vector<VNUnicodeString>{"e", "è", "ê"}));
    EXPECT_EQ(keyboard.getNearestPrimaryKeyForPoint(e, kVNKeyboardIDQWERTY), VNUnicodeString("e"));
    // Accents are not in the table without an accent block.
    EXPECT_EQ(qwerty().getPointForChar("è", kVNKeyboardIDQWERTY), kVNNoPoint);
    EXPECT_NE(qwerty(true).getPointForChar("ı", kVNKeyboardIDQWERTY), kVNNoPoint);
}

TEST(VNKeyboardTest, NearestKeyTiesGoToTheSmallerX) {
    VNKeyboard keyboard = qwerty();
    // Exactly between q (16, 36) and w (48, 36).
    EXPECT_EQ(keyboard.getNearestPrimaryKeyForPoint({32, 36}, kVNKeyboardIDQWERTY),
              VNUnicodeString("q"));
    EXPECT_EQ(keyboard.getNearestPrimaryKeyForPoint({33, 36}, kVNKeyboardIDQWERTY),
              VNUnicodeString("w"));
    EXPECT_EQ(keyboard.getNearestChar({-500, 900}), VNUnicodeString("z"));
    // Pages without keys, and ids outside the tables, find nothing.
    EXPECT_EQ(keyboard.getNearestPrimaryKeyForPoint({32, 36}, kVNKeyboardIDExtra1),
              VNUnicodeString());
    EXPECT_TRUE(keyboard.getNearestKeysForPoint({32, 36}, VNKeyboardID(13)).empty());
    EXPECT_EQ(keyboard.getPointForChar("q", VNKeyboardID(99)), kVNNoPoint);
    EXPECT_TRUE(keyboard.getKeymapForKeyboard(VNKeyboardID(13), true).empty());
    keyboard.setCurrentKeyboardID(VNKeyboardID(40));
    EXPECT_EQ(keyboard.getNearestChar({32, 36}), VNUnicodeString());

    const CGPoint taps[] = {{16, 36}, {48, 36}, {300, 200}};
    EXPECT_EQ(keyboard.lettersFromPoints(taps, 3), VNUnicodeString("qwm"));
}

TEST(VNKeyboardTest, KeymapKeepsPrimaryOrEveryCharacter) {
    VNKeyboard keyboard = qwerty(true);
    auto primary = keyboard.getKeymapForKeyboard(kVNKeyboardIDQWERTY, false);
    auto all = keyboard.getKeymapForKeyboard(kVNKeyboardIDQWERTY, true);
    EXPECT_EQ(primary.size(), 26u);
    EXPECT_TRUE(all.count("ß"));
    EXPECT_EQ(all.at("ß"), primary.at("s"));
}

TEST(VNKeyboardTest, MalformedLayoutsAreRejected) {
    struct Case {
        Lines extra;
        const char* message;
    };
    const Case cases[] = {
        {{"#id=13", "abc 3 0"}, "Invalid keyboard id 13 in line '#id=13'."},
        {{"#id=-1", "abc 3 0"}, "Invalid keyboard id -1 in line '#id=-1'."},
        {{"#id=99999999999999999999", "a 1 0"}, nullptr},
    };
    for (const Case& c : cases) {
        VNKeyboard keyboard;
        std::string message = messageOf([&] { keyboard.setData(c.extra); });
        if (c.message)
            EXPECT_EQ(message, c.message);
        else
            EXPECT_NE(message, "(no exception)");
    }
    const Lines rows[] = {
        {"#id=8", "abc 3"}, {"#id=8", "abc 0 0"}, {"#id=8", "abc x 0"}, {"#id=8", "abc -2 0"}};
    for (const Lines& block : rows) {
        VNKeyboard keyboard;
        keyboard.setData(withBlocks({0, 1, 4}));
        keyboard.setData(block);
        EXPECT_NE(
            messageOf([&] { keyboard.initialize(); }).find("Invalid row in data for keyboard 8"),
            std::string::npos)
            << block[1].utf8String();
    }
    VNKeyboard accents;
    accents.setData(withBlocks({0, 1, 4}));
    accents.setData({"#accents", "eé"});
    accents.setUseAllAccents(false);
    EXPECT_NO_THROW(accents.initialize());
}

TEST(VNKeyboardTest, LegacyLinesPlaceEveryListedCharacter) {
    VNKeyboard keyboard;
    keyboard.setLegacyData({"320.5 216", "// comment", "", "q,Q 16 36 1", ", 30 40 0",
                            "\\n,\\t,\\T 50 60 2", "SPACE,x 160 200 1", "a,b 1 2 1 extra"});
    keyboard.setUseLegacyKeyboard(true);
    keyboard.initialize();
    EXPECT_EQ(keyboard.getKeyboardSize(), CGSizeMake(320.5, 216));
    expectPoint(keyboard.getPointForChar("Q", kVNKeyboardIDQWERTY), 16, 36);
    expectPoint(keyboard.getPointForChar(",", kVNKeyboardIDLetters), 30, 40);
    expectPoint(keyboard.getPointForChar("\v", kVNKeyboardIDNumbers), 50, 60);
    expectPoint(keyboard.getPointForChar("\n", kVNKeyboardIDNumbers), 50, 60);
    expectPoint(keyboard.getPointForChar(" ", kVNKeyboardIDQWERTY), 160, 200);
    EXPECT_EQ(keyboard.getPointForChar("x", kVNKeyboardIDQWERTY), kVNNoPoint);
    // The built-in pages belong to the modern format.
    EXPECT_EQ(keyboard.getPointForChar("~", kVNKeyboardIDSymbols), kVNNoPoint);

    struct Case {
        Lines lines;
        const char* message;
    };
    const Case cases[] = {
        {{"320 216", "q 1 2"},
         "Invalid keyboard line: 'q 1 2', expected at least 4 fields but got only 3."},
        {{"320 216", "q,ab 1 2 1"}, "subfield[1] ERROR"},
        {{"320 216", "q 1 2 13"}, "Invalid keyboard id 13 in line 'q 1 2 13'."},
        {{"320 216", "q 1 2 -3"}, "Invalid keyboard id -3 in line 'q 1 2 -3'."},
        {{"320"}, "Invalid keyboard size line: '320', expected a width and a height."},
    };
    for (const Case& c : cases) {
        VNKeyboard bad;
        bad.setLegacyData(c.lines);
        bad.setUseLegacyKeyboard(true);
        EXPECT_EQ(messageOf([&] { bad.initialize(); }), c.message);
    }
}

TEST(VNKeyboardTest, LayoutErrorsCarryTheirMessages) {
    struct Case {
        Lines extra;
        const char* message;
    };
    const Case cases[] = {
        {{"#id=8", "abc 3 0", "  #x"}, "Unexpected header line in data for keyboard 8: '#x'"},
        {{"#id=08", "abc 3 0"}, "Invalid starting line for keyboard id 8. Got '#id=08'."},
        {{"#accents", "eé", " #x"}, "Unexpected header line in data for accents: '#x'"},
    };
    for (const Case& c : cases) {
        VNKeyboard keyboard;
        keyboard.setData(withBlocks({0, 1, 4}));
        keyboard.setData(c.extra);
        EXPECT_EQ(messageOf([&] { keyboard.initialize(); }), c.message);
    }
    // Other headers start blocks that are ignored; later texts replace
    // blocks one by one.
    VNKeyboard keyboard;
    keyboard.setData(withBlocks({0, 1, 4}));
    keyboard.setData({"#id=8", "abc 3 0", "#comment", "xyz 3 0", "#id=9", "def 3 0"});
    keyboard.setData({"#id=8", "ghi 3 0"});
    keyboard.initialize();
    EXPECT_EQ(keyboard.extraLayoutCount(), 2u);
    EXPECT_EQ(keyboard.getPointForChar("a", kVNKeyboardIDExtra1), kVNNoPoint);
    EXPECT_NE(keyboard.getPointForChar("g", kVNKeyboardIDExtra1), kVNNoPoint);
    EXPECT_EQ(keyboard.getPointForChar("x", kVNKeyboardIDExtra1), kVNNoPoint);
}
