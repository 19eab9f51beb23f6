#include "ScreenTestSupport.h"

#include <AppBaseClasses.h>
#include <PersonalizationScreens.h>

#include <RunLoop.h>
#include <UISeconds.h>
#include <UIScreen.h>
#include <UIStoryboard.h>

#include <thread>

namespace vantle::test {
namespace {

// The screen in this process, from the app's storyboard, on screen.
class ScreenStateTest : public ScreenTest {
protected:
    std::shared_ptr<PersonalizationTableViewController> loadScreen(double width, double height) {
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, width, height));
        registerAppBaseClasses();
        registerPersonalizationClasses();
        PersonalizationManager::sharedManager().setDictionaryManager(&dictionaryManager());
        auto screen = std::dynamic_pointer_cast<PersonalizationTableViewController>(
            UIStoryboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier(
                "PersonalizationTableViewController"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        screen->view();
        screen->viewWillAppear(false);
        return screen;
    }

    // Runs the main run loop until the condition holds; the work it waits
    // for runs on other threads (a hang guard only).
    static bool runUntil(const std::function<bool()>& reached) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!reached()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            RunLoop::main().runFor(durationFromSeconds(0.01));
            std::this_thread::yield();
        }
        return true;
    }
};

TEST_F(ScreenStateTest, SmallScreensGetASmallerHeaderAndTheFooterFillsTheRest) {
    writeScreenSettings(dovecot.port());
    struct Case {
        double screenHeight, header, imageWidth, imageHeight, footer;
    };
    // The table is 700 high at 10 from the top: what the rows do not use
    // (176 of them, 20 of the reset row's header, and 330 or 410 more) is footer.
    for (const Case& c : {Case{480, 350, 127, 114, 700 - 10 - (176 + 20 + 330)},
                          Case{667, 430, 196, 176, 700 - 10 - (176 + 20 + 410)}}) {
        SCOPED_TRACE(c.screenHeight);
        auto screen = loadScreen(375, c.screenHeight);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->tableHeaderView()->frame().size.height, c.header);
        EXPECT_EQ(screen->topImagery()->frame().size.width, c.imageWidth);
        EXPECT_EQ(screen->topImagery()->frame().size.height, c.imageHeight);
        UITableView& table = screen->tableView();
        table.setFrame(CGRectMake(0, 10, 375, 700));
        EXPECT_EQ(screen->heightForFooterInSection(table, 0), c.footer);
        EXPECT_EQ(screen->heightForFooterInSection(table, 1), 0);
        // A table too short for all of it has no footer, never a negative one.
        table.setFrame(CGRectMake(0, 10, 375, 300));
        EXPECT_EQ(screen->heightForFooterInSection(table, 0), 0);
    }
}

TEST_F(ScreenStateTest, AnImportThatEndsJustBeforeAResetLeavesNoDateOrWordsBehind) {
    addSocialAccounts();
    const std::string word = marker("pangolinribbon");
    social.setAnswer(200, R"({"data": [{"message": ")" + word + R"("}]})");
    writeScreenSettings(dovecot.port());
    auto screen = loadScreen(375, 667);
    ASSERT_TRUE(screen);
    const auto& row = screen->row(Source::Facebook);

    screen->startFacebookPersonalization();
    ASSERT_TRUE(runUntil([&] { return row.activityIndicator->isAnimating(); }));
    // The fetch ends on its own thread: its words are imported, and what it
    // shows waits for the main thread, which the reset takes first.
    const std::size_t waiting = RunLoop::main().pendingCount();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (RunLoop::main().pendingCount() < waiting + 2 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    ASSERT_GE(RunLoop::main().pendingCount(), waiting + 2);
    std::optional<Dictionary> imported = wordList(VANTLE_DATA_SOURCE_FACEBOOK);
    ASSERT_TRUE(imported && imported->contains(word));

    screen->resetPersonalizationData();
    RunLoop::main().runFor(durationFromSeconds(1));
    EXPECT_FALSE(row.button->isHidden());
    EXPECT_TRUE(row.statusLabel->isHidden());
    EXPECT_FALSE(row.activityIndicator->isAnimating());
    EXPECT_FALSE(storedDate(kVNPersonalizationFacebookLastUpdatedAt));
    std::optional<Dictionary> left = wordList(VANTLE_DATA_SOURCE_FACEBOOK);
    EXPECT_TRUE(!left || left->empty());
    // Coming back to the screen changes nothing.
    screen->viewWillAppear(false);
    EXPECT_FALSE(row.button->isHidden());
}

} // namespace
} // namespace vantle::test
