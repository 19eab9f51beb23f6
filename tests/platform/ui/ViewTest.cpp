/*
 * Checks view geometry, the view tree, hit testing, point conversion, layout passes and the device
 * idiom against literal expected values. Simple tests build their views on the spot; the hit-test
 * fixture builds one tree in SetUp, which its two tests share and then adjust. Where callbacks
 * matter, local subclasses of UIView write names into a common Log, so one list comparison checks
 * both which calls came and in what order. Those subclasses need their log pointer set before the
 * tree enters a window or is laid out.
 */
#include "UITestSupport.h"

#include <UIDevice.h>

namespace vantle::test {
namespace {

TEST(ViewGeometryTest, FrameCenterAndBoundsStayConsistent) {
    // The center is the origin plus half the size: 10 + 100/2 = 60 and 20 + 50/2 = 45.
    auto view = std::make_shared<UIView>(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(view->center(), CGPointMake(60, 45));
    EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));
    // Moving the center keeps the size, so the origin lands at 0 - 100/2 = -50 and 0 - 50/2 = -25.
    view->setCenter(CGPointMake(0, 0));
    EXPECT_EQ(view->frame(), CGRectMake(-50, -25, 100, 50));
    // A scrolled bounds origin moves the content, not the view.
    view->setBounds(CGRectMake(30, 0, 200, 50));
    // A new bounds size grows the view around its center, still (0,0), so a width of 200 puts the
    // left edge at -100. The bounds origin of 30 leaves no trace in the frame.
    EXPECT_EQ(view->frame(), CGRectMake(-100, -25, 200, 50));
    // Values above 1 are clamped when set, not kept.
    view->setAlpha(3);
    EXPECT_EQ(view->alpha(), 1.0);
}

TEST(ViewHierarchyTest, AddingMovesRemovingReleasesAndOrderCanChange) {
    auto a = std::make_shared<UIView>();
    auto b = std::make_shared<UIView>();
    auto child = std::make_shared<UIView>();
    // Watches the child's lifetime without extending it, so the end of the test can tell whether
    // the tree was its last owner.
    std::weak_ptr<UIView> weakChild = child;
    a->addSubview(child);
    // There is no removal from a first: adding to a new parent has to take the view out of the old
    // one, since a view has a single superview.
    b->addSubview(child);
    EXPECT_TRUE(a->subviews().empty());
    EXPECT_EQ(child->superview(), b.get());
    EXPECT_TRUE(child->isDescendantOfView(b.get()));
    EXPECT_FALSE(child->isDescendantOfView(a.get()));

    auto second = std::make_shared<UIView>();
    second->setTag(7);
    // Index 0 is the back of the stacking order, so front() is the rearmost view and back() the
    // topmost.
    b->insertSubview(second, 0);
    EXPECT_EQ(b->subviews().front(), second);
    b->bringSubviewToFront(second.get());
    EXPECT_EQ(b->subviews().back(), second);
    b->sendSubviewToBack(second.get());
    EXPECT_EQ(b->subviews().front(), second);
    EXPECT_EQ(b->viewWithTag(7), second.get());
    EXPECT_EQ(b->viewWithTag(8), nullptr);

    // From here b holds the only lasting reference. lock() makes a temporary owner that keeps the
    // child alive while it removes itself; it dies with the statement, so the weak pointer has
    // expired on the next line.
    child.reset();
    weakChild.lock()->removeFromSuperview();
    EXPECT_TRUE(weakChild.expired());
    EXPECT_EQ(b->subviews().size(), 1u);
}

TEST(ViewHierarchyTest, WindowNoticesReachTheWholeSubtree) {
    struct WindowWatcher : UIView {
        Log* log = nullptr;
        std::string name;
        // The coming window is known only from the argument, null on leaving; by the time of
        // didMoveToWindow, window() already gives the new state.
        void willMoveToWindow(UIWindow* w) override { log->push_back(name + (w ? " will in" : " will out")); }
        void didMoveToWindow() override { log->push_back(name + (window() ? " in" : " out")); }
    };
    Log log;
    auto window = std::make_shared<UIWindow>();
    auto parent = std::make_shared<WindowWatcher>();
    auto child = std::make_shared<WindowWatcher>();
    parent->log = child->log = &log;
    parent->name = "parent";
    child->name = "child";
    parent->addSubview(child);
    // Joining two views that are both outside a window changes neither one's window, so no notice
    // is due.
    EXPECT_TRUE(log.empty());
    window->addSubview(parent);
    parent->removeFromSuperview();
    // The "will" notices go through the whole subtree, parent first, before the first "did" notice
    // is sent.
    EXPECT_EQ(log, (Log{"parent will in", "child will in", "parent in", "child in",
                        "parent will out", "child will out", "parent out", "child out"}));
}

class HitTestTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // pad (20,100 280x200) holds keys; over it, a hidden sheet; overlay
        // takes no touches at all.
        pad = std::make_shared<UIView>(CGRectMake(20, 100, 280, 200));
        left = std::make_shared<UIView>(CGRectMake(0, 0, 140, 200));
        right = std::make_shared<UIView>(CGRectMake(140, 0, 140, 200));
        inner = std::make_shared<UIView>(CGRectMake(10, 10, 50, 50));
        outside = std::make_shared<UIView>(CGRectMake(0, 200, 100, 50)); // beyond pad's bounds
        hidden = std::make_shared<UIView>(CGRectMake(0, 0, 320, 100));
        faint = std::make_shared<UIView>(CGRectMake(200, 300, 120, 100));
        inert = std::make_shared<UIView>(CGRectMake(0, 400, 320, 80));
        inertChild = std::make_shared<UIView>(CGRectMake(0, 0, 320, 80));
        window->addSubview(pad);
        pad->addSubview(left);
        pad->addSubview(right);
        right->addSubview(inner);
        pad->addSubview(outside);
        window->addSubview(hidden);
        hidden->setHidden(true);
        window->addSubview(faint);
        // Just under 0.01, the alpha from which a view takes touches.
        faint->setAlpha(0.009);
        window->addSubview(inert);
        // The child stays interactive itself, so a miss there shows that the parent's switch cuts
        // off its whole subtree.
        inert->addSubview(inertChild);
        inert->setUserInteractionEnabled(false);
    }
    // Held here so that the raw pointers the tests compare with stay valid through the test.
    std::shared_ptr<UIView> pad, left, right, inner, outside, hidden, faint, inert, inertChild;
};

TEST_F(HitTestTest, FindsTheDeepestViewThatTakesTouches) {
    struct Case {
        CGPoint point; // in the window
        UIView* expected;
    };
    // Traced through the tree: (165,105) is (5,5) in right, short of inner's origin at (10,10), so
    // right itself answers. (170,120) is (10,20) in right and (0,10) in inner, on inner's left
    // edge, which counts as inside.
    std::vector<Case> cases = {
        {{30, 110}, left.get()},
        {{165, 105}, right.get()},
        {{170, 120}, inner.get()},   // nested: right (160,100) + inner (10,10)
        {{159.99, 110}, left.get()}, // edges belong to the view on their right
        {{160, 110}, right.get()},
        {{30, 320}, window.get()},   // outside pad's bounds, so its subview is not reached
        {{30, 50}, window.get()},    // the hidden sheet is skipped
        {{250, 350}, window.get()},  // so is one that is nearly transparent
        {{30, 450}, window.get()},   // and a non-interactive one with its subviews
        {{-1, 10}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window->hitTest(c.point, nullptr), c.expected) << c.point.x << "," << c.point.y;
    }
    faint->setAlpha(0.01);
    EXPECT_EQ(window->hitTest({250, 350}, nullptr), faint.get());
}

TEST_F(HitTestTest, PointsConvertBetweenViewsThroughScrolledBounds) {
    // A null target means window coordinates: 20 + 140 + 10 = 170 and 100 + 0 + 10 = 110.
    EXPECT_EQ(inner->convertPoint({0, 0}, nullptr), CGPointMake(170, 110));
    // The point is (175,115) in the window; less left's origin (20,100) that makes (155,15).
    EXPECT_EQ(inner->convertPoint({5, 5}, left.get()), CGPointMake(155, 15));
    EXPECT_EQ(left->convertPointFromView({5, 5}, inner.get()), CGPointMake(155, 15));
    // Scrolling pad's content by 40 to the right moves every subview left.
    pad->setBounds(CGRectMake(40, 0, 280, 200));
    EXPECT_EQ(inner->convertPoint({0, 0}, window.get()), CGPointMake(130, 110));
    // Hit testing has to follow the scroll as well: inner now starts at (130,110), so this point
    // is (5,5) inside it.
    EXPECT_EQ(window->hitTest({135, 115}, nullptr), inner.get());
    CGPoint back = inner->convertPointFromView(inner->convertPoint({3, 4}, outside.get()), outside.get());
    EXPECT_EQ(back, CGPointMake(3, 4));
    EXPECT_EQ(inner->convertRect(CGRectMake(1, 2, 3, 4), nullptr), CGRectMake(131, 112, 3, 4));
}

TEST(ViewLayoutTest, LayoutRunsWhereAskedParentsFirstAndOnceUntilAskedAgain) {
    struct Laying : UIView {
        Log* log = nullptr;
        std::string name;
        void layoutSubviews() override { log->push_back(name); }
    };
    Log log;
    auto parent = std::make_shared<Laying>();
    auto child = std::make_shared<Laying>();
    parent->log = child->log = &log;
    parent->name = "parent";
    child->name = "child";
    parent->addSubview(child);
    // New views start out needing layout, so both run without being marked.
    parent->layoutIfNeeded();
    EXPECT_EQ(log, (Log{"parent", "child"}));
    parent->layoutIfNeeded();
    EXPECT_EQ(log.size(), 2u);
    // Only the child is marked, yet a pass asked of the parent still reaches it, without laying
    // out the parent again.
    child->setFrame(CGRectMake(5, 5, 10, 10)); // a new size asks for layout
    parent->layoutIfNeeded();
    EXPECT_EQ(log.back(), "child");
    child->setCenter(CGPointMake(1, 1)); // a move does not
    // Marks the parent alone. The last entry is then a single "parent", which proves that moving
    // the child did not mark it.
    parent->setNeedsLayout();
    parent->layoutIfNeeded();
    EXPECT_EQ(log, (Log{"parent", "child", "child", "parent"}));
}

TEST(DeviceTest, APhoneUnlessSetToPad) {
    EXPECT_EQ(UIDevice::currentDevice().userInterfaceIdiom(), UIUserInterfaceIdiom::Phone);
    EXPECT_FALSE(deviceIsPad());
    // The idiom lives on the shared current device, so the default has to be checked before this
    // call changes it.
    UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::Pad);
    EXPECT_TRUE(deviceIsPad());
}

} // namespace
} // namespace vantle::test
