// How long one detection takes over the 20 badges of the bundled table, with
// the keyboard's counters merged in: the page runs one every time it shows.

#include <AccessPolicy.h>
#include <CoreDataStack.h>
#include <EventManager.h>
#include <Paths.h>
#include <PropertyList.h>
#include <TempDir.h>
#include <VantleEventManager.h>
#include <VantleFileManager.h>
#include <VantleProcess.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace vantle;

namespace {

// Must run before the shared event manager is first used, so that it finds this home folder and
// badge table.
void setUp(const test::TempDir& home) {
    ::setenv("VANTLE_HOME", home.path().c_str(), 1);
    Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
    AccessPolicy::setLevel(AccessLevel::Full);
    paths::setBundleResourcesDirectory(VANTLE_APP_RESOURCES);
    Dictionary keyboard;
    // A count of 50 leaves a mix: it passes Loyalty's 2 but not EmojiFanatic's 99. The 4000 swipes
    // below then pass DashSwiper's 3599.
    for (const auto& [code, counter] : VantleEventManager::eventConversion())
        keyboard[counter] = 50;
    keyboard["com.vantle.event.swipedRight"] = 4000;
    plist::writeFile(Value(keyboard),
                     VantleFileManager::sharedInstance().directoryURL() / VANTLE_EVENTS_FILE);
}

// The shared manager is fetched before the loop, so making it is not part of the measured time.
void BM_Detection(benchmark::State& state) {
    EventManager& events = EventManager::sharedManager();
    std::size_t achieved = 0;
    for (auto _ : state)
        events.detectBadgeAchievementsWithDetectionHandler(
            [&](const EventManager::Badges& badges, const MaybeError&) {
                achieved = badges.size();
            });
    // Reported beside the time, so a run whose table or counters were not picked up shows in its
    // numbers.
    state.counters["badges"] = static_cast<double>(events.availableBadges()->size());
    state.counters["achieved"] = static_cast<double>(achieved);
}
BENCHMARK(BM_Detection)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Declared here so that the folder outlives all the benchmark runs.
    test::TempDir home;
    setUp(home);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
