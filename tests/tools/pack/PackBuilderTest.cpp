// What the pack builder reports, and the limits it enforces.

#include <gtest/gtest.h>

#include "PackBuilder.h"
#include "PackSource.h"
#include "TinyPack.h"

using namespace vantle::pack;

namespace {

// Builds a two-word pack from sources held in memory and checks the report, the member list and
// the node limit. smallSource() gives the smallest input the tests need: two words, one pair, one
// keyboard, and no triples, settings or secondary words. Both tests start from it, so the node
// count of 5 and the message naming "words.tsv" depend on its contents.
PackSource smallSource() {
    PackSource s;
    s.languageTag = "en-US";
    s.words = parseCountText("cat\t5\nbat\t3\n", 0, "words.tsv");
    s.bigrams = parseCountText("bat cat\t2\n", 2, "ngrams-2.tsv");
    s.keyboardNames = {"QWERTY"};
    s.defaultKeyboard = "QWERTY";
    s.layouts = {{"QWERTY", "keyboard-QWERTY.txt", kTinyPackQWERTYLayout}};
    s.commonLayout = {"", "keyboard-common.txt", "#accents\n"};
    return s;
}

} // namespace

TEST(PackBuilderTest, ReportsWhatItBuilt) {
    const BuiltPack pack = buildPack(smallSource(), PackOptions{"abc123"});
    const PackReport& r = pack.report;
    EXPECT_EQ(r.wordCount, 2u);
    // cat and bat share everything after their first letters: node 0, the
    // list {b, c}, then one shared list each for a and t.
    EXPECT_EQ(r.graphNodes, 5u);
    EXPECT_GT(r.contextKeys[0], 2u); // the words and the file's totals
    EXPECT_GT(r.contextKeys[1], 1u);
    EXPECT_EQ(r.contextKeys[2], 0u); // no trigrams, no file
    std::vector<std::string> names;
    for (const auto& [name, size] : r.members) {
        names.push_back(name);
        EXPECT_GT(size, 0u) << name;
        if (name.ends_with(".xxx")) {
            // Members with this ending are stored in whole blocks of 16 bytes, whatever the length
            // of their text.
            EXPECT_EQ(size % 16, 0u) << name;
        }
    }
    // The order is compared too. The source has no triples, settings or secondary words, so no
    // members for them may appear.
    EXPECT_EQ(names, (std::vector<std::string>{"keyboards/keyboard_list.txt.xxx",
                                               "keyboards/keyboard-Android-QWERTY.txt.xxx",
                                               "keyboards/keyboard-Android-common.txt.xxx",
                                               "wordlists/wordlist-master-ASCII.dawg",
                                               "context/file1.idx", "context/file2.idx"}));
    EXPECT_EQ(r.archiveBytes, pack.writer.bytes().size());
    const std::string text = formatReport(r, "resourceArchive-en-US.jet");
    // rfind() with position 0 can only match at the very start, which makes this a prefix test.
    EXPECT_EQ(text.rfind("resourceArchive-en-US.jet: ", 0), 0u) << text;
    EXPECT_NE(text.find("words: 2, word-graph nodes: 5"), std::string::npos) << text;
    EXPECT_NE(text.find("file3 0 (trigrams)"), std::string::npos) << text;
}

TEST(PackBuilderTest, RefusesAGraphTooLargeToAddress) {
    PackOptions options;
    options.graphNodeLimit = 4; // the two words need 5
    try {
        buildPack(smallSource(), options);
        // Reached only when buildPack() returns normally, which would mean that the limit was
        // ignored.
        FAIL() << "no error";
    } catch (const SourceError& e) {
        EXPECT_STREQ(e.what(), "words.tsv: the word graph of these 2 words would need 4 nodes or "
                               "more, more than a graph can address");
    }
    // One above the 5 nodes needed. The message for a limit of 4 speaks of "4 nodes or more", so
    // the limit itself already counts as too many.
    options.graphNodeLimit = 6;
    EXPECT_NO_THROW(buildPack(smallSource(), options));
}
