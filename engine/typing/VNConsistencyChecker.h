#pragma once
// Compares the typing controller's blocks with what the host field really
// holds, and repairs the model from the host when they differ.

#include <string>
#include <vector>

#include "VNUnicodeString.h"

class VantleListenerInterface;
class VNTextBlock;
class VNTextBlockCursor;
class VNTypingController;

class VNConsistencyChecker {
public:
    VNConsistencyChecker(VantleListenerInterface& listener, VNTypingController& controller)
        : listener(listener), typingController(controller) {}

    bool isTextBlockTextEqualsToScreenText(const VNUnicodeString& screenText) const;
    bool isTextStillValid(const VNUnicodeString& screenText,
                          const std::vector<VNTextBlock*>* blocks, VNTextBlockCursor* cursor) const;
    // The reason is diagnostic only.
    void checkTextForConsistencyAndUpdate(const std::string& reason);
    bool areSelectionPositionsValid(int oldStart, int oldEnd, int newStart, int newEnd);
    void checkCursorPositionVSnumOfTextBlocks(int position,
                                              const std::vector<VNTextBlock*>& blocks);
    void sendErrorReport(const VNUnicodeString& text);

private:
    VantleListenerInterface& listener;
    VNTypingController& typingController;
};
