/*
 * Checks how VNDawg reads, searches and validates a packed graph, using node images written by
 * hand instead of built ones, so that broken graphs can be tried too. An image is a count N
 * followed by N four-byte nodes, and the nodes listed in a test are numbered from 1. Index 0
 * therefore never names a listed node and can mean "none", both for a missing child and for a
 * failed lookup. Graphs come in through two doors, a byte string or a VNFile, and the two treat a
 * bad size differently.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DawgTestSupport.h"
#include "TempDir.h"
#include "VNDawg.h"
#include "VNException.h"
#include "VNFile.h"

namespace {

using dawgtest::Bytes;
using dawgtest::image;
using dawgtest::n;

// Turns the expected exception into its message for comparing. Other exception types pass through
// and fail the test.
std::string plainError(const std::function<void()>& body) {
    try {
        body();
    } catch (const Vantle::PlainException& e) {
        return e.message();
    }
    return "<no PlainException>";
}

std::string asString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// c-a-t, with only cat ending a word.
Bytes catImage() {
    // The arguments of n are the letter, the index of the first child, whether the node is the
    // last of its sibling list, and whether a word ends there. Three nodes and node 0 give N = 4,
    // or 20 bytes.
    return image({n('c', 2, true, false), n('a', 3, true, false), n('t', 0, true, true)});
}

TEST(VNDawg, EmptyGraph) {
    VNDawg dawg;
    EXPECT_TRUE(dawg.empty());
    EXPECT_EQ(dawg.nodeCount(), 0u);
    EXPECT_FALSE(dawg.contains("a", true, nullptr));
    EXPECT_EQ(dawg.validate(), 1);
    EXPECT_EQ(dawg.topLevelList(), 0u);
}

TEST(VNDawg, MalformedFilesGiveAnEmptyGraph) {
    vantle::test::TempDir dir;
    Bytes wrongCount = catImage();
    // The count is stored low byte first, so this one byte turns 4 into 3.
    wrongCount[0] = 3; // 20 bytes, but N = 3 asks for 16
    // From a file, each bad size gives an empty graph without raising, even 14 bytes, which is no
    // multiple of four. The "sixteen" case has N = 5, which would need 24 bytes. Its explicit
    // length of 4 keeps the zero bytes that a plain literal would be cut at.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"twelve", std::string(12, '\0')},
        {"fourteen", std::string(14, '\0')},
        {"sixteen", std::string("\x05\0\0\0", 4) + std::string(12, '\0')},
        {"wrong-count", asString(wrongCount)},
    };
    for (const auto& c : cases) {
        auto file = std::make_shared<VNFile>(VNUnicodeString(dir.write(c.name, c.bytes).string()));
        VNDawg dawg(file);
        EXPECT_TRUE(dawg.empty()) << c.name;
        EXPECT_FALSE(dawg.contains("cat", false, nullptr)) << c.name;
    }
    EXPECT_EQ(plainError([] { VNDawg dawg(std::shared_ptr<VNFile>{}); }),
              "Empty dawg file pointer.");
}

TEST(VNDawg, FromBytesChecksTheSize) {
    // Unlike the file constructor, this one raises when the size is no multiple of four. Sizes
    // that divide evenly but disagree with N still give an empty graph.
    EXPECT_EQ(plainError([] { VNDawg dawg(Bytes(18, 0)); }),
              "dawg binary data size was not evenly divisible by node length");
    EXPECT_TRUE(VNDawg(Bytes(12, 0)).empty());
    EXPECT_TRUE(VNDawg(Bytes()).empty());
    Bytes longer = catImage() + Bytes(4, 0); // N + 2 words
    EXPECT_TRUE(VNDawg(longer).empty());
    Bytes shorter = catImage().substr(0, 16);
    EXPECT_TRUE(VNDawg(shorter).empty());
    EXPECT_EQ(VNDawg(catImage()).nodeCount(), 4u);
}

TEST(VNDawg, ReadsInPlaceFromAFileView) {
    vantle::test::TempDir dir;
    // Bytes on both sides of the image mean that the view's offset and length must both be
    // honoured: a view four bytes longer would break the size rule.
    std::string bytes = "PACK" + asString(catImage()) + "tail";
    auto file = std::make_shared<VNFile>(VNUnicodeString(dir.write("pack", bytes).string()));
    auto member = std::make_shared<VNFile>(file, "graph", 4, catImage().size());
    VNDawg dawg(member);
    ASSERT_EQ(dawg.nodeCount(), 4u);
    EXPECT_TRUE(dawg.contains("cat", false, nullptr));
    member.reset();
    file.reset(); // the graph keeps the mapping alive
    EXPECT_TRUE(dawg.contains("cat", false, nullptr));
    EXPECT_EQ(dawg.validate(), 0);
}

TEST(VNDawg, TwoNodeGraphFindsNothing) {
    VNDawg dawg(Bytes{2, 0, 0, 0, 0, 0, 0, 0, 'a', 0, 0, 0x30, 0, 0, 0, 0});
    // 16 bytes but N = 2: the size rule leaves the graph empty.
    EXPECT_FALSE(dawg.contains("a", false, nullptr));
}

TEST(VNDawg, CatTable) {
    VNDawg dawg(catImage());
    struct Case {
        const char* word;
        bool found;
    } cases[] = {{"cat", true}, {"ca", false},  {"cats", false}, {"c", false},
                 {"", false},   {"dog", false}, {"at", false}};
    for (const auto& c : cases)
        EXPECT_EQ(dawg.contains(c.word, false, nullptr), c.found) << c.word;
    // The output word is written on a hit only; after a miss the caller's value is still there.
    VNUnicodeString found = "untouched";
    EXPECT_FALSE(dawg.contains("ca", false, &found));
    EXPECT_EQ(found.utf8String(), "untouched");
    EXPECT_TRUE(dawg.contains("cat", false, &found));
    EXPECT_EQ(found.utf8String(), "cat");
}

TEST(VNDawg, CaseInsensitiveLowersOnlyTheSearchedWord) {
    // Makes a graph of one word as a chain: letter i is node i + 1 and points to i + 2. For
    // "rome", r is node 1 with child 2, and e is node 4 with child 0 and the end-of-word mark.
    auto word = [](const std::string& w) {
        std::vector<VNDawg::Node> nodes;
        for (size_t i = 0; i < w.size(); ++i)
            nodes.push_back(
                n(w[i], i + 1 < w.size() ? uint32_t(i + 2) : 0, true, i + 1 == w.size()));
        return VNDawg(image(nodes));
    };
    VNDawg rome = word("rome");
    VNUnicodeString found;
    EXPECT_TRUE(rome.contains("Rome", true, &found));
    EXPECT_EQ(found.utf8String(), "rome");
    EXPECT_FALSE(rome.contains("Rome", false, nullptr));
    EXPECT_TRUE(rome.contains("rome", true, &found));
    EXPECT_EQ(found.utf8String(), "rome");
    VNDawg capital = word("Rome");
    // Letters in the graph are not lowered, so "rome" does not reach "Rome". The next search does,
    // which shows that the spelling as given is tried even when case is ignored.
    EXPECT_FALSE(capital.contains("rome", true, nullptr));
    EXPECT_TRUE(capital.contains("Rome", true, &found));
    EXPECT_EQ(found.utf8String(), "Rome");
}

TEST(VNDawg, NonAsciiIsSearchedByItsBytes) {
    // "é" is C3 A9: one node per byte.
    VNDawg dawg(
        image({n('\xC3', 2, true, false), n('\xA9', 0, true, true), n('x', 0, true, true)}));
    EXPECT_TRUE(dawg.contains(VNUnicodeString("\xC3\xA9"), false, nullptr));
    EXPECT_FALSE(dawg.contains(VNUnicodeString("\xC3"), false, nullptr));
    EXPECT_EQ(dawg.validate(), 5); // node 3 is not reached
}

TEST(VNDawg, NodeLevelWalk) {
    // Top level: a, b (b ends "b"); a's children: t (ends "at").
    VNDawg dawg(image({n('a', 3, false, false), n('b', 0, true, true), n('t', 0, true, true)}));
    ASSERT_EQ(dawg.nodeCount(), 4u);
    EXPECT_EQ(dawg.topLevelList(), 1u);
    std::string letters;
    dawg.forEachInList(dawg.topLevelList(),
                       [&](uint32_t, VNDawg::Node node) { letters += char(VNDawg::letter(node)); });
    EXPECT_EQ(letters, "ab");
    EXPECT_EQ(dawg.findInList(1, 'b'), 2u);
    EXPECT_EQ(dawg.findInList(1, 'z'), 0u);
    EXPECT_EQ(dawg.childOf(1), 3u);
    EXPECT_EQ(dawg.childOf(2), 0u);
    uint32_t i = 1;
    // Moves i on to the next node of the list and returns false once i is at the node marked last.
    EXPECT_TRUE(dawg.nextSibling(i));
    EXPECT_EQ(i, 2u);
    EXPECT_FALSE(dawg.nextSibling(i));
    EXPECT_TRUE(VNDawg::isEndOfWord(dawg.node(2)));
    EXPECT_TRUE(VNDawg::isLastSibling(dawg.node(2)));
    EXPECT_FALSE(VNDawg::isLastSibling(dawg.node(1)));
    EXPECT_EQ(VNDawg::firstChild(dawg.node(1)), 3u);
    EXPECT_EQ(dawgtest::decode(dawg), (std::set<std::string>{"at", "b"}));
    EXPECT_EQ(dawg.validate(), 0);
}

TEST(VNDawg, ValidateCodes) {
    // The codes seen here are 0 for a sound graph, 2 for a cycle, 3 for a node with neither child
    // nor word, 4 for an index past the last node and 5 for a node not reached. "child index N"
    // has two nodes, so N = 3 and child 3 is the first index out of range. In the last case the
    // wordless c stands in the top-level list, and the answer is 5, not 3.
    struct Case {
        const char* what;
        std::vector<VNDawg::Node> nodes;
        int code;
    } cases[] = {
        {"cat", {n('c', 2, true, false), n('a', 3, true, false), n('t', 0, true, true)}, 0},
        {"cycle", {n('c', 2, true, false), n('a', 1, true, false)}, 2},
        {"dead end", {n('c', 2, true, false), n('a', 0, true, false)}, 3},
        {"child index N", {n('c', 3, true, false), n('a', 0, true, true)}, 4},
        {"child index far", {n('c', 0xFFFFF, true, false), n('a', 0, true, true)}, 4},
        {"list runs off", {n('c', 2, true, false), n('a', 0, false, true)}, 4},
        {"unreached", {n('c', 2, true, false), n('a', 0, true, true), n('q', 0, true, true)}, 5},
        {"top-level without word", {n('c', 0, true, false), n('a', 0, true, true)}, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VNDawg(image(c.nodes)).validate(), c.code) << c.what;
}

TEST(VNDawg, HostileGraphsAreSearchedWithinTheirNodes) {
    // First-child index N, a list running off the end, a self-loop.
    VNDawg outside(image({n('c', 3, true, false), n('a', 0, true, true)}));
    EXPECT_FALSE(outside.contains("ca", false, nullptr));
    // Neither node is marked last, so looking for z passes y and would go on to node 3, which does
    // not exist.
    VNDawg runsOff(image({n('x', 0, false, false), n('y', 0, false, false)}));
    EXPECT_FALSE(runsOff.contains("z", false, nullptr));
    // Node 1 is its own child and ends a word, so every run of a's is found and the length of the
    // searched word ends the walk. Node 2 is unreached as well, but the cycle is the code
    // reported.
    VNDawg loop(image({n('a', 1, true, true), n('b', 0, true, true)}));
    EXPECT_TRUE(loop.contains(std::string(5000, 'a'), false, nullptr));
    EXPECT_EQ(loop.validate(), 2);
}

TEST(VNDawg, CopiesShareTheImage) {
    VNDawg original(catImage());
    VNDawg copy = original;
    original = VNDawg();
    EXPECT_TRUE(copy.contains("cat", false, nullptr));
}

} // namespace
