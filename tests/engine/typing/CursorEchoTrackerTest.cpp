/*
 * Checks two helpers that follow the host's cursor and composing text, each built alone without a
 * controller. The tracker takes the updates an edit is expected to cause, the selections the host
 * reports and the reports held back during a batch, and the tests read its counts and pairs back
 * after each step. The region is given a listener and a reference to a cursor variable, so its
 * tests compare its own bounds with the calls the listener recorded.
 */
#include <gtest/gtest.h>

#include <utility>

#include "RecordingListener.h"
#include "VNComposingRegion.h"
#include "VNCursorEchoTracker.h"
#include "VNTextBlock.h"

namespace {

using Range = std::pair<int, int>;

TEST(CursorEchoTracker, ATrackedSessionCountsTheEchoesItsEditsCause) {
    VNCursorEchoTracker tracker;
    tracker.startSession(true);
    tracker.expectCursorUpdates(3, 10, 1.5);
    // A start of -1 counts like any other edit, and the later time, 2.5, replaces 1.5.
    tracker.expectCursorUpdates(-1, 9, 2.5);
    EXPECT_EQ(tracker.getIgnoreNextCursorUpdateCount(), 2);
    EXPECT_EQ(tracker.getLastExpectedUpdateTime(), 2.5);
    tracker.resetIgnoreNextCursorUpdateCount();
    EXPECT_EQ(tracker.getIgnoreNextCursorUpdateCount(), 0);
}

TEST(CursorEchoTracker, AnUntrackedSessionNotesWhereTheCursorShouldBeInstead) {
    VNCursorEchoTracker tracker;
    tracker.startSession(false);
    // Without tracking, the second position, 10, is kept as an empty selection {10, 10}; the count
    // and the time stay at 0, so 1.5 is not stored.
    tracker.expectCursorUpdates(3, 10, 1.5);
    EXPECT_EQ(tracker.getIgnoreNextCursorUpdateCount(), 0);
    EXPECT_EQ(tracker.expectedSelection(), (Range{10, 10}));
    EXPECT_EQ(tracker.getLastExpectedUpdateTime(), 0);
}

TEST(CursorEchoTracker, OnlyABareCursorWhereTheControllerPutItIsAnEcho) {
    const struct {
        const char* what;
        int start, end;
        bool pendingSelection;
        bool echo;
    } cases[] = {
        {"the cursor where it was put", 4, 4, false, true},
        {"the cursor elsewhere", 5, 5, false, false},
        {"a selection ending there", 2, 4, false, false},
        {"the cursor there while a selection is pending", 4, 4, true, false},
    };
    for (const auto& c : cases) {
        VNCursorEchoTracker tracker;
        tracker.setPendingHostSelection(c.pendingSelection);
        // The third argument is where the controller has its cursor, 4 in each case. Start and end
        // must both equal it, and a pending selection rules an echo out even then.
        EXPECT_EQ(tracker.isEcho(c.start, c.end, 4), c.echo) << c.what;
    }

    VNCursorEchoTracker tracker;
    tracker.startSession(true);
    tracker.expectCursorUpdates(2, 4, 1);
    // Absorbing uses up the one expected update, so the count goes from 1 to 0, and it also stores
    // {4, 4} as the last report. noteSelection returns the report before the one it is given,
    // which is how the next two lines can see this.
    tracker.absorbEcho(4, 4);
    EXPECT_EQ(tracker.getIgnoreNextCursorUpdateCount(), 0);
    EXPECT_EQ(tracker.noteSelection(7, 9), (Range{4, 4})) << "the echo became the last report";
    EXPECT_EQ(tracker.noteSelection(0, 0), (Range{7, 9}));
}

TEST(CursorEchoTracker, OfTheReportsDuringABatchTheLastIsAppliedOnce) {
    VNCursorEchoTracker tracker;
    EXPECT_FALSE(tracker.hasDeferredSelectionChange());
    tracker.deferSelectionChange(1, 1);
    // There is room for one report only: {3, 6} overwrites {1, 1}. Taking it also empties the
    // slot, so it can't be applied twice.
    tracker.deferSelectionChange(3, 6);
    ASSERT_TRUE(tracker.hasDeferredSelectionChange());
    EXPECT_EQ(tracker.takeDeferredSelectionChange(), (Range{3, 6}));
    EXPECT_FALSE(tracker.hasDeferredSelectionChange());

    tracker.deferSelectionChange(2, 2);
    tracker.dropDeferredSelectionChange();
    EXPECT_FALSE(tracker.hasDeferredSelectionChange());
}

TEST(ComposingRegion, SendsEveryChangeAndCollapsesAtTheCursorOfTheMoment) {
    vantle::test::RecordingListener listener;
    int cursor = 2;
    VNComposingRegion region(listener, cursor);
    region.set(1, 4);
    region.setComposingText("hello");
    EXPECT_EQ(region.start(), 1);
    EXPECT_EQ(region.end(), 6) << "the region covers what replaced it";
    // The region was built before this change and still collapses at 7, so it reads the caller's
    // variable at the time of the call. That variable must outlive the region.
    cursor = 7;
    region.collapseAtCursor();
    EXPECT_EQ(region.start(), 7);
    EXPECT_EQ(region.end(), 7);
    EXPECT_EQ(listener.calls(), (std::vector<std::string>{"onSetComposingRegion(1,4)",
                                                          "onSetComposingText(\"hello\")",
                                                          "onSetComposingRegion(7,7)"}));
}

TEST(ComposingRegion, ABlockEndingAtAPositionCoversItsTextAndMaybeItsSpace) {
    const struct {
        bool space, includeSpace;
        Range region;
    } cases[] = {
        {false, false, {7, 10}},
        {false, true, {7, 10}},
        {true, false, {6, 9}},
        {true, true, {6, 10}},
    };
    for (const auto& c : cases) {
        vantle::test::RecordingListener listener;
        int cursor = 0;
        VNComposingRegion region(listener, cursor);
        VNTextBlock block;
        block.setTextEntered("abc");
        block.setIsSpaceEnabled(c.space);
        // The block ends at 10. "abc" alone starts at 7; with its space the block is four long and
        // starts at 6, and the region ends at 9 or 10 depending on includeSpace. For a block
        // without a space the flag changes nothing.
        region.setComposingRegionForTextBlock(&block, 10, c.includeSpace);
        EXPECT_EQ((Range{int(region.start()), int(region.end())}), c.region)
            << c.space << c.includeSpace;
    }
}

} // namespace
