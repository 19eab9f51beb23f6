#include "AppTestSupport.h"

#include <UIStoryboard.h>
#include <VNTabBarViewControllerDelegate.h>
#include <VNTableViewController.h>
#include <VNViewController.h>

namespace vantle::test {
namespace {

std::vector<std::string>* focusLog = nullptr;

// The placeholder pages, as pages that say when they gain focus.
template <typename Base> class FocusPage : public Base, public VNTabBarViewControllerDelegate {
public:
    void didGainFocus(UIViewController& controller, bool focus) override {
        if (focusLog) focusLog->push_back(controller.storyboardIdentifier() + (focus ? " yes" : " no"));
    }
    bool wantsOverlayView() const override {
        return this->storyboardIdentifier() == "BadgesViewController" ||
               this->storyboardIdentifier() == "SettingsViewController";
    }
    void setOverlayView(std::shared_ptr<UIView> view) override { overlay = std::move(view); }
    std::shared_ptr<UIView> overlay;
};

class TabContainerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        focusLog = &focus;
        // Every page, placeholder or the page's own class, as one that says so.
        for (const char* plain : {"VNViewController", "AppearanceViewController"})
            UIStoryboard::registerClass(plain, [] { return std::make_shared<FocusPage<VNViewController>>(); });
        for (const char* table :
             {"VNTableViewController", "SettingsViewController", "BadgesViewController", "MenuViewController"})
            UIStoryboard::registerClass(table,
                                        [] { return std::make_shared<FocusPage<VNTableViewController>>(); });
    }
    void TearDown() override {
        focusLog = nullptr;
        AppTest::TearDown();
    }
    void launchAt(CGSize screen) {
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, screen.width, screen.height));
        app().launch("AppDelegate");
    }
    UIScrollView& container() { return *tabs().containerView(); }
    std::string presented() {
        UIViewController* shown = app().keyWindow()->rootViewController()->presentedViewController();
        return shown ? shown->storyboardIdentifier() : std::string("none");
    }
    void tapTab(std::size_t index) { host.tap(*tabs().tabBar()->tabBarItems()[index]); }

    std::vector<std::string> focus;
};

TEST_F(TabContainerTest, ThePagesComeFromTheStoryboardEachKnowingItsContainerAndSomeWithAnOverlay) {
    keyboardIsSetUp(true, true);
    launchAt({375, 667});
    settle();
    std::vector<std::string> identifiers;
    for (const auto& page : tabs().viewControllers()) {
        identifiers.push_back(page->storyboardIdentifier());
        EXPECT_EQ(VNTabBarViewControllerAdditions::vantleTabBarViewController(*page).get(), &tabs());
    }
    EXPECT_EQ(identifiers, VNTabBarViewController::pageIdentifiers());
    EXPECT_EQ(tabs().menuViewController(), tabs().viewControllers()[0]);
    EXPECT_EQ(tabs().settingsViewController(), tabs().viewControllers()[3]);
    auto overlayOf = [&](std::size_t i) {
        return dynamic_cast<FocusPage<VNViewController>*>(tabs().viewControllers()[i].get())
                   ? dynamic_cast<FocusPage<VNViewController>*>(tabs().viewControllers()[i].get())->overlay
                   : dynamic_cast<FocusPage<VNTableViewController>*>(tabs().viewControllers()[i].get())->overlay;
    };
    EXPECT_FALSE(overlayOf(0));
    ASSERT_TRUE(overlayOf(2));
    ASSERT_TRUE(overlayOf(3));
    EXPECT_NE(overlayOf(2), overlayOf(3));
    EXPECT_TRUE(overlayOf(2)->isHidden());
    EXPECT_FALSE(overlayOf(2)->isUserInteractionEnabled());
    EXPECT_EQ(overlayOf(2)->frame(), CGRectMake(0, 0, 375, 667));
    // Page i sits i widths along the content, the content four pages wide.
    EXPECT_EQ(tabs().viewControllers()[2]->view()->frame(), CGRectMake(750, 0, 375, 603));
    EXPECT_EQ(container().contentSize(), CGSizeMake(1500, 0));
}

TEST_F(TabContainerTest, AReleasedDragChoosesThePageItsTargetIsOnClampedToThePages) {
    keyboardIsSetUp(true, true);
    launchAt({320, 568});
    settle();
    ASSERT_EQ(container().bounds().size.width, 320);
    struct Case {
        double target;
        std::size_t page;
    } cases[] = {{159, 0}, {160, 1}, {479, 1}, {480, 2}, {5000, 3}, {-400, 0}};
    for (const Case& c : cases) {
        tabs().setSelectedPage(c.page == 3 ? 0 : 3); // from elsewhere
        CGPoint target{c.target, 0};
        tabs().scrollViewWillEndDragging(container(), {0, 0}, &target);
        EXPECT_EQ(tabs().selectedIndex(), c.page) << c.target;
        EXPECT_EQ(tabs().tabBar()->selectedItem(), tabs().tabBar()->items()[c.page]);
        EXPECT_TRUE(tabs().dragEnded());
    }
    // The deceleration's end reads the page from where the content rests.
    container().setContentOffset(CGPointMake(650, 0));
    tabs().scrollViewDidEndDecelerating(container());
    EXPECT_EQ(tabs().selectedIndex(), 2u);
    EXPECT_FALSE(tabs().dragEnded());

    // A scroll view with no width or no content has no page to go to.
    tabs().setSelectedPage(1);
    container().setContentSize(CGSizeMake(0, 0));
    CGPoint target{700, 0};
    tabs().scrollViewWillEndDragging(container(), {0, 0}, &target);
    tabs().scrollViewDidEndDecelerating(container());
    EXPECT_EQ(tabs().selectedIndex(), 1u);
    EXPECT_FALSE(tabs().dragEnded());
}

TEST_F(TabContainerTest, TappingTheSelectedTabScrollsToItsPageAndAnnouncesFocusAgain) {
    keyboardIsSetUp(true, true);
    launchAt({375, 667});
    settle();
    ASSERT_EQ(tabs().selectedIndex(), 1u);
    container().setContentOffset(CGPointMake(400, 0)); // half a page off
    focus.clear();
    tapTab(1);
    EXPECT_EQ(tabs().selectedIndex(), 1u);
    EXPECT_EQ(tabs().tabBar()->selectedItem(), tabs().tabBar()->items()[1]);
    advance(1);
    EXPECT_EQ(container().contentOffset(), CGPointMake(375, 0));
    EXPECT_EQ(focus, (std::vector<std::string>{"MenuViewController no", "AppearanceViewController yes",
                                               "BadgesViewController no", "SettingsViewController no"}));
    focus.clear();
    tapTab(3);
    advance(1);
    EXPECT_EQ(tabs().selectedIndex(), 3u);
    EXPECT_EQ(container().contentOffset(), CGPointMake(1125, 0));
    EXPECT_EQ(focus.back(), "SettingsViewController yes");
}

TEST_F(TabContainerTest, AKeyboardNotAddedShowsTheInstallTutorialAndEachActivationAsksAgain) {
    launchAt({375, 667});
    settle();
    EXPECT_EQ(presented(), "SettingsTutorialViewController");
    UIViewController* tutorial = app().keyWindow()->rootViewController()->presentedViewController();
    auto refusals = [&] {
        return std::count_if(logged.begin(), logged.end(), [](const std::string& line) {
            return line.find("already presenting") != std::string::npos;
        });
    };
    const auto before = refusals();
    // The next activation asks again; the tutorial already up stays the one.
    app().activate();
    settle();
    EXPECT_EQ(app().keyWindow()->rootViewController()->presentedViewController(), tutorial);
    EXPECT_EQ(refusals(), before + 1);
    EXPECT_EQ(tabs().selectedIndex(), 0u);
    EXPECT_FALSE(tabs().hasForceShownAppearanceView());
}

TEST_F(TabContainerTest, AnAddedButInactiveKeyboardAsksTheUserToSwitchToIt) {
    keyboardIsSetUp(true, false);
    launchAt({375, 667});
    settle();
    EXPECT_EQ(presented(), "EnableTutorialViewController");
    EXPECT_FALSE(tabs().hasForceShownAppearanceView());
}

TEST_F(TabContainerTest, ASetUpKeyboardTakesTheUserToTheAppearancePageOnceAndARunLoopTurnLater) {
    keyboardIsSetUp(true, true);
    launchAt({375, 667});
    // Launch is over: the switch waits for the next turn of the run loop.
    EXPECT_EQ(tabs().selectedIndex(), 0u);
    EXPECT_TRUE(tabs().hasForceShownAppearanceView());
    settle();
    EXPECT_EQ(tabs().selectedIndex(), 1u);
    EXPECT_EQ(presented(), "none");
    tapTab(3);
    app().enterBackground();
    app().activate();
    settle();
    EXPECT_EQ(tabs().selectedIndex(), 3u);
    EXPECT_EQ(app().statusBarStyle(), UIStatusBarStyle::LightContent); // a dark theme
}

TEST_F(TabContainerTest, TurningTheScreenKeepsTheSelectedPageInView) {
    keyboardIsSetUp(true, true);
    launchAt({375, 667});
    settle();
    tapTab(2);
    advance(1);
    focus.clear();
    app().keyWindow()->transitionToSize(CGSizeMake(667, 375), 0.3);
    advance(0.31);
    EXPECT_EQ(tabs().selectedIndex(), 2u);
    EXPECT_EQ(container().bounds().size.width, 667);
    EXPECT_EQ(container().contentOffset(), CGPointMake(2 * 667, 0));
    EXPECT_EQ(tabs().viewControllers()[2]->view()->frame().origin.x, 2 * 667);
    // Focus was told at once and again when the turn was over.
    EXPECT_EQ(std::count(focus.begin(), focus.end(), "BadgesViewController yes"), 2);
}

TEST_F(TabContainerTest, TheIndicatorFollowsAFingerOnThePagesAndHoldsStillOnceReleased) {
    keyboardIsSetUp(true, true);
    launchAt({375, 667});
    settle();
    UIView* page = host.viewLabelled("Appearance", nullptr);
    ASSERT_TRUE(page);
    host.drag(*page, -150, 0, 0.3);
    // Released past a sixth of the way with a fling: the next page.
    EXPECT_EQ(tabs().selectedIndex(), 2u);
    EXPECT_TRUE(tabs().dragEnded());
    // The indicator went to the target's place, not the content's.
    EXPECT_EQ(tabs().tabBar()->indicator().frame().origin.x, 2 * 375 / 4.0);
    advance(1);
    EXPECT_FALSE(tabs().dragEnded());
    EXPECT_EQ(container().contentOffset(), CGPointMake(750, 0));
}

} // namespace
} // namespace vantle::test
