/*
 * Drives a paging scroll view with simulated touches and checks where its content rests and what
 * its delegate hears. The fixture puts four 320-point pages in the window over a content view that
 * records its touches, while the delegate turns callbacks into strings that the tests compare in
 * order. A drag returns as soon as the finger lifts, so a test must advance the clock before it
 * reads the resting offset. The last test leaves scrolling aside and follows a pan recognizer on a
 * plain view.
 */
#include "AppSideTestSupport.h"

#include <UIPanGestureRecognizer.h>
#include <UIScrollView.h>

#include <cmath>
#include <sstream>

namespace vantle::test {
namespace {

std::string point(CGPoint p) {
    std::ostringstream out;
    out << p.x << "," << p.y;
    return out.str();
}

// Keeps the callbacks as strings so that a test can compare a whole sequence at once. Scroll steps
// are counted apart from the log, since their number would make an exact comparison impractical.
class Watcher : public UIScrollViewDelegate {
public:
    void scrollViewDidScroll(UIScrollView& s) override {
        ++scrolls;
        // Dragging has to stay true for as long as the content decelerates. A step that breaks
        // this adds an entry, which makes the exact log comparisons fail.
        if (s.isDecelerating() && !s.isDragging()) log.push_back("decelerating without dragging");
    }
    void scrollViewWillBeginDragging(UIScrollView&) override { log.push_back("willBeginDragging"); }
    void scrollViewWillEndDragging(UIScrollView&, CGPoint velocity, CGPoint* target) override {
        lastVelocity = velocity;
        // Logged before any replacement, so the entry shows the target the scroll view proposed,
        // not the one the delegate chose.
        log.push_back("willEndDragging " + point(*target));
        if (replaceTarget) *target = *replaceTarget;
    }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override {
        log.push_back(std::string("didEndDragging ") + (decelerate ? "decelerate" : "rest"));
    }
    void scrollViewWillBeginDecelerating(UIScrollView&) override { log.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(UIScrollView& s) override {
        log.push_back("didEndDecelerating " + point(s.contentOffset()));
    }
    void scrollViewDidEndScrollingAnimation(UIScrollView& s) override {
        log.push_back("didEndScrollingAnimation " + point(s.contentOffset()));
    }
    std::vector<std::string> log;
    int scrolls = 0;
    CGPoint lastVelocity;
    // While this is empty the proposed target stands; a value is written back through the pointer
    // and redirects the content.
    std::optional<CGPoint> replaceTarget;
};

// Tells whether the scroll view took a touch over: the view under the finger then gets a cancel in
// place of an end.
class TouchLog : public UIView {
public:
    using UIView::UIView;
    void touchesBegan(const UITouchSet&, const UIEvent*) override { log.push_back("began"); }
    void touchesEnded(const UITouchSet&, const UIEvent*) override { log.push_back("ended"); }
    void touchesCancelled(const UITouchSet&, const UIEvent*) override { log.push_back("cancelled"); }
    std::vector<std::string> log;
};

class ScrollPagingTest : public AppSideTest {
protected:
    void SetUp() override {
        AppSideTest::SetUp();
        // The view starts 40 points down, which leaves a free strip at the top of the window where
        // the pan test puts its own target.
        scroll = std::make_shared<UIScrollView>(CGRectMake(0, 40, 320, 400));
        scroll->setPagingEnabled(true);
        // Four pages give offsets from 0 to 960. The content is exactly as tall as the frame, so
        // nothing can scroll vertically.
        scroll->setContentSize(CGSizeMake(4 * 320, 400));
        scroll->setDelegate(&watcher);
        content = std::make_shared<TouchLog>(CGRectMake(0, 0, 4 * 320, 400));
        scroll->addSubview(content);
        window->addSubview(scroll);
    }
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<TouchLog> content;
    Watcher watcher;
};

// Half a page is 160 points. A slow drag of 100 falls short and returns to 0, one of 200 goes on
// to 320, and 60 points in 0.1 seconds, 600 a second, turn the page by speed alone.
TEST_F(ScrollPagingTest, ADragComesToRestOnTheNearestPageOrTheNextOneWhenFlung) {
    struct Case {
        int startPage;
        double dx;
        double seconds;
        double restsAt;
    } cases[] = {
        {0, -100, 0.5, 0},   // slow and short of half: back
        {0, -200, 0.5, 320}, // slow but past half: the next page
        {0, -60, 0.1, 320},  // a fling: the next page however short
        {1, 60, 0.1, 0},     // a fling back
        {3, -200, 0.5, 960}, // past the last page: it stays the last
        {0, 150, 0.3, 0},    // before the first page: it stays the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from page " + std::to_string(c.startPage) + " by " + std::to_string(c.dx));
        scroll->setContentOffset(CGPointMake(c.startPage * 320.0, 0));
        // The cases share one watcher, so the log must be empty here for the index below to mean
        // this drag.
        watcher.log.clear();
        drag({200, 200}, c.dx, 0, c.seconds);
        advance(UIScrollView::kPagingDecelerationDuration + 0.1);
        EXPECT_EQ(scroll->contentOffset(), CGPointMake(c.restsAt, 0));
        EXPECT_FALSE(scroll->isDragging());
        EXPECT_FALSE(scroll->isDecelerating());
        ASSERT_FALSE(watcher.log.empty());
        // Entry 0 is the start of the drag. Entry 1 already names the resting page, so the page is
        // chosen when the finger lifts, not when the motion ends.
        EXPECT_EQ(watcher.log[1], "willEndDragging " + point({c.restsAt, 0}));
    }
}

TEST_F(ScrollPagingTest, TheDelegateHearsTheDragInOrderAndDeceleratingStaysDragging) {
    drag({200, 200}, -200, 0, 0.5);
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_TRUE(scroll->isDecelerating());
    // The finger moved left at 400 points a second: the offset grows at that pace.
    EXPECT_NEAR(watcher.lastVelocity.x, 400, 1);
    EXPECT_EQ(watcher.lastVelocity.y, 0);
    // Taken after the drag, so that the scrolls made by the finger itself are left out of the
    // count.
    const int scrollsBefore = watcher.scrolls;
    advance(UIScrollView::kPagingDecelerationDuration + 0.1);
    // The deceleration goes in steps on the run loop, each one a scroll.
    EXPECT_GT(watcher.scrolls - scrollsBefore, 5);
    EXPECT_EQ(watcher.log, (std::vector<std::string>{"willBeginDragging", "willEndDragging 320,0",
                                                     "didEndDragging decelerate",
                                                     "willBeginDecelerating",
                                                     "didEndDecelerating 320,0"}));
}

TEST_F(ScrollPagingTest, WhateverTheDelegateChoosesTheContentRestsWithinItself) {
    // Beyond the content both ways: x is held to 1280 - 320 = 960, and y to 0 because the content
    // is no taller than the view.
    watcher.replaceTarget = CGPointMake(5000, 300);
    drag({200, 200}, -200, 0, 0.5);
    advance(1);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(960, 0));

    // Insets widen what the content may show.
    watcher.replaceTarget = CGPointMake(-500, 0);
    // A left inset of 30 moves the smallest x from 0 to -30, which is where the requested -500
    // ends up.
    scroll->setContentInset(UIEdgeInsetsMake(0, 30, 0, 0));
    drag({200, 200}, 200, 0, 0.5);
    advance(1);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(-30, 0));
}

TEST_F(ScrollPagingTest, ADragTakesTheTouchFromTheViewUnderItButOneAcrossTheAxisDoesNot) {
    drag({200, 200}, -100, 0, 0.3);
    EXPECT_EQ(content->log, (std::vector<std::string>{"began", "cancelled"}));
    // Lets the first drag finish decelerating, or its late callbacks would land in the log that is
    // cleared next and must stay empty.
    advance(1);

    content->log.clear();
    watcher.log.clear();
    drag({200, 200}, 0, -100, 0.3); // the content does not scroll down
    EXPECT_EQ(content->log, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(watcher.log.empty());
}

TEST_F(ScrollPagingTest, AFingerOnDeceleratingContentStopsItWhereItIs) {
    drag({200, 200}, -200, 0, 0.5);
    // The finger lifted at 200 and the content is heading for 320, so it is now somewhere in
    // between.
    advance(0.1);
    const CGPoint caught = scroll->contentOffset();
    EXPECT_GT(caught.x, 200);
    EXPECT_LT(caught.x, 320);
    down({100, 100});
    advance(1);
    up({100, 100});
    EXPECT_EQ(scroll->contentOffset(), caught);
    // Catching the content reports no end of deceleration, and a finger that does not move starts
    // no new drag.
    EXPECT_EQ(watcher.log.back(), "willBeginDecelerating");
}

TEST_F(ScrollPagingTest, OffsetObserversHearEveryChangeUntilTheyLeave) {
    std::vector<std::string> heard;
    // Only the addresses matter: each one is the key under which an observer is added and later
    // removed.
    int a = 0, b = 0;
    scroll->addContentOffsetObserver(&a, [&](UIScrollView&, CGPoint p) { heard.push_back("a " + point(p)); });
    scroll->addContentOffsetObserver(&b, [&](UIScrollView& s, CGPoint p) {
        heard.push_back("b " + point(p));
        // The observer removes itself while the notice is being delivered, and the other observer
        // must still hear the next change.
        s.removeContentOffsetObserver(&b); // once is enough
    });
    scroll->setContentOffset(CGPointMake(10, 0));
    scroll->setContentOffset(CGPointMake(10, 0)); // no change, no notice
    scroll->setContentOffset(CGPointMake(20, 0));
    scroll->removeContentOffsetObserver(&a);
    scroll->setContentOffset(CGPointMake(30, 0));
    EXPECT_EQ(heard, (std::vector<std::string>{"a 10,0", "b 10,0", "a 20,0"}));
}

TEST_F(ScrollPagingTest, AnAnimatedOffsetEndsWithTheScrollingAnimation) {
    // The offset reads as its destination at once; only the closing callback waits for the
    // animation time to pass.
    scroll->setContentOffset(CGPointMake(640, 0), true);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(640, 0));
    EXPECT_TRUE(watcher.log.empty());
    advance(UIScrollView::kScrollAnimationDuration + 0.01);
    EXPECT_EQ(watcher.log, (std::vector<std::string>{"didEndScrollingAnimation 640,0"}));
}

TEST_F(ScrollPagingTest, APanReportsItsTranslationAndVelocityFromWhereItWentDown) {
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    std::vector<std::string> seen;
    pan->addTarget(this, [&](UIGestureRecognizer& r) {
        auto& p = static_cast<UIPanGestureRecognizer&>(r);
        if (p.state() == UIGestureRecognizerState::Began) seen.push_back("began " + point(p.translationInView(nullptr)));
        if (p.state() == UIGestureRecognizerState::Ended) {
            seen.push_back("ended " + point(p.translationInView(nullptr)));
            const CGPoint v = p.velocityInView(nullptr);
            // Rounded because the text is compared exactly: 120 by 60 points in half a second make
            // 240 and 120.
            seen.push_back("velocity " + point({std::round(v.x), std::round(v.y)}));
        }
    });
    auto target = std::make_shared<UIView>(CGRectMake(0, 0, 320, 40));
    target->addGestureRecognizer(pan);
    window->addSubview(target);
    drag({10, 20}, 120, 60, 0.5);
    // It began at the first move past 10 points (the third step of 4 × 2).
    ASSERT_EQ(seen.size(), 3u);
    // Two steps reach 8,4, about 8.9 points, and three reach 12,6, about 13.4. The translation
    // counts from the touch down, so it does not start at zero.
    EXPECT_EQ(seen[0], "began 12,6");
    EXPECT_EQ(seen[1], "ended 120,60");
    EXPECT_EQ(seen[2], "velocity 240,120");
}

} // namespace
} // namespace vantle::test
