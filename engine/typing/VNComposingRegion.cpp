#include "VNComposingRegion.h"

#include "VNTextBlock.h"
#include "VNUnicodeString.h"
#include "VantleListenerInterface.h"

void VNComposingRegion::set(long long start, long long end) {
    composingRegionStart = start;
    composingRegionEnd = end;
    listener.onSetComposingRegion(static_cast<int>(start), static_cast<int>(end));
}

void VNComposingRegion::setComposingText(const VNUnicodeString& text) {
    composingRegionEnd = composingRegionStart + static_cast<long long>(text.length());
    listener.onSetComposingText(text);
}

void VNComposingRegion::setComposingRegionForTextBlock(const VNTextBlock* block, int position,
                                                       bool includeSpace) {
    const int space = block->getIsSpaceEnabled() ? 1 : 0;
    const int start = position - block->getLength() - space;
    const int end = (space && !includeSpace) ? position - 1 : position;
    set(start, end);
}
