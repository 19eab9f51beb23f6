/*
 * Builds word graphs from sets of words and reads the bytes back to show that they spell the same
 * set. The table and random tests feed one round-trip helper, which encodes a set, opens the bytes
 * as a VNDawg, validates, decodes and searches it. Other tests take the builder's own rules: which
 * words it accepts, when it refuses a build, and that its working nodes are freed. The last ones
 * go through VNAsyncDawgManager, where a change marks a rebuild as pending and the next request
 * for the graph carries it out.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "DawgTestSupport.h"
#include "VNAsyncDawgManager.h"
#include "VNDAWGBuilder.h"
#include "VNDAWGGraphNode.h"
#include "VNDawg.h"

namespace {

using Words = std::set<std::string>;

// A refused encoding is recorded as a failure without stopping the test; the caller then gets a
// graph over empty bytes.
VNDawg graphOf(const Words& words) {
    auto bytes = VNDAWGBuilder::encode(words);
    EXPECT_TRUE(bytes.has_value());
    return VNDawg(bytes.value_or(VNDAWGBuilder::Bytes()));
}

// Builds the graph and checks it spells exactly the words and is valid.
void expectRoundTrip(const Words& words, const std::string& label) {
    auto bytes = VNDAWGBuilder::encode(words);
    ASSERT_TRUE(bytes.has_value()) << label;
    if (words.empty()) {
        EXPECT_TRUE(bytes->empty()) << label;
        return;
    }
    if (bytes->size() == 12) {
        // N = 2, a single one-byte word: the format leaves such a graph unsearchable.
        EXPECT_EQ(words.size(), 1u) << label;
        EXPECT_EQ(words.begin()->size(), 1u) << label;
        EXPECT_TRUE(VNDawg(*bytes).empty()) << label;
        return;
    }
    VNDawg dawg(*bytes);
    // The bytes are one count word and N four-byte nodes. The comparison is exact, so trailing
    // bytes fail as well as missing ones.
    ASSERT_EQ(bytes->size(), 4 * (size_t(dawg.nodeCount()) + 1)) << label;
    EXPECT_EQ(dawg.validate(), 0) << label;
    EXPECT_EQ(dawgtest::decode(dawg), words) << label;
    for (const auto& word : words)
        EXPECT_TRUE(dawg.containsBytes(word)) << label << ": " << word;
}

TEST(VNDAWGBuilder, AddAndRemove) {
    VNDAWGBuilder builder;
    EXPECT_TRUE(builder.addWord("cat"));
    EXPECT_FALSE(builder.addWord("cat"));
    EXPECT_FALSE(builder.addWord(""));
    EXPECT_FALSE(builder.addWord("two\nlines"));
    EXPECT_FALSE(builder.addWord("bad\xFFutf8"));
    // EF BF BD is well-formed UTF-8 for U+FFFD, the replacement character, and is refused all the
    // same.
    EXPECT_FALSE(builder.addWord("replacement \xEF\xBF\xBD"));
    EXPECT_TRUE(builder.addWord(std::string(255, 'x')));
    EXPECT_FALSE(builder.addWord(std::string(256, 'x')));
    EXPECT_TRUE(builder.addWord("caf\xC3\xA9"));
    EXPECT_EQ(builder.wordCount(), 3u);
    EXPECT_TRUE(builder.removeWord("cat"));
    EXPECT_FALSE(builder.removeWord("cat"));
}

TEST(VNDAWGBuilder, VectorOperations) {
    VNDAWGBuilder builder;
    // One new word is enough for true, though the second "one" adds nothing. The next call gives
    // false because "one" is already held and the empty word is refused. Removal works alike:
    // "four" was never there, yet the call succeeds.
    EXPECT_TRUE(builder.addWordsFromVector({"one", "two", "three", "one"}));
    EXPECT_FALSE(builder.addWordsFromVector({"one", ""}));
    EXPECT_TRUE(builder.removeWordsFromVector({"one", "two", "three", "four"}));
    EXPECT_EQ(builder.wordCount(), 0u);
    EXPECT_FALSE(builder.removeWordsFromVector({"one"}));
}

TEST(VNDAWGBuilder, EmptySetGivesEmptyBytes) {
    VNDAWGBuilder builder;
    EXPECT_TRUE(builder.build().empty());
    EXPECT_EQ(VNDawg(builder.build()).validate(), 1);
}

TEST(VNDAWGBuilder, CatAndBatShareTheirTails) {
    VNDAWGBuilder builder;
    builder.addWordsFromVector({"cat", "bat"});
    auto bytes = builder.build();
    VNDawg dawg(bytes);
    // Unmerged, c-a-t and b-a-t would take six nodes besides node 0, so N would be 7.
    EXPECT_EQ(dawg.nodeCount(), 5u);
    EXPECT_EQ(bytes.size(), 24u);
    EXPECT_EQ(dawg.validate(), 0);
    EXPECT_EQ(dawgtest::decode(dawg), (Words{"cat", "bat"}));
    // node 0, the top-level list c, b, then one list each for a and t.
    EXPECT_EQ(dawg.childOf(1), dawg.childOf(2));
}

TEST(VNDAWGBuilder, TablesOfSets) {
    std::vector<Words> sets = {
        {"a"},
        {"cat"},
        {"cat", "ca", "cats"},
        {"rome", "Rome"},
        {"aa", "abb", "aca", "acb", "baaaa", "bbbc", "bbccb", "bca", "ca", "cb", "cc"},
        {"walk", "walks", "walked", "walking", "talk", "talks", "talked", "talking"},
        {"caf\xC3\xA9", "cafe", "\xC3\xA9t\xC3\xA9"},
        {std::string(255, 'z'), "z"},
        {"a", "b", "c", "ab", "bc", "abc", "ba", "cab"},
    };
    for (size_t i = 0; i < sets.size(); ++i)
        expectRoundTrip(sets[i], "set " + std::to_string(i));
}

TEST(VNDAWGBuilder, MinimisesInflectedForms) {
    Words words;
    // Six stems by six endings make 36 words. In a trie each stem takes 4 nodes and its endings 8
    // (s, e, d, r, s, i, n, g), so with node 0 it would have 6 * 12 + 1 = 73.
    for (std::string stem : {"walk", "talk", "jump", "play", "look", "call"})
        for (std::string ending : {"", "s", "ed", "ing", "er", "ers"})
            words.insert(stem + ending);
    auto dawg = graphOf(words);
    EXPECT_EQ(dawgtest::decode(dawg), words);
    // The endings are one shared sub-graph, so the graph is far smaller than the trie.
    EXPECT_LT(dawg.nodeCount(), 40u);
}

TEST(VNDAWGBuilder, RandomSetsDecodeToThemselves) {
    // mt19937 yields the same numbers for a given seed on every platform, and plain remainders,
    // unlike the standard distributions, keep the sets the same too.
    std::mt19937 random(20261231);
    for (int round = 0; round < 300; ++round) {
        size_t alphabet = 2 + random() % 5;
        size_t count = 1 + random() % 60;
        size_t maxLength = 1 + random() % 8;
        Words words;
        for (size_t k = 0; k < count; ++k) {
            std::string word;
            size_t length = 1 + random() % maxLength;
            for (size_t j = 0; j < length; ++j)
                word.push_back(char('a' + random() % alphabet));
            // Repeated draws collapse, so a round can end with fewer words than count, even with a
            // single one-letter word.
            words.insert(word);
        }
        expectRoundTrip(words, "round " + std::to_string(round));
        // A failed ASSERT in the helper returns from the helper only, so the loop has to look for
        // failures itself to stop at the first bad round.
        if (HasFailure()) return;
    }
}

TEST(VNDAWGBuilder, LargerRandomSet) {
    std::mt19937 random(7);
    Words words;
    while (words.size() < 5000) {
        std::string word;
        size_t length = 1 + random() % 12;
        for (size_t j = 0; j < length; ++j)
            word.push_back(char('a' + random() % 26));
        words.insert(word);
    }
    expectRoundTrip(words, "5000 words");
}

TEST(VNDAWGBuilder, NodeLimitRefusesTheBuild) {
    VNDAWGBuilder builder;
    builder.addWordsFromVector({"cat", "bat"});
    // The limit is exclusive: N = 5 is refused at 5 and built at 6.
    builder.setNodeLimit(5); // {cat, bat} needs N = 5
    EXPECT_FALSE(builder.tryBuild().has_value());
    // build gives empty bytes here just as it does for an empty set, so its result alone does not
    // tell a refusal from having no words.
    EXPECT_TRUE(builder.build().empty());
    builder.setNodeLimit(6);
    EXPECT_TRUE(builder.tryBuild().has_value());
}

TEST(VNDAWGBuilder, WorkingGraphIsFreed) {
    // The counters are static and earlier tests may have moved them, so only the differences mean
    // anything.
    long created = VNDAWGGraphNode::nodesCreated, destroyed = VNDAWGGraphNode::nodesDestroyed;
    graphOf({"cat", "bat", "cats", "dog"});
    EXPECT_GT(VNDAWGGraphNode::nodesCreated, created);
    EXPECT_EQ(VNDAWGGraphNode::nodesCreated - created, VNDAWGGraphNode::nodesDestroyed - destroyed);
}

TEST(VNAsyncDawgManager, RebuildsLazily) {
    VNAsyncDawgManager manager;
    auto first = manager.getDawg();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->validate(), 1);
    EXPECT_TRUE(manager.addWords({"hello", "world", ""}));
    EXPECT_TRUE(manager.addWord("Vantle"));
    EXPECT_FALSE(manager.addWord("hello"));
    EXPECT_TRUE(manager.isRebuildPending());
    auto graph = manager.getDawg();
    EXPECT_FALSE(manager.isRebuildPending());
    EXPECT_TRUE(graph->contains("hello", false, nullptr));
    EXPECT_TRUE(graph->contains("Vantle", false, nullptr));
    EXPECT_EQ(manager.getDawg(), graph); // no change, no rebuild
    EXPECT_TRUE(manager.removeWords({"hello", "world", "Vantle"}));
    auto empty = manager.getDawg();
    EXPECT_EQ(empty->validate(), 1);
    EXPECT_FALSE(empty->contains("hello", false, nullptr));
    EXPECT_TRUE(graph->contains("hello", false, nullptr)); // an old graph stays usable
}

TEST(VNAsyncDawgManager, GraphTooLargeKeepsThePreviousOne) {
    VNAsyncDawgManager manager;
    manager.addWord("cat");
    auto graph = manager.getDawg();
    manager.builder().setNodeLimit(5);
    manager.addWord("bat");
    // The limit refuses N = 5, so the manager goes on handing out the very graph it built for cat
    // alone, and bat cannot be found in it.
    EXPECT_EQ(manager.getDawg(), graph);
    EXPECT_FALSE(manager.getDawg()->contains("bat", false, nullptr));
}

TEST(VNAsyncDawgManager, SharedInstance) {
    EXPECT_EQ(&VNAsyncDawgManager::shared(), &VNAsyncDawgManager::shared());
    // Disk writing is switched off before a word is added. That word stays in the shared instance
    // after this test.
    VNAsyncDawgManager::shared().dontWriteToDisk();
    EXPECT_FALSE(VNAsyncDawgManager::shared().writesToDisk());
    EXPECT_TRUE(VNAsyncDawgManager::shared().addWord("shared"));
    EXPECT_TRUE(VNAsyncDawgManager::shared().getDawg()->contains("shared", false, nullptr));
}

} // namespace
