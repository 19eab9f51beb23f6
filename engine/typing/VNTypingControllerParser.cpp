// Mirroring the host text as blocks.

#include <algorithm>

#include "VNLanguageData.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VNTextParser.h"
#include "VNTypingController.h"
#include "VantleListenerInterface.h"

namespace {

// The nearest grapheme boundary at or before position, inside the text.
int snapToBoundary(const VNUnicodeString& text, int position) {
    const int length = static_cast<int>(text.length());
    position = std::clamp(position, 0, length);
    int boundary = 0;
    // Walks whole graphemes from the start and stops before the one that would pass the position.
    // With a two-unit emoji at the start, position 1 gives 0 and position 2 gives 2.
    while (boundary < length) {
        int next = boundary + text.lengthOfNextGraphemeAt(boundary);
        if (next > position) break;
        boundary = next;
    }
    return boundary;
}

} // namespace

void VNTypingController::parseExistingText(const VNUnicodeString& givenText, int position,
                                           bool force) {
    VNUnicodeString text = givenText;
    // A negative position means the caller has no host state: text and cursor are both fetched,
    // and the given text is ignored.
    if (position < 0) {
        VNExternalEditorState state = listener.onRequestEditorState();
        text = state.text;
        position = state.selectionStart;
    }
    int target = snapToBoundary(text, position);

    // Blocks that already match the text are kept, as a rebuild would lose their suggestions and
    // tap points.
    if (force || !(text == getTextFromTextBlocks()) ||
        textBlockCursor->lostIntegrity(&textBlocks)) {
        GCtextBlocks();
        VNTextParser parser(languageData.punctuations);
        // The vector holds raw pointers, so ownership leaves the parser's smart pointers here.
        for (auto& block : parser.parse(text))
            textBlocks.push_back(block.release());
        // Empty text still gets one block, because the cursor must stand in one.
        if (textBlocks.empty()) textBlocks.push_back(new VNTextBlock());
        resetTextBlockCursor(textBlocks.front(), 0, 0);
    }
    textChangedOutside = false;
    userCursorPos = target;
    textBlockCursor->updateToPosition(target, listener);
    // A host cursor inside a grapheme is put on the boundary before it.
    if (target != position) moveCursorToPosition(target);
    underlineCurrentTextBlock(false);
    echoTracker.resetIgnoreNextCursorUpdateCount();
}
