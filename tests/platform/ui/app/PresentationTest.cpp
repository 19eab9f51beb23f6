/*
 * Checks modal presentation, changes of screen size and associated objects on view controllers.
 * The fixture shows a root controller with one child, lets them appear and clears the log, so each
 * list holds only what the test caused. Logged controllers record their appearance and transition
 * callbacks in that shared log, and the order of entries is the main thing checked. Animations end
 * only when the test advances the virtual clock.
 */
#include "AppSideTestSupport.h"

#include <CAAnimation.h>
#include <UIApplication.h>
#include <UIViewController.h>

#include <utility>

namespace vantle::test {
namespace {

class Logged : public UIViewController {
public:
    Logged(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void viewWillAppear(bool) override { log_.push_back(name_ + " willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }
    void viewWillTransitionToSize(CGSize size, UIViewControllerTransitionCoordinator& c) override {
        log_.push_back(name_ + " willTransitionTo " + std::to_string(int(size.width)));
        c.animateAlongsideTransition(
            [this](const auto& ctx) {
                // Notes the main screen's width at the time of the call, to show that the screen
                // has its new size before the views are animated.
                log_.push_back(name_ + " alongside " + std::to_string(int(ctx.targetSize.width)) +
                               " screen " + std::to_string(int(UIScreen::mainScreen().bounds().size.width)));
            },
            [this](const auto&) { log_.push_back(name_ + " transitioned"); });
        // Called last, so this controller's entry comes before its children's. In UIKit the base
        // method passes the new size on to them, so without it the child would hear nothing.
        UIViewController::viewWillTransitionToSize(size, c);
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class PresentationTest : public AppSideTest {
protected:
    void SetUp() override {
        AppSideTest::SetUp();
        root = std::make_shared<Logged>("root", log);
        child = std::make_shared<Logged>("child", log);
        // The child is joined both as a controller and as a view, so that it can hear of what
        // happens to the root.
        root->addChildViewController(child);
        root->view()->addSubview(child->view());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        settle();
        log.clear();
    }
    std::vector<std::string> log;
    std::shared_ptr<Logged> root, child;
};

TEST_F(PresentationTest, APresentationComesOverTheRootAndEndsWhenItsAnimationDoes) {
    auto modal = std::make_shared<Logged>("modal", log);
    bool done = false;
    // Asked from a child: the window's root presents.
    child->presentViewController(modal, true, [&] { done = true; });
    EXPECT_EQ(root->presentedViewController(), modal.get());
    EXPECT_EQ(modal->presentingViewController(), root.get());
    EXPECT_TRUE(modal->isBeingPresented());
    EXPECT_EQ(modal->view()->superview(), window.get());
    EXPECT_EQ(modal->view()->frame(), window->bounds()); // its final place, animated there
    // Half the duration leaves the completion waiting; the next advance brings the total to one
    // and a half.
    advance(UIViewController::kPresentationDuration / 2);
    EXPECT_FALSE(done);
    advance(UIViewController::kPresentationDuration);
    EXPECT_TRUE(done);
    // The child did not take part itself, but hears what the root hears, right after it.
    EXPECT_EQ(log, (std::vector<std::string>{"modal willAppear", "root willDisappear", "child willDisappear",
                                             "modal didAppear", "root didDisappear", "child didDisappear"}));

    log.clear();
    modal->dismissViewControllerAnimated(true);
    advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(modal->view()->superview(), nullptr);
    // The leaving modal comes first here, while in the presentation above the arriving one did:
    // both ways, the modal leads.
    EXPECT_EQ(log, (std::vector<std::string>{"modal willDisappear", "root willAppear", "child willAppear",
                                             "modal didDisappear", "root didAppear", "child didAppear"}));
}

TEST_F(PresentationTest, ASecondPresentationIsRefusedWithAWarning) {
    auto first = std::make_shared<Logged>("first", log);
    auto second = std::make_shared<Logged>("second", log);
    root->presentViewController(first, false);
    // The first controller is itself presented by the root, so asking it counts as asking a root
    // that is already busy. With the next call that makes two refusals and two warnings.
    first->presentViewController(second, false); // from the presented one too
    root->presentViewController(second, true);
    settle();
    EXPECT_EQ(root->presentedViewController(), first.get());
    EXPECT_EQ(first->presentedViewController(), nullptr);
    // The refusal comes before the second controller's view is loaded, so a refused screen leaves
    // nothing behind.
    EXPECT_FALSE(second->isViewLoaded());
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("which is already presenting"), std::string::npos);

    // Once it is gone, another may come.
    first->dismissViewControllerAnimated(false);
    // Lets the dismissal finish, since the root is free to present again only after that.
    settle();
    root->presentViewController(second, false);
    EXPECT_EQ(root->presentedViewController(), second.get());
}

// A presenter that presents its next screen as soon as it appears again.
class Chaining : public Logged {
public:
    using Logged::Logged;
    void viewDidAppear(bool animated) override {
        Logged::viewDidAppear(animated);
        // The exchange empties next before presenting, so a later return to this screen does not
        // present the same controller again.
        if (next) presentViewController(std::exchange(next, nullptr), false);
    }
    std::shared_ptr<UIViewController> next;
};

TEST_F(PresentationTest, TheNextScreenPresentedAsTheDismissalEndsIsShown) {
    auto chaining = std::make_shared<Chaining>("chaining", log);
    window->setRootViewController(chaining);
    settle();
    auto first = std::make_shared<Logged>("first", log);
    auto second = std::make_shared<Logged>("second", log);
    chaining->presentViewController(first, false);
    settle();
    // Set only now because the earlier viewDidAppear calls would already have used it up.
    chaining->next = second;
    first->dismissViewControllerAnimated(true);
    advance(1);
    // The new request arrives from inside the end of the dismissal. The old presentation must be
    // cleared by then, or the request would be refused with a warning.
    EXPECT_EQ(chaining->presentedViewController(), second.get());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PresentationTest, ANewScreenSizeReachesEveryControllerBeforeTheViewsTakeIt) {
    auto modal = std::make_shared<Logged>("modal", log);
    root->presentViewController(modal, false);
    settle();
    log.clear();
    window->transitionToSize(CGSizeMake(480, 320), 0.3);
    // No time has passed: both the announcements and the alongside blocks run within the call, and
    // every controller is told before the first block runs.
    EXPECT_EQ(log, (std::vector<std::string>{"root willTransitionTo 480", "child willTransitionTo 480",
                                             "modal willTransitionTo 480", "root alongside 480 screen 480",
                                             "child alongside 480 screen 480",
                                             "modal alongside 480 screen 480"}));
    // The frames hold their final values at once, while the completions wait for the animation to
    // end.
    EXPECT_EQ(root->view()->frame(), CGRectMake(0, 0, 480, 320));
    EXPECT_EQ(modal->view()->frame(), CGRectMake(0, 0, 480, 320));
    EXPECT_TRUE(root->traitCollection().verticalSizeClass == UIUserInterfaceSizeClass::Compact);
    log.clear();
    // Just past the 0.3 seconds of the transition.
    advance(0.31);
    EXPECT_EQ(log, (std::vector<std::string>{"root transitioned", "child transitioned", "modal transitioned"}));
}

TEST_F(PresentationTest, AssociatedObjectsAreHeldAsAskedAndEmptiedByNone) {
    // The addresses serve as keys, not the values, so two zeros are still two different keys.
    static const char retainKey = 0, assignKey = 0;
    auto held = std::make_shared<int>(1);
    auto watched = std::make_shared<int>(2);
    root->setAssociatedObject(&retainKey, held, AssociationPolicy::Retain);
    root->setAssociatedObject(&assignKey, watched, AssociationPolicy::Assign);
    std::weak_ptr<int> heldWeak = held;
    // Drops the test's own references. The retained object lives on through its association, while
    // the assigned one has no owner left and reads back as null.
    held.reset();
    watched.reset();
    EXPECT_FALSE(heldWeak.expired());
    EXPECT_EQ(*root->associatedObject<int>(&retainKey), 1);
    EXPECT_EQ(root->associatedObject(&assignKey), nullptr); // gone with its owner
    // Storing null under a key releases what was held there.
    root->setAssociatedObject(&retainKey, nullptr, AssociationPolicy::Retain);
    EXPECT_TRUE(heldWeak.expired());
}

} // namespace
} // namespace vantle::test
