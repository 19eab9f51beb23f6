/*
 * Drives the text block cursor directly on hand-made block vectors, without a typing controller. A
 * test describes its blocks in a short notation, runs a cursor operation and compares the whole
 * model as one string, so a block wrongly added, dropped or stripped of its space shows up. The
 * cursor works on the caller's own vector, and its block pointer, vector index and offset must
 * agree with that vector.
 */
#include "VNTextBlockCursor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ExceptionMessage.h"
#include "RecordingListener.h"
#include "VNException.h"
#include "VNTextBlock.h"

namespace {

// A block, written short: text, then flags: '+' a trailing space, 'p' punctuation,
// 'S' symbols, 'e' emoji.
struct BlockShape {
    const char* text;
    const char* flags;
};

// Holds raw pointers because the cursor takes a vector of them. The cursor may put blocks into
// this vector or drop them from it, and the destructor deletes whatever it holds at the end.
struct Blocks {
    std::vector<VNTextBlock*> blocks;
    Blocks(std::initializer_list<BlockShape> shapes) : Blocks(std::vector<BlockShape>(shapes)) {}
    explicit Blocks(const std::vector<BlockShape>& shapes) {
        for (const BlockShape& s : shapes) {
            auto* b = new VNTextBlock();
            b->setTextEntered(s.text);
            std::string f = s.flags;
            b->setIsSpaceEnabled(f.find('+') != std::string::npos);
            b->setIsPunctuationInside(f.find('p') != std::string::npos);
            b->setIsSymbolsTextBlock(f.find('S') != std::string::npos);
            b->setIsEmojiTextBlock(f.find('e') != std::string::npos);
            blocks.push_back(b);
        }
    }
    ~Blocks() {
        for (VNTextBlock* b : blocks)
            delete b;
    }
    // The blocks as "text+|text" with the cursor's block marked by brackets.
    std::string show(const VNTextBlockCursor& cursor) const {
        std::string out;
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (i) out += "|";
            std::string t =
                blocks[i]->getText().utf8String() + (blocks[i]->getIsSpaceEnabled() ? "+" : "");
            if (blocks[i] == cursor.getCurrentTextBlock()) t = "[" + t + "]";
            out += t;
        }
        return out;
    }
};

// The position counts UTF-16 units of the host text, with a space flag as one unit; the offset is
// the place inside the cursor's block. In "ab+|cdefg" position 3 is two letters plus one space,
// the border between the blocks.
struct PositionCase {
    const char* name;
    std::vector<BlockShape> shapes;
    int position;
    const char* expected; // blocks afterwards, cursor block in brackets
    int offset;
};

class UpdateToPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(UpdateToPosition, PlacesTheCursor) {
    const PositionCase& c = GetParam();
    Blocks model(c.shapes);
    vantle::test::RecordingListener listener;
    VNTextBlockCursor cursor(model.blocks, nullptr, 0, 0);
    cursor.updateToPosition(c.position, listener);
    EXPECT_EQ(model.show(cursor), c.expected);
    EXPECT_EQ(cursor.getIndexInTextBlock(), c.offset);
    EXPECT_FALSE(cursor.lostIntegrity(&model.blocks));
    // Summed after the move: inserted blocks are empty and a space moved to another block keeps
    // its unit, so the total is still the host text's length. Position -4 clamps to 0, and 9 on
    // "ab+" to 3.
    int total = 0;
    for (const VNTextBlock* b : model.blocks)
        total += b->getLengthWithSpace();
    EXPECT_EQ(cursor.hostPosition(), std::clamp(c.position, 0, total));
}

// At the end of a block the cursor stays if the block can still grow (a word, an emoji run);
// otherwise it gets an empty block behind. A border before a word also gets one, unless an empty
// block is already there, as in nextEmptyWithSpace. In beforeSpaceOfPunctuation position 3 falls
// between the comma and its space, so the space moves to the new block.
INSTANTIATE_TEST_SUITE_P(
    Table, UpdateToPosition,
    ::testing::Values(
        PositionCase{"startOfSecondWord", {{"ab", "+"}, {"cdefg", ""}}, 3, "ab+|[]|cdefg", 0},
        PositionCase{"insideFirstWord", {{"ab", "+"}, {"cdefg", ""}}, 2, "[ab+]|cdefg", 2},
        PositionCase{"endOfWordWithoutSpace", {{"ab", ""}}, 2, "[ab]", 2},
        PositionCase{"endOfPunctuation", {{".", "p"}}, 1, ".|[]", 0},
        PositionCase{"frontOfText", {{"ab", ""}}, 0, "[]|ab", 0},
        PositionCase{"negativeIsFront", {{"ab", ""}}, -4, "[]|ab", 0},
        PositionCase{"emptyVector", {}, 5, "[]", 0},
        PositionCase{"beyondEndAfterSpace", {{"ab", "+"}}, 9, "ab+|[]", 0},
        PositionCase{"nextEmptyWithSpace", {{"ab", "+"}, {"", "+"}, {"c", ""}}, 3, "ab+|[+]|c", 0},
        PositionCase{
            "beforeSpaceOfPunctuation", {{"ab", ""}, {",", "p+"}, {"c", ""}}, 3, "ab|,|[+]|c", 0},
        PositionCase{"insideEmojiRun", {{"😊😊", "Se"}}, 2, "[😊😊]", 2},
        PositionCase{"endOfSmiley", {{"😊😊", "Se"}}, 4, "[😊😊]", 4},
        PositionCase{"endOfSymbols", {{"#", "S"}}, 1, "#|[]", 0}),
    [](const auto& info) { return info.param.name; });

struct CleanCase {
    const char* name;
    std::vector<BlockShape> shapes;
    const char* expected;
};

class CleanUpTextBlocks : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanUpTextBlocks, DropsEmptyBlocks) {
    const CleanCase& c = GetParam();
    Blocks model(c.shapes);
    int retired = 0;
    // The callback hears of each block that leaves the vector: virginsGo shrinks from four blocks
    // to one and so counts 3.
    VNTextBlockCursor cursor(model.blocks, nullptr, 0, 0, [&](VNTextBlock*) { ++retired; });
    size_t before = model.blocks.size();
    cursor.cleanUpTextBlocks();
    EXPECT_EQ(model.show(cursor), c.expected);
    EXPECT_EQ(static_cast<size_t>(retired), before - model.blocks.size());
}

// An empty block may go if it holds no space or if the block before can take its space. After "a+"
// it has to stay, since one flag cannot stand for two spaces; at the front there is no block to
// take it.
INSTANTIATE_TEST_SUITE_P(
    Table, CleanUpTextBlocks,
    ::testing::Values(CleanCase{"virginsGo", {{"", ""}, {"a", ""}, {"", ""}, {"", ""}}, "a"},
                      CleanCase{"spaceMergesBack", {{"a", ""}, {"", "+"}, {"b", ""}}, "a+|b"},
                      CleanCase{"doubleSpaceStays", {{"a", "+"}, {"", "+"}, {"b", ""}}, "a+|+|b"},
                      CleanCase{"leadingSpaceStays", {{"", "+"}, {"a", ""}}, "+|a"},
                      CleanCase{"allGone", {{"", ""}}, ""}),
    [](const auto& info) { return info.param.name; });

// The tidy-up frees empty blocks; the one the cursor is sent to is not among
// them, or the cursor would stand on freed memory.
TEST(TextBlockCursor, TheBlockItIsSentToSurvivesTheTidyUp) {
    Blocks model({{"a", ""}, {"", ""}, {"", ""}});
    VNTextBlockCursor cursor(model.blocks, model.blocks[0], 0, 1);
    cursor.updateTextBlockCursor(model.blocks[2], 0);
    EXPECT_EQ(model.show(cursor), "a|[]");
    EXPECT_NO_THROW(cursor.testIntegrity(&model.blocks));
}

TEST(TextBlockCursor, IntegrityFailuresNameTheirCause) {
    Blocks model({{"😊", "Se"}, {"ab", ""}});
    std::vector<VNTextBlock*> other;
    // Offset 1 lies between the two UTF-16 units of the emoji.
    VNTextBlockCursor cursor(model.blocks, model.blocks[0], 0, 1);
    auto failure = [&](const std::vector<VNTextBlock*>* v) {
        return exceptionMessage<Vantle::TBCursorIntegrityError>([&] { cursor.testIntegrity(v); });
    };
    EXPECT_EQ(failure(&model.blocks),
              "Text block cursor has lost integrity. indexInTB is not at a grapheme boundary.");
    // The offset is still bad here, yet the message names the vector: that check comes first.
    EXPECT_EQ(failure(&other),
              "Text block cursor has lost integrity. textBlocks does not point where expected.");
    cursor.set(model.blocks[1], 3); // past the end of the block
    EXPECT_TRUE(cursor.lostIntegrity(&model.blocks));
    cursor.set(model.blocks[1], 2);
    EXPECT_FALSE(cursor.lostIntegrity(&model.blocks));
    // Moves the index back to 0 but leaves the block pointer on blocks[1], so the two disagree.
    cursor.dectementVectorIndex();
    EXPECT_EQ(failure(&model.blocks), "Text block cursor has lost integrity. currentTextBlock is "
                                      "not at the expected position.");
    VNTextBlock stranger;
    EXPECT_THROW(cursor.set(&stranger, 0), Vantle::PlainException);
    EXPECT_EQ(cursor.getCurrentTextBlock(), model.blocks[1]);
}

TEST(TextBlockCursor, NeighboursAndNewBlocks) {
    Blocks model({{"ab", "+"}, {"", ""}});
    VNTextBlockCursor cursor(model.blocks, model.blocks[0], 0, 0);
    // At either end of the vector the neighbour is the current block itself, not null.
    EXPECT_EQ(cursor.getPreviousTextBlock(), model.blocks[0]);
    EXPECT_EQ(cursor.getNextTextBlock(), model.blocks[1]);
    cursor.closeBlockAndAssignNew(); // the next block is empty: it is reused
    EXPECT_EQ(cursor.getCurrentTextBlock(), model.blocks[1]);
    EXPECT_EQ(cursor.getNextTextBlock(), model.blocks[1]);
    cursor.closeBlockAndAssignNew(); // an empty current block: nothing happens
    EXPECT_EQ(model.blocks.size(), 2u);
    model.blocks[1]->setTextEntered("c");
    cursor.closeBlockAndAssignNew();
    ASSERT_EQ(model.blocks.size(), 3u);
    EXPECT_EQ(cursor.getCurrentTextBlock(), model.blocks[2]);
    EXPECT_EQ(cursor.getIndexOfCurrentTextBlockInVector(), 2);
}

// The emoji run has the symbols flag like "#" but may still grow, which is why the cursor stays in
// it at endOfSmiley and leaves "#" at endOfSymbols.
TEST(TextBlockCursor, DontAppend) {
    Blocks model({{".", "p"}, {"\n", ""}, {"#", "S"}, {"😊😊", "Se"}, {"word", ""}});
    std::vector<bool> expected{true, true, true, false, false};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(VNTextBlockCursor::dontAppendToTextBlock(model.blocks[i]), expected[i]) << i;
}

} // namespace
