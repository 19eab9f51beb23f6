#include "VNPrintable.h"

#include <gtest/gtest.h>

namespace {

TEST(VNPrintable, EscapesWhatCouldDriveATerminalOrForgeALine) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"plain words, caf\xC3\xA9 \xF0\x9F\x98\x80", "plain words, caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"\x1B[31mred\x1B[0m", "\\x1B[31mred\\x1B[0m"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::string("nul") + '\0' + "bel\x07" + "del\x7F", "nul\\x00bel\\x07del\\x7F"},
        // C1 controls (U+0085 next line, U+009B a terminal's one-byte CSI).
        {"x\xC2\x85y\xC2\x9B", "x\\x85y\\x9B"},
        // Malformed UTF-8 byte by byte; a real U+FFFD stays.
        {"\xFF\xC3(\xE2\x82", "\\xFF\\xC3(\\xE2\\x82"},
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vnPrintable(c.text), c.shown) << c.shown;
    EXPECT_EQ(vnPrintable("line one\nline two\x1B", true), "line one\nline two\\x1B");
}

} // namespace
