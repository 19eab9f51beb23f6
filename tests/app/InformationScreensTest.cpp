// The menu and the screens it leads to, reached by tapping as the user does,
// with the app's own storyboard, pages and settings.

#include "AppTestSupport.h"

#include <AboutViewController.h>
#include <EventManager.h>
#include <FeedbackInterface.h>
#include <FeedbackRequests.h>
#include <PrivacyPolicyViewController.h>
#include <UIActivityViewController.h>
#include <UITouchFeed.h>
#include <UIURLOpener.h>
#include <UIWebView.h>
#include <VNWebViewController.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vantle::test {
namespace {

class InformationScreensTest : public AppTest {
protected:
    void launchAt(double height) {
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 320, height));
        keyboardIsSetUp(true, true);
        app().launch("AppDelegate");
        settle();
        host.tap(*tabs().tabBar()->tabBarItems()[0]);
        advance(0.5);
    }
    void tapLabelled(const char* label) {
        Error error;
        UIView* view = host.viewLabelled(label, &error);
        ASSERT_NE(view, nullptr) << label << ": " << error.description;
        host.tap(*view);
        advance(0.5);
    }
    UINavigationController& navigation() {
        return *dynamic_cast<UINavigationController*>(app().keyWindow()->rootViewController().get());
    }
    UIViewController* top() { return navigation().topViewController(); }
    UIViewController* presented() { return navigation().presentedViewController(); }
    void back() {
        navigation().popViewControllerAnimated(true);
        advance(0.5);
    }
    static std::int64_t events(const char* name) {
        settle();
        return EventManager::sharedManager().countForEventIdentifier(name);
    }
    bool loggedLine(const std::string& wanted) const {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
    }
};

class AboutRowsTest : public InformationScreensTest, public ::testing::WithParamInterface<double> {};

TEST_P(AboutRowsTest, TheAboutTableHasItsThreeActionsAndTwoEmptyRowsOnlyOnTallScreens) {
    const double height = GetParam();
    launchAt(height);
    tapLabelled("About Vantle");
    auto* about = dynamic_cast<AboutViewController*>(top());
    ASSERT_NE(about, nullptr);
    UITableView& table = *about->optionsTableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), height >= 568 ? 5 : 3);
    const char* texts[] = {"Rate on the App Store", "Subscribe to Vantle News", "Privacy Policy", "", ""};
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
        auto cell = about->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, 0));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->textLabel().text(), texts[row]) << row;
        EXPECT_EQ(cell->accessoryView() != nullptr, row < 3) << row;
        EXPECT_EQ(cell->isUserInteractionEnabled(), row < 3) << row;
    }
    EXPECT_EQ(about->versionLabel()->text(), AboutViewController::getVersion());
    EXPECT_EQ(AboutViewController::getVersion().rfind('v', 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Heights, AboutRowsTest, ::testing::Values(480.0, 568.0, 667.0));

TEST_F(InformationScreensTest, ThePrivacyPolicyKeepsTheBarThatGoingBackToTheMenuHides) {
    launchAt(667);
    EXPECT_TRUE(navigation().isNavigationBarHidden());
    tapLabelled("About Vantle");
    EXPECT_FALSE(navigation().isNavigationBarHidden());
    tapLabelled("Privacy Policy");
    ASSERT_NE(dynamic_cast<PrivacyPolicyViewController*>(top()), nullptr);
    EXPECT_FALSE(navigation().isNavigationBarHidden());
    back();
    EXPECT_FALSE(navigation().isNavigationBarHidden()) << "about shows it again";
    back();
    EXPECT_TRUE(navigation().isNavigationBarHidden());
    // And a second round behaves the same: the flag was used up.
    tapLabelled("About Vantle");
    back();
    EXPECT_TRUE(navigation().isNavigationBarHidden());
}

TEST_F(InformationScreensTest, EachDisappearanceOfTheCheatSheetCountsOneCompletedTutorial) {
    launchAt(667);
    for (int round = 1; round <= 2; ++round) {
        tapLabelled("Gesture Cheat Sheet");
        EXPECT_EQ(top()->storyboardIdentifier(), "CheatSheetViewController");
        EXPECT_FALSE(navigation().isNavigationBarHidden());
        EXPECT_EQ(events(VANTLE_EVENT_COMPLETED_TUTORIAL), round - 1);
        back();
        EXPECT_EQ(events(VANTLE_EVENT_COMPLETED_TUTORIAL), round);
        EXPECT_TRUE(navigation().isNavigationBarHidden());
    }
}

TEST_F(InformationScreensTest, OnlyACompletedShareCountsAnEvent) {
    launchAt(667);
    auto sheet = [&] {
        tapLabelled("Share Vantle");
        auto* shown = dynamic_cast<UIActivityViewController*>(presented());
        EXPECT_NE(shown, nullptr);
        return shown;
    };
    auto* first = sheet();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->activityItems().empty());
    EXPECT_EQ(first->activityItems()[0].text.value_or(""),
              "Your phone's next keyboard - https://get.vantle.example");
    first->cancel();
    advance(1);
    EXPECT_EQ(events(VANTLE_EVENT_SHARED_VANTLE), 0);
    EXPECT_FALSE(loggedLine("Error sharing!")) << "a cancel is no failure";

    // A share that cannot be written down fails.
    std::filesystem::create_directories(UIActivityViewController::shareLogFile());
    auto* failing = sheet();
    ASSERT_NE(failing, nullptr);
    failing->share();
    advance(1);
    EXPECT_EQ(events(VANTLE_EVENT_SHARED_VANTLE), 0);
    EXPECT_TRUE(loggedLine("Error sharing!"));

    std::filesystem::remove_all(UIActivityViewController::shareLogFile());
    auto* working = sheet();
    ASSERT_NE(working, nullptr);
    working->share();
    advance(1);
    EXPECT_EQ(events(VANTLE_EVENT_SHARED_VANTLE), 1);
    EXPECT_TRUE(loggedLine("Shared!"));
}

TEST_F(InformationScreensTest, APrivacyLinkReachesTheOpenerUnchangedAndThePageStays) {
    // The opener is a real child: it writes each argument it was given on a
    // line of its own.
    const auto opened = home / "opened.txt";
    const auto script = home.write("open.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                                  opened.string() + "'; done\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    launchAt(667);
    auto previous = app().urlOpener();
    app().setURLOpener(std::make_shared<UICommandURLOpener>(script.string()));
    tapLabelled("About Vantle");
    tapLabelled("Privacy Policy");
    auto* policy = dynamic_cast<PrivacyPolicyViewController*>(top());
    ASSERT_NE(policy, nullptr);
    UIWebView& web = *policy->webView();
    ASSERT_TRUE(web.request());
    const NSURLRequest page = *web.request();
    const std::string text = web.page().text.string();

    const std::string link = "mailto:privacy@vantle.example?subject=Privacy question; Vantle keyboard";
    ASSERT_NE(std::find(web.page().links.begin(), web.page().links.end(), link), web.page().links.end());
    std::optional<CGRect> rect = web.documentView().rectOfLink(link);
    ASSERT_TRUE(rect);
    web.documentView().scrollRectToVisible(*rect, false);
    const CGPoint at = web.documentView().convertPoint(CGPointMake(rect->midX(), rect->midY()), nullptr);
    UITouchFeed feed(host.appWindow());
    feed.deliver(UITouchPhase::Began, {{1, at}});
    advance(0.05);
    feed.deliver(UITouchPhase::Ended, {{1, at}});
    advance(1);

    std::string seen;
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < deadline; std::this_thread::yield()) {
        seen = readFile(opened);
        if (!seen.empty() && seen.back() == '\n') break;
    }
    EXPECT_EQ(seen, link + "\n");
    ASSERT_TRUE(web.request());
    EXPECT_EQ(*web.request(), page);
    EXPECT_EQ(web.page().text.string(), text);
    app().setURLOpener(previous);
}

TEST_F(InformationScreensTest, AFollowButtonFallsBackToTheWebLinkAndCountsAShare) {
    launchAt(667);
    auto opener = std::make_shared<UIRecordingURLOpener>();
    auto previous = app().urlOpener();
    app().setURLOpener(opener);
    tapLabelled("About Vantle");
    tapLabelled("Twitter");
    // No program here serves the micro-blog's own scheme.
    EXPECT_EQ(opener->opened(), std::vector<std::string>{"https://microblog.example/vantle"});
    EXPECT_EQ(events(VANTLE_EVENT_SHARED_VANTLE), 1);

    auto* about = dynamic_cast<AboutViewController*>(top());
    ASSERT_NE(about, nullptr);
    about->openFanPage("https://app.example/own", "https://web.example/fallback");
    EXPECT_EQ(opener->opened().back(), "https://app.example/own") << "an app link that opens wins";
    app().setURLOpener(previous);
}

TEST_F(InformationScreensTest, FeedbackIsKeptInDocumentsAndOnlyItsLengthLogged) {
    launchAt(667);
    tapLabelled("Send Feedback");
    auto* navigationOfForm = dynamic_cast<FeedbackNavigationController*>(presented());
    ASSERT_NE(navigationOfForm, nullptr);
    auto* form = dynamic_cast<FeedbackFormViewController*>(navigationOfForm->topViewController());
    ASSERT_NE(form, nullptr);

    form->messageField().setText("   ");
    form->send();
    advance(1);
    EXPECT_FALSE(form->errorLabel().text().empty()) << "an empty message is refused";
    EXPECT_FALSE(std::filesystem::exists(FeedbackRequests::file()));

    const std::string message = "The word \"secret\" keeps coming up";
    form->messageField().setText(message);
    form->send();
    advance(1);
    EXPECT_EQ(presented(), nullptr);
    const std::string kept = readFile(FeedbackRequests::file());
    EXPECT_NE(kept.find("keeps coming up"), std::string::npos);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 1);
    EXPECT_TRUE(loggedLine(std::to_string(message.size()) + " bytes"));
    EXPECT_FALSE(loggedLine("keeps coming up"));
}

TEST_F(InformationScreensTest, TheBrowserScreenTintsItsButtonsAndOffersTheSystemsBrowserForItsAddress) {
    launchAt(667);
    auto opener = std::make_shared<UIRecordingURLOpener>();
    auto previous = app().urlOpener();
    app().setURLOpener(opener);
    const std::string address = "https://vantle.example/help";
    auto browser = std::make_shared<VNWebViewController>(address);
    navigation().pushViewController(browser, false);
    advance(0.5);
    EXPECT_TRUE(browser->actionButton().isEnabled()) << "even while the page fails to load";
    for (UIButton* button : {&browser->backButton(), &browser->forwardButton(), &browser->refreshButton(),
                             &browser->stopButton(), &browser->actionButton()})
        EXPECT_EQ(button->tintColor(), UIColor::colorWithRed(52 / 255.0, 160 / 255.0, 194 / 255.0, 1));

    host.appWindow()->layoutIfNeeded();
    host.tap(browser->actionButton());
    advance(0.5);
    auto* sheet = dynamic_cast<UIActivityViewController*>(presented());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->applicationActivities().size(), 2u);
    // No program here serves the other browser's own addresses.
    ASSERT_EQ(sheet->offeredActivities().size(), 1u);
    sheet->performActivity(sheet->offeredActivities()[0]->activityType());
    advance(0.5);
    EXPECT_EQ(opener->opened(), std::vector<std::string>{address});
    EXPECT_EQ(presented(), nullptr);
    app().setURLOpener(previous);
}

} // namespace
} // namespace vantle::test

namespace vantle::test {
namespace {

TEST(InformationScreensScript, AHeadlessRunFollowsAPageLinkAndReportsThePushedScreenAndTheTutorial) {
    TempDir home;
    const AppRun run = runApp(home, std::string("system add-keyboard\nsystem input-mode ") +
                                        VANTLE_EXTENSION_BUNDLE_ID + "\nlaunch\n"
                                        "tap \"Menu Tab\"\ntap \"About Vantle\"\nwait 0.5\n"
                                        "tap \"Privacy Policy\"\nwait 0.5\n"
                                        "tap-link vantle.example/privacy\nstate\nwait 0.5\n"
                                        "tap Back\nwait 0.5\ntap Back\nwait 0.5\n"
                                        "tap \"Swipe Tutorial\"\nwait 0.5\nstate\npng tutorial\n"
                                        "tap-link nowhere\n");
    EXPECT_NE(run.status, 0) << "the last line finds no page";
    ASSERT_EQ(run.states.size(), 2u);
    EXPECT_NE(run.states[0].find("\"pushed\":\"PrivacyPolicyViewController\""), std::string::npos) << run.states[0];
    EXPECT_NE(run.states[1].find("\"tutorial\":{\"horizontal\":0,\"looped\":false,\"vertical\":0}"),
              std::string::npos)
        << run.states[1];
    EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(), [](const std::string& line) {
        return line.find("open https://vantle.example/privacy") != std::string::npos;
    })) << "headless, the opener only logs";
    EXPECT_TRUE(std::filesystem::exists(home / "pictures" / "tutorial.png"));
}

} // namespace
} // namespace vantle::test
