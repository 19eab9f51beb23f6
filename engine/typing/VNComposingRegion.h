#pragma once
// The composing region: the range of host text, in UTF-16 units, that the
// next composing text replaces. The typing controller keeps it as it last
// sent it; every change goes to the host at once.

class VantleListenerInterface;
class VNTextBlock;
class VNUnicodeString;

class VNComposingRegion {
public:
    // userCursorPos is the controller's user cursor, read whenever the region
    // collapses at it.
    VNComposingRegion(VantleListenerInterface& listener, const int& userCursorPos)
        : listener(listener), userCursorPos(userCursorPos) {}

    long long start() const { return composingRegionStart; }
    long long end() const { return composingRegionEnd; }

    // Stores the region and sends it.
    void set(long long start, long long end);
    // An empty region at the user cursor: what is written next is inserted
    // there.
    void collapseAtCursor() { set(userCursorPos, userCursorPos); }
    // Sends the text that replaces the region; the region then covers it.
    void setComposingText(const VNUnicodeString& text);
    // The region of a block that ends at position, after its space when it
    // has one; the space is left out unless includeSpace.
    void setComposingRegionForTextBlock(const VNTextBlock* block, int position, bool includeSpace);

private:
    VantleListenerInterface& listener;
    const int& userCursorPos;
    long long composingRegionStart = 0;
    long long composingRegionEnd = 0;
};
