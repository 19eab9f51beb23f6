#pragma once
// The typing controller's bookkeeping of what the host reports about its
// cursor and selection. The host reports every cursor move, the controller's
// own edits included; those reports are echoes and change nothing. A report
// that arrives during a batch edit is held and applied once, after it. A
// selection the host reported stays pending until the next edit deals with
// it.

#include <utility>

class VNCursorEchoTracker {
public:
    // A session that tracks cursor updates counts the echoes the controller's
    // edits will cause; one that does not notes where the cursor should be
    // instead.
    void startSession(bool trackCursorUpdates) {
        skipCursorUpdateExpectation = !trackCursorUpdates;
    }

    // The controller's edit will make the host report n more cursor updates
    // (fewer for a negative n). userCursorPos is where it leaves the cursor,
    // now the time.
    void expectCursorUpdates(int n, int userCursorPos, double now);
    int getIgnoreNextCursorUpdateCount() const { return ignoreNextCursorUpdateCount; }
    void resetIgnoreNextCursorUpdateCount() { ignoreNextCursorUpdateCount = 0; }

    // An echo is a report of a bare cursor where the controller put it, while
    // no selection is pending. absorbEcho notes it as the host's selection and
    // starts the count of expected updates again.
    bool isEcho(int start, int end, int userCursorPos) const {
        return start == end && start == userCursorPos && !hasSelectedText;
    }
    void absorbEcho(int start, int end);

    // The host's selection as it last reported it; noteSelection returns the
    // one before.
    std::pair<int, int> noteSelection(int start, int end);

    // Whether the host holds a selection that the next edit replaces.
    bool hasPendingHostSelection() const { return hasSelectedText; }
    void setPendingHostSelection(bool pending) { hasSelectedText = pending; }

    // A report that came during a batch edit. Only the last one counts.
    void deferSelectionChange(int start, int end);
    bool hasDeferredSelectionChange() const { return pendingSelectionChange; }
    // The deferred report, which is then no longer pending.
    std::pair<int, int> takeDeferredSelectionChange();
    void dropDeferredSelectionChange() { pendingSelectionChange = false; }

    // Where an untracked session expects the cursor, and when echoes were
    // last expected; kept as the controller records them, though nothing
    // reads them yet.
    std::pair<int, int> expectedSelection() const {
        return {expectedSelectionStart, expectedSelectionEnd};
    }
    double getLastExpectedUpdateTime() const { return lastExpectedUpdateTime; }

private:
    int lastSelectionStart = 0, lastSelectionEnd = 0;
    int ignoreNextCursorUpdateCount = 0;
    double lastExpectedUpdateTime = 0;
    int expectedSelectionStart = 0, expectedSelectionEnd = 0;
    bool skipCursorUpdateExpectation = true;
    // A selection the host reported, pending until an edit deals with it.
    bool hasSelectedText = false;
    // A report held during a batch edit.
    bool pendingSelectionChange = false;
    int pendingSelectionStart = 0, pendingSelectionEnd = 0;
};
