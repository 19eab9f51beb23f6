#include "VNCursorEchoTracker.h"

void VNCursorEchoTracker::expectCursorUpdates(int n, int userCursorPos, double now) {
    if (skipCursorUpdateExpectation) {
        expectedSelectionStart = userCursorPos;
        expectedSelectionEnd = userCursorPos;
        return;
    }
    ignoreNextCursorUpdateCount += n;
    lastExpectedUpdateTime = now;
}

void VNCursorEchoTracker::absorbEcho(int start, int end) {
    lastSelectionStart = start;
    lastSelectionEnd = end;
    ignoreNextCursorUpdateCount = 0;
}

std::pair<int, int> VNCursorEchoTracker::noteSelection(int start, int end) {
    std::pair<int, int> before{lastSelectionStart, lastSelectionEnd};
    lastSelectionStart = start;
    lastSelectionEnd = end;
    return before;
}

void VNCursorEchoTracker::deferSelectionChange(int start, int end) {
    pendingSelectionChange = true;
    pendingSelectionStart = start;
    pendingSelectionEnd = end;
}

std::pair<int, int> VNCursorEchoTracker::takeDeferredSelectionChange() {
    pendingSelectionChange = false;
    return {pendingSelectionStart, pendingSelectionEnd};
}
