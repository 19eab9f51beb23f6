#pragma once
// Ties the host field's cursor to the typing controller's vector of text
// blocks: which block the cursor is in, where that block stands in the vector
// and the UTF-16 offset inside the block's text. It also keeps the vector
// tidy and maps host positions to blocks.

#include <functional>
#include <string>
#include <vector>

class VNTextBlock;
class VantleListenerInterface;

class VNTextBlockCursor {
public:
    // Every block this cursor frees passes through the retirer first, so the
    // owner can drop the references it keeps to it. Without one, blocks are
    // simply deleted.
    using BlockRetirer = std::function<void(VNTextBlock*)>;

    VNTextBlockCursor(std::vector<VNTextBlock*>& textBlocks, VNTextBlock* block, int indexInVector,
                      int indexInBlock, BlockRetirer retirer = {});

    VNTextBlock* getCurrentTextBlock() const { return currentTextBlock; }
    int getIndexOfCurrentTextBlockInVector() const { return indexOfCurrentTextBlockInVector; }
    int getIndexInTextBlock() const { return indexInTextBlock; }
    std::vector<VNTextBlock*>& getTextBlocks() const { return textBlocks; }

    void setIndexInTextBlock(int index) { indexInTextBlock = index; }
    void incrementIndexInTextBlock(int n, const std::string& reason);
    void decrementIndexInTextBlock(int n) { indexInTextBlock -= n; }
    void dectementVectorIndex() { --indexOfCurrentTextBlockInVector; }

    void set(VNTextBlock* block, int indexInBlock);
    void updateTextBlockCursor(VNTextBlock* block, int indexInBlock);
    void cleanUpTextBlocks();
    // The new block is not put into the vector; the caller inserts it.
    void assignNewTextBlock();
    void closeBlockAndAssignNew();
    static bool dontAppendToTextBlock(const VNTextBlock* block);
    void updateToPosition(int position, VantleListenerInterface& listener);

    VNTextBlock* getPreviousTextBlock() const;
    VNTextBlock* getNextTextBlock() const;

    void testIntegrity(const std::vector<VNTextBlock*>* blocks) const;
    bool lostIntegrity(const std::vector<VNTextBlock*>* blocks) const;

    // Host position of the cursor: everything before the current block, with
    // spaces, plus the offset inside it.
    int hostPosition() const;

    // Called by the owner when it frees a block itself.
    void forgetTextBlock(const VNTextBlock* block) {
        if (currentTextBlock == block) currentTextBlock = nullptr;
    }

private:
    void retire(VNTextBlock* block);
    void cleanUpTextBlocksKeeping(const VNTextBlock* kept);
    VNTextBlock* insertNewBlock(int at);
    void pointAt(int indexInVector, int indexInBlock);
    // The first failed integrity test's text, or null when all pass.
    const char* integrityFailure(const std::vector<VNTextBlock*>* blocks) const;

    VNTextBlock* currentTextBlock;
    int indexOfCurrentTextBlockInVector;
    int indexInTextBlock;
    std::vector<VNTextBlock*>& textBlocks;
    BlockRetirer retirer;
};
