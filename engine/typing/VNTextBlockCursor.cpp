/*
 * Keeps three linked values in step with a vector of raw block pointers shared with the owner: the
 * current block, its index in the vector and an offset in its text. Mapping a host position walks
 * the blocks, adding up their lengths with spaces, and may insert an empty block or move a space
 * flag so that the cursor lands where typing can go on. Inserting or erasing blocks does not
 * adjust the cursor by itself, so it has to be pointed again afterwards. The integrity tests check
 * that the three values still agree.
 */
#include "VNTextBlockCursor.h"

#include <algorithm>

#include "VNException.h"
#include "VNTextBlock.h"
#include "VantleListenerInterface.h"

// The vector is held by reference, so it has to outlive the cursor. Nothing here checks that
// block, index and offset agree; testIntegrity does that on request.
VNTextBlockCursor::VNTextBlockCursor(std::vector<VNTextBlock*>& blocks, VNTextBlock* block,
                                     int indexInVector, int indexInBlock, BlockRetirer r)
    : currentTextBlock(block), indexOfCurrentTextBlockInVector(indexInVector),
      indexInTextBlock(indexInBlock), textBlocks(blocks), retirer(std::move(r)) {}

// The offset is moved without a range check, so the caller keeps it on a grapheme end within the
// text.
void VNTextBlockCursor::incrementIndexInTextBlock(int n, const std::string& /*reason*/) {
    indexInTextBlock += n;
}

// The order matters: the cursor drops its own pointer first, the retirer then sees the block while
// it is still alive, and the delete comes last. Callers erase the block from the vector
// beforehand, so no dangling pointer stays there.
void VNTextBlockCursor::retire(VNTextBlock* block) {
    forgetTextBlock(block);
    if (retirer) retirer(block);
    delete block;
}

// Accepts 0 up to the vector's size, where it appends. The cursor's index is not shifted, so each
// caller follows up with pointAt.
VNTextBlock* VNTextBlockCursor::insertNewBlock(int at) {
    auto* block = new VNTextBlock();
    textBlocks.insert(textBlocks.begin() + at, block);
    return block;
}

// Sets all three cursor values together so they cannot drift apart. The index must lie inside the
// vector; it is not checked.
void VNTextBlockCursor::pointAt(int indexInVector, int indexInBlock) {
    currentTextBlock = textBlocks[static_cast<size_t>(indexInVector)];
    indexOfCurrentTextBlockInVector = indexInVector;
    indexInTextBlock = indexInBlock;
}

void VNTextBlockCursor::set(VNTextBlock* block, int indexInBlock) {
    auto it = std::find(textBlocks.begin(), textBlocks.end(), block);
    // Null is tested on its own because a null entry in the vector would be found like any other.
    // The throw comes before the cursor changes.
    if (it == textBlocks.end() || block == nullptr)
        VN_THROW(PlainException, "Trying to set text block cursor to non-existant tb.");
    pointAt(static_cast<int>(it - textBlocks.begin()), indexInBlock);
}

void VNTextBlockCursor::updateTextBlockCursor(VNTextBlock* block, int indexInBlock) {
    // The block the cursor goes to survives the tidy-up even when empty: the
    // cursor would otherwise be left on a block just freed.
    cleanUpTextBlocksKeeping(block);
    // Looked up only after the tidy-up, since erasing earlier blocks shifts the ones behind them.
    auto it = std::find(textBlocks.begin(), textBlocks.end(), block);
    currentTextBlock = block;
    indexOfCurrentTextBlockInVector = static_cast<int>(it - textBlocks.begin());
    indexInTextBlock = indexInBlock;
}

void VNTextBlockCursor::cleanUpTextBlocks() {
    cleanUpTextBlocksKeeping(nullptr);
}

// Drops virgin blocks and folds empty space carriers into the block before them, leaving the kept
// block alone; null keeps none. The cursor's index and offset are not corrected here, and its
// block pointer becomes null if that block is freed, so callers have to place the cursor again.
void VNTextBlockCursor::cleanUpTextBlocksKeeping(const VNTextBlock* kept) {
    size_t i = 0;
    while (i < textBlocks.size()) {
        VNTextBlock* block = textBlocks[i];
        if (block == kept) {
            ++i;
            continue;
        }
        if (block->isVirgin()) {
            // The index stays put after an erase, because the following block has moved into this
            // slot.
            textBlocks.erase(textBlocks.begin() + static_cast<long>(i));
            retire(block);
            continue;
        }
        // A lone space moves onto the previous block if that one has none: "hi" followed by an
        // empty block with a space becomes "hi" with a space, still 3 units, so host positions do
        // not change. If the previous block already has its space, this is a second space and the
        // empty block must stay.
        if (i > 0 && block->getLength() == 0 && block->getIsSpaceEnabled()) {
            VNTextBlock* previous = textBlocks[i - 1];
            if (!previous->getIsSpaceEnabled()) {
                previous->setIsSpaceEnabled(true);
                textBlocks.erase(textBlocks.begin() + static_cast<long>(i));
                retire(block);
                continue;
            }
        }
        ++i;
    }
}

void VNTextBlockCursor::assignNewTextBlock() {
    currentTextBlock = new VNTextBlock();
    indexInTextBlock = 0;
}

// Does nothing when there is no current block or it holds neither text nor a space, so repeated
// calls do not pile up empty blocks.
void VNTextBlockCursor::closeBlockAndAssignNew() {
    if (currentTextBlock == nullptr || currentTextBlock->getLengthWithSpace() == 0) return;
    size_t next = static_cast<size_t>(indexOfCurrentTextBlockInVector) + 1;
    // An empty neighbour is reused, even one that carries a space.
    if (next < textBlocks.size() && textBlocks[next]->getLength() == 0) {
        pointAt(static_cast<int>(next), 0);
        return;
    }
    // The clamps turn an index past the end into an append. With 3 blocks and a cursor index of 5,
    // next is 6, the block goes in at 3 and the cursor points at 3.
    insertNewBlock(static_cast<int>(std::min(next, textBlocks.size())));
    pointAt(static_cast<int>(std::min(next, textBlocks.size() - 1)), 0);
}

// True for blocks that typed text must not extend: punctuation, line breaks and symbols other than
// smileys.
bool VNTextBlockCursor::dontAppendToTextBlock(const VNTextBlock* block) {
    if (block->getIsPunctuationInside() || block->isNewLineTextBlock()) return true;
    if (block->getIsSymbolsTextBlock()) return !block->isSmileyTextBlock();
    return false;
}

// Finds the first block whose end reaches the position. With "hello" plus a space and then
// "world", position 5 is offset 5 in "hello", position 6 opens a new block between the two, and
// position 11 is the end of "world".
void VNTextBlockCursor::updateToPosition(int position, VantleListenerInterface& listener) {
    cleanUpTextBlocks();
    if (textBlocks.empty()) {
        insertNewBlock(0);
        pointAt(0, 0);
        return;
    }
    // Negative positions are handled like 0.
    if (position <= 0) {
        if (!textBlocks.front()->isVirgin()) insertNewBlock(0);
        pointAt(0, 0);
        return;
    }
    int sum = 0;
    for (size_t i = 0; i < textBlocks.size(); ++i) {
        VNTextBlock* block = textBlocks[i];
        if (block == nullptr) {
            // Only an inconsistent vector gets here; the host is told and
            // typing goes on in a fresh block at the end.
            VNUnicodeString report("Didn't find text block.\n");
            report += "State = ";
            report += listener.onRequestEditorState().displayString();
            report += "\n";
            report += ("Cursor position = " + std::to_string(position) + "\n").c_str();
            for (size_t k = 0; k < textBlocks.size(); ++k) {
                if (textBlocks[k])
                    report +=
                        (textBlocks[k]->displayString(static_cast<int>(k), false) + "\n").c_str();
            }
            listener.onMessageReceived(VNMessageType_CURSOR_DIAGNOSTIC, report);
            textBlocks.erase(std::remove(textBlocks.begin(), textBlocks.end(), nullptr),
                             textBlocks.end());
            insertNewBlock(static_cast<int>(textBlocks.size()));
            pointAt(static_cast<int>(textBlocks.size()) - 1, 0);
            return;
        }
        int before = sum;
        sum += block->getLengthWithSpace();
        // A position on a boundary therefore stops at the earlier block, and the cases below
        // decide which side the cursor takes.
        if (sum < position) continue;
        int index = static_cast<int>(i);
        if (sum == position) {
            VNTextBlock* next = i + 1 < textBlocks.size() ? textBlocks[i + 1] : nullptr;
            // The cursor enters the empty block in front of its space, so no further block is
            // needed.
            if (next && next->getLength() == 0 && next->getIsSpaceEnabled()) {
                pointAt(index + 1, 0);
            } else if (!block->getIsSpaceEnabled() && !dontAppendToTextBlock(block)) {
                pointAt(index, block->getLengthWithSpace());
            } else {
                // The block is closed by its space or refuses more text, so typing needs a block
                // of its own.
                insertNewBlock(index + 1);
                pointAt(index + 1, 0);
            }
        } else {
            int offset = position - before;
            // The cursor stands between a closed block and its space, as in "." plus a space at
            // offset 1. The new block takes over the space flag, so text typed there comes before
            // the space and the total length stays the same.
            if (dontAppendToTextBlock(block) && block->getIsSpaceEnabled() &&
                offset == block->getLength()) {
                VNTextBlock* fresh = insertNewBlock(index + 1);
                block->setIsSpaceEnabled(false);
                fresh->setIsSpaceEnabled(true);
                pointAt(index + 1, 0);
            } else {
                pointAt(index, offset);
            }
        }
        return;
    }
    // The position lies beyond all the text, so the cursor goes to the very end, in a new block if
    // the last one is closed by a space.
    if (textBlocks.back()->getIsSpaceEnabled()) insertNewBlock(static_cast<int>(textBlocks.size()));
    int last = static_cast<int>(textBlocks.size()) - 1;
    pointAt(last, textBlocks.back()->getLengthWithSpace());
}

// Returns the current block, not null, when there is no earlier one, so callers must compare to
// detect that. An index equal to the vector's size is accepted and gives the last block.
VNTextBlock* VNTextBlockCursor::getPreviousTextBlock() const {
    if (textBlocks.size() <= 1 || indexOfCurrentTextBlockInVector <= 0 ||
        static_cast<size_t>(indexOfCurrentTextBlockInVector) > textBlocks.size())
        return currentTextBlock;
    return textBlocks[static_cast<size_t>(indexOfCurrentTextBlockInVector) - 1];
}

// Falls back to the current block at the end of the vector, as getPreviousTextBlock does at the
// start.
VNTextBlock* VNTextBlockCursor::getNextTextBlock() const {
    if (indexOfCurrentTextBlockInVector < 0) return currentTextBlock;
    size_t next = static_cast<size_t>(indexOfCurrentTextBlockInVector) + 1;
    if (next >= textBlocks.size()) return currentTextBlock;
    return textBlocks[next];
}

// The tests build on each other: the text is read only once the current block is known to be
// non-null and in the vector. The first test compares the vector's address, not its contents.
const char* VNTextBlockCursor::integrityFailure(const std::vector<VNTextBlock*>* blocks) const {
    if (blocks != &textBlocks)
        return "Text block cursor has lost integrity. textBlocks does not point where expected.";
    auto it = std::find(textBlocks.begin(), textBlocks.end(), currentTextBlock);
    if (currentTextBlock == nullptr || it == textBlocks.end())
        return "Text block cursor has lost integrity. currentTextBlock is not in textBlocks.";
    if (it - textBlocks.begin() != indexOfCurrentTextBlockInVector)
        return "Text block cursor has lost integrity. currentTextBlock is not at the expected "
               "position.";
    // Offsets run over 0..length of the block's text, on grapheme ends.
    const VNUnicodeString& text = currentTextBlock->getText();
    // Walks the grapheme ends until one equals the offset. For a single grapheme of two units, 0
    // and 2 pass and 1 fails; negative offsets and offsets past the end never match.
    bool onBoundary = indexInTextBlock == 0;
    for (int end = 0; !onBoundary && end < static_cast<int>(text.length());) {
        end += text.lengthOfNextGraphemeAt(end);
        onBoundary = end == indexInTextBlock;
    }
    if (!onBoundary)
        return "Text block cursor has lost integrity. indexInTB is not at a grapheme boundary.";
    return nullptr;
}

void VNTextBlockCursor::testIntegrity(const std::vector<VNTextBlock*>* blocks) const {
    if (const char* failure = integrityFailure(blocks))
        VN_THROW(TBCursorIntegrityError, "%s", failure);
}

bool VNTextBlockCursor::lostIntegrity(const std::vector<VNTextBlock*>* blocks) const {
    return integrityFailure(blocks) != nullptr;
}

// The index is clamped to the vector, and the current block is not dereferenced, so this also
// works while that pointer is null. Offset 2 in "world" after "hello" plus a space gives 6 + 2 =
// 8.
int VNTextBlockCursor::hostPosition() const {
    int position = 0;
    size_t end = std::min(textBlocks.size(),
                          static_cast<size_t>(std::max(indexOfCurrentTextBlockInVector, 0)));
    for (size_t i = 0; i < end; ++i)
        position += textBlocks[i]->getLengthWithSpace();
    return position + indexInTextBlock;
}
