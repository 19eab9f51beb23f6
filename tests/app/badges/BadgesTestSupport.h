#pragma once
// Each badge test runs in its own process as the containing app, with a
// fresh home folder, a bundle folder holding the app's model and badge
// table, recording analytics and a virtual clock, all set up before the
// shared event manager and the store are first used.

#include <AccessPolicy.h>
#include <Analytics.h>
#include <Clock.h>
#include <CoreDataStack.h>
#include <EventManager.h>
#include <Paths.h>
#include <PropertyList.h>
#include <TempDir.h>
#include <VantleFileManager.h>
#include <VantleProcess.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace vantle::test {

// 2015-06-10 10:00:00.4 UTC: a moment between two whole seconds.
inline Clock::WallTime fractionalMoment() {
    return Clock::WallTime(std::chrono::duration_cast<Clock::WallTime::duration>(
        std::chrono::duration<double>(1433930400.4)));
}

class BadgesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("VANTLE_HOME", home.path().c_str(), 1);
        Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
        AccessPolicy::setLevel(AccessLevel::Full);
        std::filesystem::create_directories(bundle);
        for (const char* resource : {"badges.plist", "VantleContainer.json"})
            std::filesystem::copy_file(std::filesystem::path(VANTLE_APP_RESOURCES) / resource,
                                       bundle / resource);
        paths::setBundleResourcesDirectory(bundle);
        AnalyticsSink::setShared(analytics);
        Clock::setCurrent(clock);
        // A locked store fails at once instead of waiting for its holder.
        CoreDataStackOptions options;
        options.store.busyTimeout = std::chrono::milliseconds(0);
        CoreDataStack::setShared(std::make_shared<CoreDataStack>(options));
    }

    EventManager& events() { return EventManager::sharedManager(); }
    std::shared_ptr<ManagedObjectContext> context() { return CoreDataStack::context(); }
    std::int64_t earned() { return events().countForEventIdentifier(VANTLE_EVENT_EARNED_BADGE); }

    // What the keyboard last wrote to the shared usage-events file.
    void keyboardCounters(const Dictionary& counters) {
        ASSERT_FALSE(
            plist::writeFile(Value(counters), VantleFileManager::sharedInstance().directoryURL() /
                                                  VANTLE_EVENTS_FILE));
    }
    // The app's own counter file as it is on disk.
    std::optional<Dictionary> storedCounters() {
        std::optional<Value> stored =
            plist::readFile(paths::documentsDirectory() / "VantleContainerEvents.plist");
        if (!stored || !stored->isDictionary()) return std::nullopt;
        return *stored->dictionary();
    }
    std::filesystem::path storeFile() const {
        return paths::documentsDirectory() / "VantleContainer.sqlite";
    }
    // A stored badge by name (the store seeded first).
    std::shared_ptr<VNBadge> badge(std::string_view name) {
        events();
        return VNBadge::findByBadgeIdentifier("com.vantle.badge." + std::string(name), *context());
    }

    TempDir home;
    std::filesystem::path bundle = home / "bundle";
    std::shared_ptr<RecordingAnalyticsSink> analytics = std::make_shared<RecordingAnalyticsSink>();
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(fractionalMoment());
};

} // namespace vantle::test
