// Reading and checking pack sources: every bad input is refused with its file
// and line, and good input comes through unchanged.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "PackSource.h"
#include "TempDir.h"
#include "TinyPack.h"

using namespace vantle::pack;
using vantle::test::TempDir;

namespace {

// Runs f and returns the SourceError it throws (failing when it throws none).
template <typename F> SourceError errorOf(F&& f) {
    // Only a SourceError is caught. Any other exception passes through to gtest, which reports it
    // as a failure of the running test.
    try {
        f();
    } catch (const SourceError& e) {
        // Returned by value, because the caught object does not outlive the handler.
        return e;
    }
    ADD_FAILURE() << "no SourceError";
    // The function must return something. The failure is already recorded, and the blank error
    // will usually fail the caller's own checks as well.
    return SourceError("", 0, "");
}

const char* const kLayout = kTinyPackQWERTYLayout;

// A complete, valid source folder.
void writeSources(const TempDir& dir) {
    // FolderProblemsAreNamed changes one file of this set in each case, so the set must stay valid
    // by itself. A fault here would be reported in place of the one a case is about.
    dir.write("en-US/words.tsv", "# comment\nthe\t100\nMonday\t7\ndon't\t5\n");
    dir.write("en-US/ngrams-2.tsv", "of the\t4\n");
    dir.write("en-US/keyboard_list.txt", "*QWERTY\n");
    dir.write("en-US/keyboard-QWERTY.txt", kLayout);
    dir.write("en-US/keyboard-common.txt", "#accents\neé\n");
    dir.write("en-US/settings.json", "{ \"punctuations\": [\".\", \",\"] }\n");
}

void writeGzip(const std::filesystem::path& path, const std::string& text) {
    gzFile out = gzopen(path.c_str(), "wb");
    // A fatal assertion in a helper leaves only the helper; the calling test runs on, already
    // marked as failed.
    ASSERT_NE(out, nullptr);
    // gzwrite() takes an unsigned length and returns the number of uncompressed bytes as an int,
    // or 0 on error, hence the two casts and the comparison with the size of the text.
    ASSERT_EQ(gzwrite(out, text.data(), unsigned(text.size())), int(text.size()));
    gzclose(out);
}

} // namespace

TEST(PackSourceTest, CountLinesKeepTheirTextCountAndLine) {
    const CountTable t =
        parseCountText("# words\n\nthe\t23135851162\nMonday\t7\ncafé\t2\n", 0, "w");
    ASSERT_EQ(t.entries.size(), 3u);
    EXPECT_EQ(t.entries[0].text, "the");
    // This count is above 4294967295, so it would be cut short in 32 bits.
    EXPECT_EQ(t.entries[0].count, 23135851162u);
    EXPECT_EQ(t.entries[0].line, 3u);
    EXPECT_EQ(t.entries[2].text, "café");
    EXPECT_EQ(t.entries[2].line, 5u);
    // A final line without a line feed counts.
    EXPECT_EQ(parseCountText("a b c\t2", 3, "t").entries.at(0).count, 2u);
}

TEST(PackSourceTest, BadCountLinesNameTheirLine) {
    // One byte over the limit of 255, the shortest word that must be refused.
    const std::string longWord(256, 'a');
    struct Case {
        std::string text;
        int order;
        size_t line;
        // Looked for as a part of the message, so that a case need only give the words that tell
        // its error from the others.
        std::string reason;
    } cases[] = {
        {"the\t12\nof 3\n", 0, 2, "malformed count line: expected <word><TAB><count>"},
        {"the\t12\t4\n", 0, 1, "malformed count line"},
        {"the\tmany\n", 0, 1, "\"many\" is not a count"},
        {"the\t-3\n", 0, 1, "is not a count"},
        {"the\t18446744073709551616\n", 0, 1, "is not a count"},
        {"the\t\n", 0, 1, "is not a count"},
        {"the\t0\n", 0, 1, "the count is 0"},
        {"\t4\n", 0, 1, "empty word"},
        {"ok\t1\n" + longWord + "\t1\n", 0, 2, "word over 255 bytes (256 bytes)"},
        {"of the\t3\n", 0, 1, "holds a space"},
        {"of  the\t3\n", 2, 1, "single spaces"},
        {" of the\t3\n", 2, 1, "single spaces"},
        {"of the end\t3\n", 2, 1, "has 3 words, expected 2"},
        {"of the\t3\n", 3, 1, "has 2 words, expected 3"},
        {"x\t1\nthe\t1\nthe\t2\n", 0, 3, "\"the\" repeats line 2"},
        {"\xff\xfe\t1\n", 0, 1, "not valid UTF-8"},
        {"the\t1\r\n", 0, 1, "carriage return"},
        {"th\x01"
         "e\t1\n",
         0, 1, "control character 0x01"},
    };
    for (const auto& c : cases) {
        // Cut to 40 bytes so that the case with the 256-byte word does not flood the failure
        // output.
        SCOPED_TRACE(c.text.substr(0, 40));
        const SourceError e = errorOf([&] { parseCountText(c.text, c.order, "words.tsv"); });
        EXPECT_EQ(e.file(), "words.tsv");
        EXPECT_EQ(e.line(), c.line);
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    }
    // The loop checks file, line and reason separately; this fixes how what() joins them, as file,
    // line and message with colons between.
    EXPECT_STREQ(
        errorOf([] { parseCountText("a\tb\n", 0, "w.tsv"); }).what(),
        "w.tsv:1: malformed count line: \"b\" is not a count (a decimal number below 2^64)");
}

TEST(PackSourceTest, LayoutTextsAreCheckedRowByRow) {
    // The result lists the keyboard ids that have a block in the layout, here 0, 1 and 4.
    EXPECT_EQ(checkLayoutText(kLayout, "k"), (std::vector<int>{0, 1, 4}));
    // A text with only an accents block is valid and gives no ids. Blank lines, "//" comments and
    // a base letter without accents, such as "h", are all accepted inside it.
    EXPECT_TRUE(checkLayoutText("#accents\naàá\n\n// note\nh\n", "k").empty());
    // A row reads as keys, key widths, offset. The keys and the offset together must fit the
    // widths: "abcd 3 0" needs 4 of 3, and "abc 4 1.5" needs 1.5 + 3 = 4.5 of 4. That last case
    // also shows that an offset may be a fraction, while "3.5" is refused as a number of widths.
    // Ids stop at 12, so 13 is the first one too high.
    struct Case {
        std::string text;
        size_t line;
        std::string reason;
    } cases[] = {
        {"#id=13\nabc 3 0\n", 1, "keyboard ids run from 0 to 12"},
        {"#id=x\n", 1, "keyboard ids run from 0 to 12"},
        {"#id=1\nabc 3 0\n#id=1\n", 3, "a second block for keyboard id 1"},
        {"#accents\n#accents\n", 2, "a second #accents block"},
        {"#idd=1\n", 1, "unknown block header"},
        {"abc 3 0\n", 1, "row before the first block header"},
        {"#id=1\nabc 3\n", 2, "expected \"<keys> <key widths> <offset>\""},
        {"#id=1\nabc  3 0\n", 2, "separated by single spaces"},
        {"#id=1\nabc 0 0\n", 2, "is not a number of key widths"},
        {"#id=1\nabc 3.5 0\n", 2, "is not a number of key widths"},
        {"#id=1\nabc 3 -1\n", 2, "is not an offset"},
        {"#id=1\nabcd 3 0\n", 2, "4 keys from offset 0 run past the row's 3 key widths"},
        {"#id=1\nabc 4 1.5\n", 2, "run past"},
        {"#accents\na à\n", 2, "written together"},
        {"#id=1\nab\tc 3 0\n", 2, "tab character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The file name only labels the error; the text to check is passed in directly, so nothing
        // is read from disk.
        const SourceError e = errorOf([&] { checkLayoutText(c.text, "keyboard-QWERTY.txt"); });
        EXPECT_EQ(e.line(), c.line);
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    }
}

TEST(PackSourceTest, SettingsBecomeOneLineWithoutComments) {
    // The input holds two traps for a simple comment stripper: an escaped quote inside a string,
    // and a URL whose "//" must not be taken for the start of a comment.
    const std::string compact = compactSettings(
        "{\n  // the first entry is what a swipe types\n  \"punctuations\": [\".\", \"\\\"\"],\n"
        "  \"ranker\": { \"type\": \"LinearWeight\", \"nGramWeights\": { \"default\": [0.1, 0.2, "
        "0.7] } },\n"
        "\t\"url\": \"http://example.org/\"\n}\n",
        "settings.json");
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    EXPECT_EQ(compact.find("the first entry"), std::string::npos);
    // The expected text has no space after the colon or the comma, so this also checks that white
    // space between tokens is dropped while the escaped quote stays escaped.
    EXPECT_NE(compact.find("\"punctuations\":[\".\",\"\\\"\"]"), std::string::npos) << compact;
    EXPECT_NE(compact.find("http://example.org/"), std::string::npos);
}

TEST(PackSourceTest, BadSettingsAreRefusedWithWhatIsWrong) {
    struct Case {
        std::string text;
        std::string reason;
    } cases[] = {
        {"{\n  \"punctuations\": [\".\",]\n}\n", "Line 2"},
        {"{ \"a\": 1, \"a\": 2 }", "Duplicate key"},
        {"[1, 2]", "the settings must be a JSON object"},
        {"{ \"punctuations\": \".\" }", "\"punctuations\" must be an array of strings"},
        {"{ \"fullStops\": [\".\", 3] }", "\"fullStops\" must hold non-empty strings only"},
        {"{ \"usesCaps\": 1 }", "\"usesCaps\" must be \"true\" or \"false\""},
        {"{ \"spellingCorrection\": { \"enableSpacebreak\": [] } }",
         "\"spellingCorrection.enableSpacebreak\" must be"},
        {"{ \"ranker\": { \"type\": \"Linear\" } }", "\"ranker.type\" must be \"LinearWeight\""},
        {"{ \"ranker\": { \"type\": \"LinearWeight\", \"shapeWeightStandard\": { \"2\": \"x\" } } "
         "}",
         "\"ranker.shapeWeightStandard.2\" must be a number"},
        {"{ \"ranker\": { \"type\": \"LinearWeight\", \"nGramWeights\": { \"default\": [1, 2] } } "
         "}",
         "\"ranker.nGramWeights.default\" must be three numbers"},
        {"{ \"backoffThreshold\": { \"singleWord\": \"3\" } }",
         "\"backoffThreshold.singleWord\" must be a number"},
        {"{ \"grammar\": {} }", "\"grammar\" must be an array"},
        {"{ \"a\": \"x\r\n\" }", "carriage return"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SourceError e = errorOf([&] { compactSettings(c.text, "settings.json"); });
        EXPECT_EQ(e.file(), "settings.json");
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
}

TEST(PackSourceTest, ReadsAFolderWithPlainAndCompressedCounts) {
    TempDir dir;
    writeSources(dir);
    // The plain file has to go before the compressed one is written, because a folder holding both
    // forms of a source is refused.
    std::filesystem::remove(dir / "en-US/ngrams-2.tsv");
    writeGzip(dir / "en-US/ngrams-2.tsv.gz", "of the\t4\nin the\t3\n");
    writeGzip(dir / "en-US/ngrams-3.tsv.gz", "one of the\t2\n");
    const PackSource s = readPackSource(dir / "en-US");
    // Without a second argument the tag comes from the folder's name. The last line of the test
    // passes "en-GB" for the same folder, and that value wins.
    EXPECT_EQ(s.languageTag, "en-US");
    EXPECT_EQ(s.words.entries.size(), 3u);
    EXPECT_EQ(s.bigrams.entries.size(), 2u);
    EXPECT_EQ(s.trigrams.entries.at(0).text, "one of the");
    // The star in keyboard_list.txt is not part of the name. It is removed here and shows up only
    // as the choice of defaultKeyboard.
    EXPECT_EQ(s.keyboardNames, std::vector<std::string>{"QWERTY"});
    EXPECT_EQ(s.defaultKeyboard, "QWERTY");
    ASSERT_EQ(s.layouts.size(), 1u);
    EXPECT_EQ(s.layouts[0].text, kLayout);
    // A folder without the secondary word list leaves the optional unset, which is different from
    // an empty list.
    EXPECT_FALSE(s.secondaryWords.has_value());
    EXPECT_EQ(s.settingsJson, "{\"punctuations\":[\".\",\",\"]}");
    EXPECT_EQ(readPackSource(dir / "en-US", "en-GB").languageTag, "en-GB");
}

// Many distinct words, so that a compressed list spans many deflate blocks.
std::string manyWords() {
    std::string text;
    // Each word is the number i + 26 written in base 26, lowest digit first, so all 5000 differ
    // and have at least two letters. For i = 0 the number is 26, which gives "a" for the remainder
    // 0, then "b" for 1: "ab". The count is i + 1, so it is never 0, a count the parser refuses.
    for (int i = 0; i < 5000; ++i) {
        std::string word;
        for (int n = i + 26; n > 0; n /= 26)
            word.push_back(char('a' + n % 26));
        text += word + "\t" + std::to_string(i + 1) + "\n";
    }
    return text;
}

TEST(PackSourceTest, CompressedSourcesAreReadWholeOrNotAtAll) {
    TempDir dir;
    const std::string words = manyWords();
    writeGzip(dir / "whole.gz", words);
    const std::string packed = vantle::test::readFile(dir / "whole.gz");
    // The cases below cut and change the stream at its middle. It must be long enough for that
    // point to lie in the compressed data, well clear of the header and the trailer.
    ASSERT_GT(packed.size(), 1000u);
    std::string flipped = packed;
    // XOR with a nonzero value is sure to change the byte, whatever it held.
    flipped[packed.size() / 2] = char(flipped[packed.size() / 2] ^ 0x55);
    std::string wrongLength = packed;
    // A gzip member ends with a checksum and then the uncompressed length, lowest byte first.
    // Changing the last byte leaves the data and the checksum intact, so only the length check can
    // fail.
    wrongLength[packed.size() - 1] = char(wrongLength[packed.size() - 1] ^ 1);

    // Concatenated members are one stream, as gzip reads them.
    dir.write("two.gz", packed + packed);
    EXPECT_EQ(readSourceFile(dir / "two.gz"), words + words);
    // A file without the gzip magic is plain text, whatever its name.
    dir.write("plain.gz", "the\t1\n");
    EXPECT_EQ(readSourceFile(dir / "plain.gz"), "the\t1\n");

    // The trailer case drops the last 4 bytes, which are the length field, so all the data is
    // there and the stream must still be refused. Bytes after a complete stream are an error even
    // when they are all zero. The two bytes of "magic-only.gz" are enough to mark the file as
    // gzip, so it counts as a stream cut short and not as plain text.
    struct Case {
        std::string name, bytes, reason;
    } cases[] = {
        {"halved.gz", packed.substr(0, packed.size() / 2), "the gzip stream ends early"},
        {"no-trailer.gz", packed.substr(0, packed.size() - 4), "the gzip stream ends early"},
        {"garbage.gz", packed + "garbage\n", "8 bytes of trailing data after the gzip stream"},
        {"zeros.gz", packed + std::string(512, '\0'), "512 bytes of trailing data"},
        {"flipped.gz", flipped, "damaged gzip data"},
        {"length.gz", wrongLength, "damaged gzip data: incorrect length check"},
        {"magic-only.gz", packed.substr(0, 2), "the gzip stream ends early"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write(c.name, c.bytes);
        // The path given to the reader is also the one the error must name, which the next check
        // compares in full.
        const SourceError e = errorOf([&] { readSourceFile(path); });
        EXPECT_EQ(e.file(), path.string());
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    }
    // A folder in place of a file must be reported as such, not read as an empty source.
    const SourceError folder = errorOf([&] { readSourceFile(dir.path()); });
    EXPECT_NE(folder.reason().find("Is a directory"), std::string::npos) << folder.what();
}

TEST(PackSourceTest, FolderProblemsAreNamed) {
    // Empty contents mean that the file is removed, so a list without entries is written as a lone
    // comment line. A keyboard's name becomes part of its layout's file name, which is why
    // "../QWERTY" is refused. Both directions are checked: a listed keyboard without a layout, and
    // a layout that is not listed. The thousand open brackets must end in an ordinary error at 64
    // levels.
    struct Case {
        std::string file; // written (or removed when contents is empty)
        std::string contents;
        std::string expected; // in what()
    } cases[] = {
        {"words.tsv", "", "no word list (words.tsv or words.tsv.gz)"},
        {"words.tsv", "# nothing\n", "words.tsv: no words"},
        {"words.tsv.gz", "x", "both words.tsv and words.tsv.gz: keep one"},
        {"settings.json", "", "no settings.json"},
        {"keyboard-common.txt", "", "no keyboard-common.txt"},
        {"keyboard_list.txt", "QWERTY\n", "no default keyboard (mark one with \"*\")"},
        {"keyboard_list.txt", "*QWERTY\n*Other\n",
         "keyboard_list.txt:2: a second default keyboard"},
        {"keyboard_list.txt", "*QWERTY\nQWERTY\n",
         "keyboard_list.txt:2: keyboard \"QWERTY\" is listed twice"},
        {"keyboard_list.txt", "*../QWERTY\n", "keyboard_list.txt:1: keyboard name \"../QWERTY\""},
        {"keyboard_list.txt", "*QWERTY\nDvorak\n",
         "keyboard \"Dvorak\" has no layout file keyboard-Dvorak.txt"},
        {"keyboard-Dvorak.txt", "#id=1\n",
         "keyboard-Dvorak.txt: layout of a keyboard that keyboard_list.txt does not list"},
        {"keyboard-QWERTY.txt", "#id=1\nabc 3 0\n", "no block \"#id=0\""},
        {"keyboard-QWERTY.txt", "#id=0\nabc 2 0\n", "keyboard-QWERTY.txt:2: layout row"},
        {"keyboard-common.txt", "#accents\n#what\n", "keyboard-common.txt:2: unknown block header"},
        {"wordlist-user-secondary.txt", "lol\nlol\n",
         "wordlist-user-secondary.txt:2: \"lol\" repeats line 1"},
        {"settings.json", "{", "settings.json: not valid JSON"},
        {"settings.json", "{\"grammar\": " + std::string(1000, '['),
         "settings.json: not valid JSON: nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.contents);
        // A new folder for each case keeps one case's change from showing up in the next.
        TempDir dir;
        writeSources(dir);
        if (c.contents.empty())
            std::filesystem::remove(dir / ("en-US/" + c.file));
        else
            dir.write("en-US/" + c.file, c.contents);
        // Only the folder is passed in, so the file name and line in the expected text must come
        // from the reader itself.
        const SourceError e = errorOf([&] { readPackSource(dir / "en-US"); });
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    TempDir dir;
    // Nothing was written to this folder, so the path does not exist at all. The reader must say
    // so itself, before it looks for a word list.
    EXPECT_NE(
        std::string(errorOf([&] { readPackSource(dir / "missing"); }).what()).find("not a folder"),
        std::string::npos);
}
