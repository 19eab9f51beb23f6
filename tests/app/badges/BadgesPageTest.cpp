#include "BadgesPageTestSupport.h"

#include <CoreDataStack.h>
#include <UIColorVantle.h>
#include <UIDevice.h>
#include <UINavigationController.h>
#include <UIStoryboard.h>
#include <ViewRenderer.h>

namespace vantle::test {
namespace {

std::string hex(std::uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%08X", argb);
    return text;
}

TEST_F(BadgesPageTest, TheCardsRowIsAsTallAsItsRowsOfCards) {
    // A page over a store that was never seeded shows no cards.
    std::shared_ptr<UIViewController> made =
        UIStoryboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier(
            "BadgesViewController");
    auto& badges = dynamic_cast<BadgesViewController&>(*made);
    UITableView& table = badges.tableView();
    const NSIndexPath cardsRow = NSIndexPath::indexPathForRow(0, 1);
    EXPECT_EQ(badges.heightForRowAtIndexPath(table, cardsRow), 0.0);

    // Seeded, the reload after a look makes the row as tall as 7 rows of 3.
    EventManager::sharedManager();
    badges.detectBadgesAndReloadTable(true, true);
    settle();
    ASSERT_EQ(badges.badges().size(), 20u);
    EXPECT_EQ(table.rectForRowAtIndexPath(cardsRow).size.height, 749);
    // The other rows keep the table's own height.
    EXPECT_EQ(table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height, 44);
    // Sorted by title.
    EXPECT_EQ(*badges.badges().front()->title, "Bilingual");
    EXPECT_EQ(*badges.badges().back()->title, "Vantle Expert");

    struct Case {
        UIUserInterfaceIdiom idiom;
        double height;
    } cases[] = {{UIUserInterfaceIdiom::Pad, 327},         // 3 rows of 7 at 109
                 {UIUserInterfaceIdiom::Unspecified, 749}, // as a phone
                 {UIUserInterfaceIdiom::Phone, 749}};
    for (const Case& c : cases) {
        UIDevice::currentDevice().setUserInterfaceIdiom(c.idiom);
        EXPECT_EQ(badges.heightForRowAtIndexPath(table, cardsRow), c.height);
    }
    EXPECT_EQ(badges.heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 2)), 0.0);
}

TEST_F(BadgesPageTest, TappingACardTurnsItOverAndTappingItAgainTurnsItBack) {
    keyboardRunsWithFullAccess();
    launch();
    showPage();
    ASSERT_TRUE(page().overlayView()->isHidden());
    auto bilingual = card("Bilingual");
    auto dash = card("DashSwiper");
    ASSERT_TRUE(bilingual && dash);

    auto transition = [&](const BadgeCollectionViewCell& cell) -> std::string {
        auto running = std::dynamic_pointer_cast<const CATransition>(
            cell.layer().animationForKey(UIViewTransition::kAnimationKey));
        return running ? running->type() + " " + running->subtype() : "none";
    };
    CAAnimationLog::clear();
    host.tap(*bilingual);
    EXPECT_EQ(cards().indexPathsForSelectedItems(),
              std::vector<NSIndexPath>{NSIndexPath::indexPathForItem(0, 0)});
    EXPECT_TRUE(bilingual->frontView()->isHidden());
    EXPECT_FALSE(bilingual->backView()->isHidden());
    EXPECT_EQ(transition(*bilingual), "flip fromRight");
    std::vector<CAAnimationRecord> records = CAAnimationLog::records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].layer.lock().get(), &bilingual->layer());
    EXPECT_EQ(records[0].duration, BadgeCollectionViewCell::kFlipDuration);
    // The turn takes half a second of the clock.
    advance(0.49);
    EXPECT_EQ(transition(*bilingual), "flip fromRight");
    advance(0.02);
    EXPECT_EQ(transition(*bilingual), "none");

    // Tapped again, the open card closes and none is selected.
    host.tap(*bilingual);
    EXPECT_TRUE(cards().indexPathsForSelectedItems().empty());
    EXPECT_FALSE(bilingual->frontView()->isHidden());
    EXPECT_TRUE(bilingual->backView()->isHidden());
    EXPECT_EQ(transition(*bilingual), "flip fromLeft");
    advance(1);

    // One card at a time: opening another closes the first.
    host.tap(*bilingual);
    host.tap(*dash);
    EXPECT_EQ(cards().indexPathsForSelectedItems(),
              std::vector<NSIndexPath>{NSIndexPath::indexPathForItem(2, 0)});
    EXPECT_FALSE(bilingual->frontView()->isHidden());
    EXPECT_TRUE(dash->frontView()->isHidden());
}

TEST_F(BadgesPageTest, WithoutFullAccessTheOverlayCoversThePageAndTakesItsTouches) {
    launch();
    showPage();
    ASSERT_TRUE(page().overlayView());
    EXPECT_FALSE(page().overlayView()->isHidden());
    EXPECT_EQ(page().overlayView()->frame(), CGRectMake(0, 0, 375, 603));
    EXPECT_FALSE(page().tableView().isUserInteractionEnabled());
    host.tap(*card("Bilingual"));
    EXPECT_TRUE(cards().indexPathsForSelectedItems().empty());

    // Once the keyboard proves full access, the next focus uncovers the page.
    keyboardRunsWithFullAccess();
    host.tap(*tabs().tabBar()->tabBarItems()[0]);
    showPage();
    EXPECT_TRUE(page().overlayView()->isHidden());
    EXPECT_TRUE(page().tableView().isUserInteractionEnabled());
    host.tap(*card("Bilingual"));
    EXPECT_EQ(cards().indexPathsForSelectedItems().size(), 1u);
}

TEST_F(BadgesPageTest, CardsShowTheirStateInTheirButtonsAndColours) {
    keyboardReports("SR", 36, 100); // Dash Swiper earned
    keyboardRunsWithFullAccess();   // no overlay over the cards
    launch();
    showPage();
    struct Case {
        const char* name;
        const char* button; // none: the card has no button
        bool earned;
    } cases[] = {
        {"DashSwiper", "Share", true},  // earned
        {"VantleBird", "Share", false}, // locked, its action shares
        {"Bilingual", "Go", false},     // locked, another action
        {"Loyalty", nullptr, false},    // locked without an action
    };
    RenderedImage picture = ViewRenderer::render(*app().keyWindow());
    int probed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shown = card(c.name);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->locked(), !c.earned);
        EXPECT_EQ(shown->reuseIdentifier(), c.button ? BadgesViewController::kActionCellIdentifier
                                                     : BadgesViewController::kCellIdentifier);
        if (c.button) {
            ASSERT_TRUE(shown->actionButton());
            EXPECT_EQ(shown->actionButton()->titleForState(UIControlStateNormal), c.button);
        } else {
            EXPECT_FALSE(shown->actionButton());
        }
        EXPECT_EQ(shown->accessibilityLabel(), *shown->badge()->badgeDescription);
        EXPECT_TRUE(shown->image()->image());
        const std::string colour =
            c.earned ? *shown->badge()->unlockedColor : *shown->badge()->lockedColor;
        const std::uint32_t expected = UIColorVantle::colorWithHexString(colour)->argb();
        EXPECT_EQ(shown->frontView()->backgroundColor()->argb(), expected);
        EXPECT_EQ(shown->backView()->backgroundColor()->argb(), expected);
        // On screen the card is filled with it, around its picture.
        const CGRect frame = shown->convertRect(shown->bounds(), nullptr);
        if (frame.maxY() <= picture.height()) {
            ++probed;
            EXPECT_EQ(hex(picture.pixelARGB(static_cast<int>(frame.minX()) + 4,
                                            static_cast<int>(frame.minY()) + 4)),
                      hex(expected));
        }
    }
    EXPECT_EQ(probed, 2); // an earned card and a locked one are on screen
}

TEST_F(BadgesPageTest, EachActionKeywordLeadsToItsScreenLinkOrShare) {
    launch();
    showPage();
    auto press = [&](std::string_view name) {
        auto shown = card(name);
        ASSERT_TRUE(shown && shown->actionButton());
        shown->actionButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        settle();
    };
    // Each of these keywords leads to a screen of the app: shown over the
    // page or pushed on the root navigation, then left again. A scene the
    // storyboard does not hold is logged instead.
    struct Segue {
        const char* name;
        const char* segue;
        const char* scene;
        bool presented;
    } segues[] = {{"VantleExpert", "ShowTutorial", "TutorialViewController", true},
                  {"Integration", "ShowPersonalization", "PersonalizationTableViewController", false},
                  {"Bilingual", "ShowLanguages", "LanguageViewController", false},
                  {"Lexicon", "ShowDictionary", "DictionaryViewController", false}};
    for (const Segue& s : segues) {
        SCOPED_TRACE(s.name);
        logged.clear();
        press(s.name);
        UIViewController* root = app().keyWindow()->rootViewController().get();
        auto* navigation = dynamic_cast<UINavigationController*>(root);
        ASSERT_TRUE(navigation);
        if (!page().storyboard()->containsScene(s.scene)) {
            EXPECT_TRUE(loggedLine(std::string("segue '") + s.segue + "' leads to the scene"))
                << s.segue;
            continue;
        }
        if (s.presented) {
            ASSERT_TRUE(root->presentedViewController());
            EXPECT_EQ(root->presentedViewController()->storyboardIdentifier(), s.scene);
            root->dismissViewControllerAnimated(false);
        } else {
            ASSERT_TRUE(navigation->topViewController());
            EXPECT_EQ(navigation->topViewController()->storyboardIdentifier(), s.scene);
            navigation->popViewControllerAnimated(false);
        }
        settle();
        EXPECT_FALSE(root->presentedViewController());
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    }

    // The profile's deep link cannot be opened here, so its web address is.
    press("Twittastic");
    EXPECT_EQ(links->opened(),
              std::vector<std::string>{BadgesViewController::microBlogProfileURL()});
    EXPECT_EQ(counter(VANTLE_EVENT_FOLLOWED_TWITTER), 1);

    press("SocialButterfly");
    UIActivityViewController* sheet = shareSheet();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->activityItems().size(), 2u);
    EXPECT_EQ(sheet->activityItems()[0].text,
              "Your phone's next keyboard - " + BadgesViewController::shortDownloadURL());
    EXPECT_TRUE(sheet->activityItems()[1].image);
    advance(1);
    sheet->cancel();
    advance(1);

    // A locked badge without an action, and an action nobody knows, do nothing.
    auto loyalty = card("Loyalty");
    auto unknown = std::make_shared<VNBadge>();
    unknown->badgeIdentifier = "com.vantle.badge.Elsewhere";
    unknown->action = true;
    unknown->actionKeyword = "elsewhere";
    logged.clear();
    page().tappedActionForBadge(*loyalty, loyalty->badge());
    page().tappedActionForBadge(*loyalty, unknown);
    settle();
    EXPECT_FALSE(shareSheet());
    EXPECT_EQ(links->opened().size(), 1u);
    EXPECT_FALSE(loggedLine("segue"));
}

TEST_F(BadgesPageTest, ACompletedShareCountsAndLooksAgainACancelledOneDoesNeither) {
    keyboardRunsWithFullAccess();
    keyboardReports("SR", 36, 100);
    launch();
    showPage();
    ASSERT_EQ(counter(VANTLE_EVENT_EARNED_BADGE), 1);
    auto count = [&](std::string_view line) {
        return std::count_if(logged.begin(), logged.end(), [&](const std::string& l) {
            return l.find(line) != std::string::npos;
        });
    };
    // The sheet covers the whole screen here, so its going away is the page
    // appearing again, which looks (and reloads) as every appearance does;
    // what a completed share adds is a count and a look of its own.
    auto share = [&](bool completes) {
        auto dash = card("DashSwiper");
        host.tap(*dash);
        ASSERT_EQ(cards().indexPathsForSelectedItems().size(), 1u);
        host.tap(*dash->actionButton());
        advance(1);
        ASSERT_TRUE(shareSheet());
        EXPECT_EQ(shareSheet()->activityItems()[0].text,
                  BadgesViewController::shareMessageForBadge(*dash->badge()));
        logged.clear();
        if (completes)
            shareSheet()->share();
        else
            shareSheet()->cancel();
        advance(1);
        ASSERT_FALSE(shareSheet());
    };

    share(false);
    const auto cancelledLooks = count("Detecting badges...");
    EXPECT_EQ(counter(VANTLE_EVENT_SHARED_VANTLE), 0);
    EXPECT_EQ(counter(VANTLE_EVENT_EARNED_BADGE), 1);

    share(true);
    EXPECT_EQ(counter(VANTLE_EVENT_SHARED_VANTLE), 1);
    EXPECT_EQ(count("Detecting badges..."), cancelledLooks + 1);
    // That look earns Vantle Bird, and the cards are drawn again, closed.
    EXPECT_EQ(counter(VANTLE_EVENT_EARNED_BADGE), 2);
    EXPECT_TRUE(cards().indexPathsForSelectedItems().empty());
    EXPECT_FALSE(card("VantleBird")->locked());
}

TEST_F(BadgesPageTest, ShareTextsNameTheBadgeAndTheMaker) {
    const std::string handle = BadgesViewController::microBlogHandle();
    const std::string tail = " - Get it at " + BadgesViewController::downloadURL();
    ASSERT_FALSE(handle.empty());
    struct Case {
        const char* identifier;
        const char* expected; // the handle goes where "@" stands
    } cases[] = {
        {"Integration",
         "I just earned the Integration Badge for linking 1 personalization source to @ keyboard."},
        {"Synergy",
         "I just earned the Synergy Badge for linking 4 personalization sources to @ keyboard"},
        {"MarathonSwiper", "I just earned the Marathon Swiper Badge for swiping 1 mile with @."},
        {"PowerUser",
         "I just earned the Power User Badge or using @ keyboard on Android for 7 days in a row!"},
        {"KingOfKeyboards", "I just earned the King of Keyboards Badge for using @ keyboard on "
                            "Android for 21 days in a row"},
        {"BlurredLines",
         "I just earned the Blurred Lines Badge for @ autocorrecting all letters in 500 words!"},
        {"Meta", "I just earned the Meta Badge using @!"},
        // Not in the table: the app's own name.
        {"Elsewhere", "I just earned the Vantle Badge using @!"},
    };
    const std::map<std::string, std::string> titles = {{"Integration", "Integration"},
                                                       {"Synergy", "Synergy"},
                                                       {"MarathonSwiper", "Marathon Swiper"},
                                                       {"PowerUser", "Power User"},
                                                       {"KingOfKeyboards", "King of Keyboards"},
                                                       {"BlurredLines", "Blurred Lines"},
                                                       {"Meta", "Meta"},
                                                       {"Elsewhere", "Somewhere"}};
    for (const Case& c : cases) {
        VNBadge badge;
        badge.badgeIdentifier = std::string("com.vantle.badge.") + c.identifier;
        badge.title = titles.at(c.identifier);
        std::string expected = c.expected;
        expected.replace(expected.find('@'), 1, handle);
        EXPECT_EQ(BadgesViewController::shareMessageForBadge(badge), expected + tail)
            << c.identifier;
    }
}

TEST_F(BadgesPageTest, FocusAndComingBackWithThePageSelectedLookForNewBadges) {
    launch();
    // The page appeared with the app, under its own name.
    const std::vector<AnalyticsRecord> sent = analytics->records();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const AnalyticsRecord& r) {
        return r.kind == AnalyticsRecord::Kind::ScreenView && r.screenName == "Badges";
    }));
    const auto looksAtLaunch =
        std::count(logged.begin(), logged.end(), "info badges: Detecting badges...");
    auto looks = [&] {
        return std::count(logged.begin(), logged.end(), "info badges: Detecting badges...") -
               looksAtLaunch;
    };
    keyboardReports("SR", 36, 100);
    // Losing focus and coming back on another page look for nothing.
    app().enterBackground();
    app().activate();
    settle();
    EXPECT_EQ(looks(), 0);

    showPage();
    EXPECT_EQ(looks(), 1);
    EXPECT_EQ(counter(VANTLE_EVENT_EARNED_BADGE), 1);
    // Something new was earned, so the cards were drawn again.
    EXPECT_FALSE(card("DashSwiper")->locked());

    keyboardReports("MSDU", 3);
    host.tap(*tabs().tabBar()->tabBarItems()[0]);
    advance(1);
    EXPECT_EQ(looks(), 1);
    showPage();
    EXPECT_EQ(looks(), 2);
    EXPECT_EQ(counter(VANTLE_EVENT_EARNED_BADGE), 2);
    EXPECT_FALSE(card("Loyalty")->locked());

    // Back from the background on this page: a look with a forced reload,
    // and nothing counted twice.
    cards().selectItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0), false);
    app().enterBackground();
    app().activate();
    settle();
    EXPECT_EQ(looks(), 3);
    EXPECT_TRUE(loggedLine("Reload badges as we are coming back to the app!"));
    EXPECT_EQ(counter(VANTLE_EVENT_EARNED_BADGE), 2);
    EXPECT_TRUE(cards().indexPathsForSelectedItems().empty());
}

} // namespace
} // namespace vantle::test
