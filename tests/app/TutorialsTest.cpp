// The set-up tutorials as the tab container presents them, and the
// full-access overlay's frames.

#include "SetupTestSupport.h"

#include <EnableTutorialViewController.h>
#include <SettingsTutorialViewController.h>
#include <VantleTutorialOverlayView.h>

#include <UIColorVantle.h>
#include <UIKeyboard.h>

namespace vantle::test {
namespace {

class TutorialsTest : public SetupTest {
protected:
    UIViewController* presented() {
        return app().keyWindow()->rootViewController()->presentedViewController();
    }
    std::size_t loggedCount(const std::string& text) const {
        return static_cast<std::size_t>(
            std::count_if(logged.begin(), logged.end(),
                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    void activateAgain() {
        app().enterBackground();
        settle();
        app().activate();
        settle();
    }
};

TEST_F(TutorialsTest, TheInstallTutorialClosesAtTheFirstActivationAfterTheKeyboardIsOnTheList) {
    host.launch();
    settle();
    auto* tutorial = dynamic_cast<SettingsTutorialViewController*>(presented());
    ASSERT_TRUE(tutorial);
    std::weak_ptr<UIViewController> alive = tutorial->shared_from_this();
    EXPECT_TRUE(app().isStatusBarHidden());
    ASSERT_TRUE(tutorial->imageView());
    EXPECT_GT(tutorial->imageView()->animationImages().size(), 1u) << "the install steps as frames";
    EXPECT_TRUE(tutorial->imageView()->isAnimating());

    activateAgain();
    EXPECT_EQ(presented(), tutorial) << "the keyboard is not on the list yet";
    EXPECT_EQ(loggedCount("viewIsActive / isAddedToSettings NO"), 1u);

    // The user adds the keyboard in the system's settings and comes back.
    ASSERT_FALSE(VantleAppHost::addKeyboardToSettings());
    activateAgain();
    EXPECT_EQ(loggedCount("viewIsActive / isAddedToSettings YES"), 1u);
    advance(1);
    EXPECT_FALSE(alive.lock()) << "dismissed and let go";
    EXPECT_FALSE(app().isStatusBarHidden());
    // Whatever the container asks next comes alone, never over the tutorial.
    if (UIViewController* next = presented()) {
        EXPECT_NE(next, tutorial);
        EXPECT_FALSE(next->presentedViewController());
    }

    activateAgain();
    advance(1);
    EXPECT_EQ(loggedCount("viewIsActive / isAddedToSettings"), 2u) << "a closed tutorial hears no more";
    ASSERT_TRUE(presented());
    EXPECT_EQ(presented()->storyboardIdentifier(), "EnableTutorialViewController")
        << "on the list but not yet running: the next step";
    EXPECT_FALSE(presented()->presentedViewController());
}

TEST_F(TutorialsTest, TheEnableTutorialLowersTheKeyboardAndClosesASecondAfterTheKeyboardRuns) {
    keyboardIsSetUp(true, false);
    host.launch();
    advance(1); // presented and appeared
    auto* tutorial = dynamic_cast<EnableTutorialViewController*>(presented());
    ASSERT_TRUE(tutorial);
    std::weak_ptr<UIViewController> alive = tutorial->shared_from_this();
    UITextField* field = tutorial->realTextfield().get();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholder(), "Tap & hold the globe");
    EXPECT_TRUE(field->isFirstResponder()) << "the keyboard is raised for the user to switch to it";
    EXPECT_TRUE(app().isStatusBarHidden());

    // The keyboard comes up as the current one and reports.
    setCurrentInputMode(VANTLE_EXTENSION_BUNDLE_ID);
    advance(EnableTutorialViewController::kCloseDelay - 0.05);
    EXPECT_EQ(presented(), tutorial);
    EXPECT_TRUE(field->isFirstResponder()) << "not before its second";
    advance(0.1);
    EXPECT_FALSE(field->isFirstResponder()) << "lowered first";
    advance(1);
    EXPECT_FALSE(alive.lock());
    EXPECT_EQ(presented(), nullptr);
    EXPECT_FALSE(app().isStatusBarHidden());
    EXPECT_EQ(app().statusBarStyle(), UIStatusBarStyle::LightContent) << "the page's own style again";
}

TEST_F(TutorialsTest, TheEnableTutorialClosedByTheUserIgnoresALaterReport) {
    keyboardIsSetUp(true, false);
    host.launch();
    settle();
    UIViewController* tutorial = presented();
    ASSERT_TRUE(tutorial);
    std::weak_ptr<UIViewController> alive = tutorial->shared_from_this();
    tutorial->dismissViewControllerAnimated(false);
    advance(1);
    ASSERT_FALSE(alive.lock()) << "the delayed close holds no screen";
    setCurrentInputMode(VANTLE_EXTENSION_BUNDLE_ID);
    advance(2);
    EXPECT_EQ(presented(), nullptr);
}

void expectNear(const CGRect& actual, const CGRect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

// The overlay's places are fractions of its size: as made at a phone's
// size, and again after its superview turns.
TEST(TutorialOverlayTest, TheLabelsAndTheGradientFollowTheOverlaysSize) {
    auto page = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    auto overlay = std::make_shared<VantleTutorialOverlayView>(page->bounds());
    page->addSubview(overlay);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_FALSE(overlay->isUserInteractionEnabled());

    CAGradientLayer& gradient = *overlay->gradientLayer();
    EXPECT_EQ(overlay->layer().sublayers().front().get(), &gradient) << "under the labels";
    EXPECT_EQ(gradient.colors(), (std::vector<UIColor>{UIColorVantle::colourWithAlphaHexString("#0081d4fa"),
                                                       UIColorVantle::colourWithAlphaHexString("#FF81d4fa"),
                                                       UIColorVantle::colourWithAlphaHexString("#FF81d4fa"),
                                                       UIColorVantle::colourWithAlphaHexString("#FF81d4fa")}));
    const double step = UIFont::systemFontOfSize(VantleTutorialOverlayView::kStepFontSize).lineHeight();
    const double footerLine = overlay->footerView()->font().lineHeight();
    EXPECT_EQ(overlay->footerView(), overlay->labelWithTag(VantleTutorialOverlayView::kFooterTag));
    EXPECT_EQ(overlay->labelWithTag(1)->text(), "Allow Customization?");
    EXPECT_EQ(overlay->labelWithTag(5)->text(), "Keyboard apps require full access to sync your preferences");

    auto expectPlaces = [&](double w, double h, double footerShare) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        expectNear(gradient.frame(), CGRectMake(0, 0, w, h));
        expectNear(overlay->labelWithTag(1)->frame(), CGRectMake(0, 0.25 * h, w, 100));
        expectNear(overlay->labelWithTag(2)->frame(), CGRectMake(0, 0.3 * h, w, 100));
        expectNear(overlay->labelWithTag(3)->frame(), CGRectMake(0.05 * w, 0.4 * h, 0.9 * w, 100));
        expectNear(overlay->labelWithTag(4)->frame(), CGRectMake(0.05 * w, 0.4 * h + 3 * step, 0.9 * w, 100));
        expectNear(overlay->labelWithTag(5)->frame(), CGRectMake(0.05 * w, h - 5 * footerLine, footerShare * w, 100));
    };
    // Made: the footer is narrower until the first layout pass.
    expectPlaces(375, 667, 0.81);
    overlay->layoutIfNeeded();
    expectPlaces(375, 667, 0.9);

    page->setFrame(CGRectMake(0, 0, 667, 375));
    page->layoutIfNeeded();
    EXPECT_EQ(overlay->frame(), CGRectMake(0, 0, 667, 375));
    expectPlaces(667, 375, 0.9);
}

// The bundled script walks a new user through every set-up screen and
// pictures each.
TEST(SetupScreensScriptTest, PicturesEachScreenInTheOrderANewUserMeetsThem) {
    TempDir home;
    const AppRun run = runApp(home, readFile(VANTLE_SETUP_SCREENS_SCRIPT));
    ASSERT_EQ(run.status, 0) << (run.lines.empty() ? "" : run.lines.back());
    const char* presented[] = {"\"presented\":\"SettingsTutorialViewController\"",
                               "\"presented\":\"EnableTutorialViewController\"", "\"selectedIndex\":1",
                               "\"selectedIndex\":1", "\"selectedIndex\":3"};
    ASSERT_EQ(run.states.size(), std::size(presented));
    for (std::size_t i = 0; i < run.states.size(); ++i)
        EXPECT_NE(run.states[i].find(presented[i]), std::string::npos) << run.states[i];
    EXPECT_NE(run.states[3].find("Teal,"), std::string::npos) << "the chosen theme";
    for (const char* picture : {"setup-1-install-tutorial", "setup-2-enable-tutorial", "setup-3-appearance",
                                "setup-4-appearance-chosen", "setup-5-settings"})
        EXPECT_TRUE(std::filesystem::exists(home / "pictures" / (std::string(picture) + ".png"))) << picture;
}

} // namespace
} // namespace vantle::test
