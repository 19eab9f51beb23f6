// The badges page in vantle-app, headless on its virtual clock, after the
// keyboard (a second process) reported an hour of right swipes and a
// three-day run; the store and the counters are read back from their files
// once the app has quit.

#include "../AppTestSupport.h"

#include <CoreDataStack.h>
#include <EventManager.h>
#include <Json.h>
#include <PropertyList.h>
#include <VNBadge.h>

namespace vantle::test {
namespace {

TEST(BadgesHeadlessTest, ShowingThePageTwiceEarnsEachBadgeOnce) {
    TempDir home;
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);
    ASSERT_EQ(runToEnd(VANTLE_SERVICES_PEER, {"keyboard", "full", "report", "SR", "36", "100"}), 0);
    ASSERT_EQ(runToEnd(VANTLE_SERVICES_PEER, {"keyboard", "full", "report", "MSDU", "3"}), 0);

    AppRun run = runApp(home, "system add-keyboard\n"
                              "system input-mode com.morravine.Vantle.extension\n"
                              "launch\n"
                              "tap \"My Vantle Tab\"\nwait 0.5\nstate\n"
                              "tap \"Menu Tab\"\nwait 0.5\n"
                              "tap \"My Vantle Tab\"\nwait 0.5\nstate\n");
    ASSERT_EQ(run.status, 0) << (run.lines.empty() ? std::string() : run.lines.back());
    ASSERT_EQ(run.states.size(), 2u);
    for (const std::string& line : run.states) {
        std::optional<Value> state = json::parse(line);
        ASSERT_TRUE(state) << line;
        EXPECT_EQ(*state->find("selectedIndex"), Value(2));
        const Value* badges = state->find("badges");
        ASSERT_TRUE(badges) << line;
        EXPECT_EQ(*badges->find("shown"), Value(20));
        EXPECT_EQ(*badges->find("earned"), Value(Array{Value("Dash Swiper"), Value("Loyalty")}));
    }

    // The app's files, as the next launch finds them.
    Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
    paths::setBundleResourcesDirectory(VANTLE_APP_RESOURCES);
    std::optional<Value> counters =
        plist::readFile(EventManager::applicationPathForFile(EventManager::kCounterFileName));
    ASSERT_TRUE(counters && counters->isDictionary());
    EXPECT_EQ(*counters->find(VANTLE_EVENT_EARNED_BADGE), Value(2));
    EXPECT_EQ(*counters->find("com.vantle.event.swipedRight"), Value(3600));

    std::shared_ptr<ManagedObjectContext> store = CoreDataStack::context();
    ASSERT_TRUE(store);
    std::optional<EventManager::Badges> all = VNBadge::allBadgesInManagedObjectContext(*store);
    std::optional<EventManager::Badges> achieved =
        VNBadge::achievedBadgesInManagedObjectContext(*store);
    ASSERT_TRUE(all && achieved);
    EXPECT_EQ(all->size(), 20u);
    std::vector<std::string> earned;
    for (const auto& badge : *achieved)
        earned.push_back(badge->badgeIdentifier);
    std::sort(earned.begin(), earned.end());
    EXPECT_EQ(earned, (std::vector<std::string>{"com.vantle.badge.DashSwiper",
                                                "com.vantle.badge.Loyalty"}));
}

} // namespace
} // namespace vantle::test
