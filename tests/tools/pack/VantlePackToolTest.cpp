// vantle-pack run as its users run it: a source folder in, a pack out, or a
// clear message and nothing lost.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TinyPack.h"
#include "ToolRun.h"
#include "VNDawg.h"
#include "VNFile.h"
#include "VNKeys.h"
#include "VNResourceArchive.h"

namespace {

using vantle::test::TempDir;
using vantle::test::ToolRun;

// Runs vantle-pack with the arguments, its output going to files in dir.
ToolRun runPack(const TempDir& dir, const std::vector<std::string>& args) {
    // getenv returns null when the variable is unset, which std::string cannot take; "." then
    // makes the path relative to the working directory.
    const char* build = std::getenv("VANTLE_TEST_BINARY_DIR");
    const std::string tool = std::string(build ? build : ".") + "/tools/pack/vantle-pack";
    return vantle::test::runTool(tool, args, dir.path());
}

// Writes a source folder that builds; the failure tests start from it and then spoil one input.
// The trigram uses "sat", which words.tsv lacks, and the build is still expected to succeed.
void writeSources(const TempDir& dir) {
    dir.write("xx-XX/words.tsv", "the\t100\ncat\t20\ncats\t7\nMonday\t5\ndon't\t4\ncafé\t2\n");
    dir.write("xx-XX/ngrams-2.tsv", "the cat\t3\nthe cats\t2\n");
    dir.write("xx-XX/ngrams-3.tsv", "the cat sat\t2\n");
    dir.write("xx-XX/keyboard_list.txt", "*Main Letters\n");
    dir.write("xx-XX/keyboard-Main_Letters.txt", vantle::pack::kTinyPackQWERTYLayout);
    // Puts é on a key; without it "café" would be refused as a word with a letter on no key.
    dir.write("xx-XX/keyboard-common.txt", "#accents\neé\n");
    dir.write("xx-XX/wordlist-user-secondary.txt", "cats\n");
    dir.write("xx-XX/settings.json",
              "{\n  // swipes type the first one\n  \"punctuations\": [\".\"]\n}\n");
}

} // namespace

TEST(VantlePackTool, BuildsAPackFromASourceFolder) {
    TempDir dir;
    writeSources(dir);
    // Given a folder as its second argument, the tool names the pack itself, here
    // resourceArchive-xx-XX.jet after the source folder; the failure tests pass a file path
    // instead.
    const ToolRun run = runPack(dir, {(dir / "xx-XX").string(), dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("words: 6"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("wordlists/wordlist-master-ASCII.dawg"), std::string::npos) << run.out;

    auto file =
        std::make_shared<VNFile>(VNUnicodeString((dir / "resourceArchive-xx-XX.jet").string()));
    VNResourceArchive archive(file);
    EXPECT_EQ(archive.getLanguageCode(), "xx-XX");
    const VNDawg graph(archive.VNFileForFileName("wordlists/wordlist-master-ASCII.dawg"));
    EXPECT_EQ(graph.validate(), 0);
    for (const char* word : {"the", "cat", "cats", "Monday", "don't", "café"})
        EXPECT_TRUE(graph.contains(word, false, nullptr)) << word;
    EXPECT_FALSE(graph.contains("ca", false, nullptr));

    // A missing member records a failure and yields an empty list, so the remaining checks still
    // run instead of dereferencing null.
    const auto text = [&](const char* name) {
        auto member = archive.VNFileForFileName(name);
        EXPECT_TRUE(member) << name;
        return member ? member->getLines(true, false, kVNPackMemberKey)
                      : std::vector<VNUnicodeString>{};
    };
    // A keyboard name's spaces become "_" in its member name, as the engine
    // looks it up.
    EXPECT_EQ(text("keyboards/keyboard_list.txt.xxx"),
              std::vector<VNUnicodeString>{"*Main Letters"});
    EXPECT_EQ(text("keyboards/keyboard-Android-Main_Letters.txt.xxx").size(), 12u);
    // The outer parentheses are needed: the preprocessor does not group by braces, so the comma in
    // the list would split the macro's arguments.
    EXPECT_EQ(text("keyboards/keyboard-Android-common.txt.xxx"),
              (std::vector<VNUnicodeString>{"#accents", "eé"}));
    EXPECT_EQ(text("engine/wordlist-user-secondary.txt.xxx"), std::vector<VNUnicodeString>{"cats"});
    // Settings are written afresh in compact form, so the comment and line breaks of the source
    // are gone and the member is a single line.
    EXPECT_EQ(text("engine/settings.json.xxx"),
              std::vector<VNUnicodeString>{"{\"punctuations\":[\".\"]}"});
    for (const char* name : {"context/file1.idx", "context/file2.idx", "context/file3.idx"})
        EXPECT_TRUE(archive.VNFileForFileName(name)) << name;
}

TEST(VantlePackTool, BadSourcesFailClearlyAndLeaveTheOldPack) {
    // The contents replace the named file in the good sources, or add it, and the message must
    // appear somewhere in the error output. Line numbers count from 1: "cat 7" has a space in
    // place of the tab on the third line. The 256-byte word is one over the limit.
    struct Case {
        std::string file, contents, message;
    } cases[] = {
        {"words.tsv", "the\t100\ncat\t20\ncat 7\n", "words.tsv:3: malformed count line"},
        {"words.tsv", "the\t100\nstraße\t2\n",
         "words.tsv:2: word \"straße\": \"ß\" (U+00DF) is on no key of keyboard \"Main Letters\""},
        {"words.tsv", "the\t1\n" + std::string(256, 'a') + "\t1\n",
         "words.tsv:2: word over 255 bytes"},
        {"ngrams-2.tsv", "the\t3\n", "ngrams-2.tsv:1: phrase \"the\" has 1 words, expected 2"},
        {"settings.json", "{ \"ranker\": { \"type\": \"Other\" } }",
         "\"ranker.type\" must be \"LinearWeight\""},
        // What a source holds is shown escaped, so it cannot drive the terminal.
        {"words.tsv", "the\t100\ncat\t\x1b]0;owned\x07\n",
         "words.tsv:2: malformed count line: \"\\x1B]0;owned\\x07\" is not a count"},
        {"keyboard-\x1b[2J.txt", "#id=0\n",
         "keyboard-\\x1B[2J.txt: layout of a keyboard that keyboard_list.txt does not list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        writeSources(dir);
        dir.write("xx-XX/" + c.file, c.contents);
        const auto pack = dir.write("old.jet", "an earlier pack");
        const ToolRun run = runPack(dir, {"--quiet", (dir / "xx-XX").string(), pack.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The expected messages spell the escape byte as the four printable characters \x1B; the
        // raw byte itself may not reach the output.
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
        // The destination exists before the run, so a tool that emptied it before accepting the
        // sources would fail here.
        EXPECT_EQ(vantle::test::readFile(pack), "an earlier pack");
        EXPECT_TRUE(run.out.empty());
    }
}

std::string gzipped(const TempDir& dir, const std::string& text) {
    const auto path = dir / "scratch.gz";
    gzFile out = gzopen(path.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(gzwrite(out, text.data(), unsigned(text.size())), int(text.size()));
    // gzclose writes out what zlib still buffers, so the file must not be read back before it.
    gzclose(out);
    return vantle::test::readFile(path);
}

TEST(VantlePackTool, ACutOrPaddedCompressedWordListFailsAndLeavesTheOldPack) {
    std::string words;
    for (int i = 0; i < 4000; ++i) {
        std::string word;
        // Spells i + 26 in base 26, lowest digit first, giving a different word of two or three
        // letters each time: i = 0 makes "ab" with count 4000, and i = 3999 makes "vyf" (4025)
        // with count 1.
        for (int n = i + 26; n > 0; n /= 26)
            word.push_back(char('a' + n % 26));
        words += word + "\t" + std::to_string(4000 - i) + "\n";
    }
    TempDir scratch;
    const std::string packed = gzipped(scratch, words);
    struct Case {
        std::string bytes, message;
    } cases[] = {
        {packed.substr(0, packed.size() / 2), "words.tsv.gz: the gzip stream ends early"},
        {packed + "trailing garbage", "words.tsv.gz: 16 bytes of trailing data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        writeSources(dir);
        // Leaves the compressed list as the folder's only word list.
        std::filesystem::remove(dir / "xx-XX/words.tsv");
        dir.write("xx-XX/words.tsv.gz", c.bytes);
        const auto pack = dir.write("old.jet", "an earlier pack");
        const ToolRun run = runPack(dir, {"--quiet", (dir / "xx-XX").string(), pack.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(vantle::test::readFile(pack), "an earlier pack");
    }
    // The whole stream builds.
    TempDir dir;
    // The generated list lacks "cat" and "cats", which the n-grams still name; the build is
    // expected to accept that.
    writeSources(dir);
    std::filesystem::remove(dir / "xx-XX/words.tsv");
    dir.write("xx-XX/words.tsv.gz", packed);
    const ToolRun run = runPack(dir, {(dir / "xx-XX").string(), dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("words: 4000"), std::string::npos) << run.out;
}

TEST(VantlePackTool, UsageErrors) {
    TempDir dir;
    EXPECT_EQ(runPack(dir, {}).status, 2);
    // Two operands follow, as in a normal run, so the option alone causes the refusal. Usage
    // errors exit with 2, while bad sources exit with 1.
    const ToolRun unknown = runPack(dir, {"--frobnicate", "a", "b"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown option --frobnicate"), std::string::npos);
    const ToolRun help = runPack(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: vantle-pack"), std::string::npos);
}
