#pragma once
// The containing app's usage counters and the judge of its badges. The
// counters live in Documents/"VantleContainerEvents.plist"; detection merges
// in the counters the keyboard writes to the shared usage-events file, tests
// every stored badge against its rule and marks the ones earned. The badge
// store is seeded from the bundle's "badges.plist" when the shared instance
// is made.
//
// Counting may happen on any thread: one lock guards the counters and their
// file. Seeding and detection use the store and run on the main thread.

#include "VNBadge.h"

#include <Error.h>
#include <Value.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

// The counters the app itself writes.
inline constexpr const char* VANTLE_EVENT_COMPLETED_TUTORIAL = "com.vantle.event.completedTutorial";
inline constexpr const char* VANTLE_EVENT_PERSONALIZED_FACEBOOK =
    "com.vantle.event.personalizedFacebook";
inline constexpr const char* VANTLE_EVENT_PERSONALIZED_GOOGLE =
    "com.vantle.event.personalizedGoogle";
inline constexpr const char* VANTLE_EVENT_PERSONALIZED_TWITTER =
    "com.vantle.event.personalizedTwitter";
inline constexpr const char* VANTLE_EVENT_SHARED_VANTLE = "com.vantle.event.sharedVantle";
inline constexpr const char* VANTLE_EVENT_DOWNLOADED_LANGUAGE =
    "com.vantle.event.downloadedLanguage";
inline constexpr const char* VANTLE_EVENT_FOLLOWED_TWITTER = "com.vantle.event.followedTwitter";
inline constexpr const char* VANTLE_EVENT_EARNED_BADGE = "com.vantle.event.earnedBadge";
inline constexpr const char* VANTLE_EVENT_ADDED_DICTIONARY_WORD =
    "com.vantle.event.addedDictionaryWord";

// A badge's rule: a strict "greater than" on counters. Any passes when one
// counter passes (looked at in order, stopping at the first that does), All
// when every one does (stopping at the first that fails), Sum when the
// counters' total does.
struct BadgeRule {
    enum class Test { Any, All, Sum };
    std::string_view badgeIdentifier;
    Test test;
    std::vector<std::string_view> counters;
    std::int64_t above;
};

// The local notification that tells of new badges.
struct BadgeNotification {
    std::string alertAction;
    std::string alertBody;
    std::string soundName;
    std::int64_t applicationIconBadgeNumber = 0;
};

class EventManager {
public:
    using Badges = std::vector<std::shared_ptr<VNBadge>>;
    // The badges whose rules are met, and the error of saving their state.
    using DetectionHandler = std::function<void(const Badges& badges, const MaybeError& error)>;

    static constexpr const char* kCounterFileName = "VantleContainerEvents";
    static constexpr const char* kBadgeTableName = "badges";

    static EventManager& sharedManager();

    // Counts one event of that name (any thread).
    static void trackEvent(std::string_view counterName);
    // The instance form of trackEvent (a member cannot share the class
    // function's name and parameters): +1, the file saved, one analytics event.
    void countEvent(std::string_view counterName);

    // A copy of the counters.
    Dictionary events() const;
    // 0 when absent or not a number.
    std::int64_t countForEventIdentifier(std::string_view counterName) const;
    bool hasAchievedBadgeWithIdentifier(std::string_view badgeIdentifier) const;
    std::int64_t totalNumberOfSwipesInEvents() const;

    // Main thread. The handler is called once, after the counters' lock is
    // released (it may count events itself). Badges achieved now get the
    // moment given (now on the process clock unless one is given).
    void detectBadgeAchievementsWithDetectionHandler(const DetectionHandler& handler,
                                                     std::optional<Date> at = std::nullopt);
    std::optional<Badges> availableBadges() const;
    static std::optional<Dictionary> eventsFromVantleMonitor();
    // Main thread. Finds or inserts every entry of the bundle's badge table
    // in one transaction; the error says why the store was not seeded.
    MaybeError setupBadgesWithContentsOfPlist();

    // Files by name, without the ".plist": in the app's Documents folder.
    static std::optional<Value> readPlistFromFile(std::string_view name);
    static MaybeError savePlist(const Value& plist, std::string_view name);
    static std::filesystem::path applicationPathForFile(std::string_view name);

    // The notification scheduling would post for these badges; none for none.
    static std::optional<BadgeNotification> notificationForBadgeAchievements(const Badges& badges);

    // Declared and settable; nothing reads it.
    Badges badges() const;
    void setBadges(Badges badges);

    // The rules, in the order they are tested.
    static std::span<const BadgeRule> badgeRules();
    // The ten counters of the swipe sum.
    static std::span<const std::string_view> swipeCounters();
    // Whether the rule of a badge is met by these counters.
    static bool ruleIsMet(std::string_view badgeIdentifier, const Dictionary& events);
    static std::int64_t count(const Dictionary& events, std::string_view counterName);

private:
    EventManager();
    void saveEventsLocked() const;
    // Seeds the store unless that has been done (main thread).
    void seedIfNeeded();

    mutable std::mutex mutex_;
    Dictionary events_;
    Badges badges_;
    bool seeded_ = false; // main thread only
};

} // namespace vantle
