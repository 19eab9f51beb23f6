/*
 * Checks when a view controller makes its view, and in what order it and its children hear about
 * layout, appearance, parenting and traits. A controller that logs its callbacks writes to the
 * fixture's log, and tests compare the whole log after each step, clearing it in between so that
 * earlier calls do not count. The screen and device are shared objects, which the traits test
 * changes and then sets to known values.
 */
#include "LayerTestSupport.h"

#include <UIScreen.h>
#include <UIViewController.h>

#include <string>
#include <vector>

namespace vantle::test {
namespace {

using Log = std::vector<std::string>;

// Logs "<name> <callback>" as each callback runs. Parent and child share one log, so the order
// between them can be checked as well.
class LoggingController : public UIViewController {
public:
    LoggingController(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void loadView() override {
        note("loadView");
        // The base class makes the default view; the note comes first so that the log shows
        // loadView before viewDidLoad.
        UIViewController::loadView();
    }
    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override {
        note("willDisappear");
        // Runs inside the callback, after its log line, so a test can change the hierarchy in the
        // middle of a transition.
        if (onWillDisappear) onWillDisappear();
    }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    void viewWillLayoutSubviews() override { note("willLayout"); }
    void viewDidLayoutSubviews() override { note("didLayout"); }
    void willMoveToParentViewController(UIViewController* p) override {
        // A null parent means the controller is being taken out of its parent.
        note(p ? "willMove" : "willLeave");
    }
    void didMoveToParentViewController(UIViewController* p) override {
        note(p ? "didMove" : "didLeave");
    }
    void traitCollectionDidChange(const UITraitCollection*) override { note("traits"); }
    std::function<void()> onWillDisappear;

private:
    void note(const std::string& what) { log_.push_back(name_ + " " + what); }
    std::string name_;
    Log& log_;
};

class ViewControllerTest : public LayerTest {
protected:
    Log log;
};

TEST_F(ViewControllerTest, TheViewIsMadeOnceWhenFirstAskedForAndTellsItsController) {
    auto c = std::make_shared<LoggingController>("c", log);
    EXPECT_FALSE(c->isViewLoaded());
    // Holding the view here keeps it alive when it is later handed from one controller to another.
    const std::shared_ptr<UIView> view = c->view();
    c->view();
    EXPECT_EQ(log, (Log{"c loadView", "c viewDidLoad"}));
    EXPECT_EQ(view->frame(), UIScreen::mainScreen().bounds());
    EXPECT_EQ(view->viewController(), c.get());

    log.clear();
    view->setNeedsLayout();
    // Runs the pending layout at once, without waiting for the run loop.
    view->layoutIfNeeded();
    EXPECT_EQ(log, (Log{"c willLayout", "c didLayout"}));

    // A view handed to another controller is that one's.
    auto other = std::make_shared<UIViewController>();
    // Taking the view over also leaves the first controller without one, so it reports its view as
    // not loaded.
    other->setView(view);
    EXPECT_EQ(view->viewController(), other.get());
    EXPECT_FALSE(c->isViewLoaded());
}

TEST_F(ViewControllerTest, ARepeatedChildAddChangesNothingAndAppearanceReachesChildren) {
    auto parent = std::make_shared<LoggingController>("parent", log);
    auto child = std::make_shared<LoggingController>("child", log);
    parent->addChildViewController(child);
    parent->addChildViewController(child);
    EXPECT_EQ(parent->childViewControllers().size(), 1u);
    EXPECT_EQ(child->parentViewController(), parent.get());
    // One willMove for two adds, and no didMove: as in UIKit, adding a child leaves that second
    // call to the container.
    EXPECT_EQ(log, (Log{"child willMove"}));

    log.clear();
    // The arguments are appearing and animated. Beginning the transition sends the "will"
    // callbacks and ending it sends the "did" ones, parent before child.
    parent->beginAppearanceTransition(true, false);
    parent->endAppearanceTransition();
    EXPECT_EQ(log, (Log{"parent willAppear", "child willAppear", "parent didAppear",
                        "child didAppear"}));

    // A child let go of while the parent disappears hears nothing more.
    log.clear();
    // The hook fires after the parent's own willDisappear and before the child's turn, so the
    // child must get neither willDisappear nor didDisappear. Direct removal sends didLeave without
    // a willLeave.
    parent->onWillDisappear = [&] { child->removeFromParentViewController(); };
    parent->beginAppearanceTransition(false, true);
    parent->endAppearanceTransition();
    EXPECT_EQ(log, (Log{"parent willDisappear", "child didLeave", "parent didDisappear"}));
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(parent->childViewControllers().empty());

    // Moving to another parent leaves the first one.
    auto second = std::make_shared<UIViewController>();
    parent->addChildViewController(child);
    log.clear();
    second->addChildViewController(child);
    // Unlike direct removal, a move to a new parent sends willLeave as well, and the old parent is
    // left before the new one is announced.
    EXPECT_EQ(log, (Log{"child willLeave", "child didLeave", "child willMove"}));
    EXPECT_TRUE(parent->childViewControllers().empty());
}

TEST_F(ViewControllerTest, TraitsFollowTheScreenAndChangesReachTheChildren) {
    struct Case {
        UIUserInterfaceIdiom idiom;
        CGSize size;
        UIUserInterfaceSizeClass across, down;
    } cases[] = {
        {UIUserInterfaceIdiom::Phone, {375, 667}, UIUserInterfaceSizeClass::Compact,
         UIUserInterfaceSizeClass::Regular},
        {UIUserInterfaceIdiom::Phone, {667, 375}, UIUserInterfaceSizeClass::Compact,
         UIUserInterfaceSizeClass::Compact},
        {UIUserInterfaceIdiom::Phone, {736, 414}, UIUserInterfaceSizeClass::Regular,
         UIUserInterfaceSizeClass::Compact},
        {UIUserInterfaceIdiom::Pad, {1024, 768}, UIUserInterfaceSizeClass::Regular,
         UIUserInterfaceSizeClass::Regular},
    };
    // Size classes depend on idiom and size together: a phone 667 wide is still compact across,
    // one 736 wide is regular, and a pad is regular both ways.
    for (const auto& c : cases) {
        UIDevice::currentDevice().setUserInterfaceIdiom(c.idiom);
        UIScreen::mainScreen().setBounds({{0, 0}, c.size});
        const UITraitCollection t = UIScreen::mainScreen().traitCollection();
        EXPECT_EQ(t.horizontalSizeClass, c.across) << c.size.width;
        EXPECT_EQ(t.verticalSizeClass, c.down) << c.size.width;
        EXPECT_EQ(t.userInterfaceIdiom, c.idiom);
        EXPECT_EQ(t.displayScale, 1);
    }
    // The loop ends on a pad in landscape, so the steps below need the phone in portrait put back
    // first.
    UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::Phone);
    UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 375, 667));

    auto parent = std::make_shared<LoggingController>("parent", log);
    auto child = std::make_shared<LoggingController>("child", log);
    parent->addChildViewController(child);
    log.clear();
    parent->setTraitCollection(UIScreen::mainScreen().traitCollection()); // unchanged
    // Turning the phone changes only the vertical class, from regular to compact; that one
    // difference is enough to notify parent and child, once each.
    UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 667, 375));
    parent->setTraitCollection(UIScreen::mainScreen().traitCollection());
    EXPECT_EQ(log, (Log{"parent traits", "child traits"}));
    // The child was never given traits directly, so the new value must have come down from its
    // parent.
    EXPECT_EQ(child->traitCollection().verticalSizeClass, UIUserInterfaceSizeClass::Compact);
}

} // namespace
} // namespace vantle::test
