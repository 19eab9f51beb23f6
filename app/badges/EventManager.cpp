/*
 * Counts named events in a dictionary written to disk after changes, and decides from the counts
 * which stored badges are earned. The single instance loads its counters on first use and seeds
 * the badge store, directly on the main thread or through a posted task from another. A detection
 * pass merges the keyboard's counters and copies the result under the lock, then tests the stored
 * badges against the rule table and hands the matches to a handler. Store work stays outside
 * mutex_, so counting does not wait for the database.
 */
#include "EventManager.h"

#include <CoreDataStack.h>
#include <VNAnalyticsManager.h>
#include <VantleEventManager.h>

#include <FileSystem.h>
#include <Log.h>
#include <Paths.h>
#include <PropertyList.h>
#include <RunLoop.h>

#include <unistd.h>

#include <limits>

namespace vantle {

namespace {

constexpr const char* kAnalyticsCategory = "container_events";
constexpr const char* kAnalyticsLabel = "counter";

constexpr std::string_view kSwipeCounters[] = {
    "com.vantle.event.swipedRight",    "com.vantle.event.swipedLeft",
    "com.vantle.event.swipedUp",       "com.vantle.event.swipedDown",
    "com.vantle.event.twoSwipedRight", "com.vantle.event.twoSwipedLeft",
    "com.vantle.event.twoSwipedUp",    "com.vantle.event.twoSwipedDown",
    "com.vantle.event.edgeSwipeRight", "com.vantle.event.edgeSwipeLeft",
};

// The string_views point at literals, so the shared table stays valid for the life of the program.
// A stored badge whose identifier has no exact match here cannot be earned through detection.
const std::vector<BadgeRule>& rules() {
    using T = BadgeRule::Test;
    static const std::vector<std::string_view> swipes(std::begin(kSwipeCounters),
                                                      std::end(kSwipeCounters));
    constexpr std::string_view days = "com.vantle.event.maxSequentialDaysUsage";
    constexpr std::string_view incorrect = "com.vantle.event.fullyIncorrectWords";
    // The last number is one less than the count that earns the badge: SocialButterfly has 4 and
    // passes at the fifth share, DashSwiper has 3599 and passes at 3600 swipes in total.
    static const std::vector<BadgeRule> table = {
        {"com.vantle.badge.VantleExpert", T::Any, {VANTLE_EVENT_COMPLETED_TUTORIAL}, 0},
        {"com.vantle.badge.Integration",
         T::Any,
         {VANTLE_EVENT_PERSONALIZED_FACEBOOK, VANTLE_EVENT_PERSONALIZED_GOOGLE,
          VANTLE_EVENT_PERSONALIZED_TWITTER},
         0},
        {"com.vantle.badge.Synergy",
         T::All,
         {VANTLE_EVENT_PERSONALIZED_FACEBOOK, VANTLE_EVENT_PERSONALIZED_GOOGLE,
          VANTLE_EVENT_PERSONALIZED_TWITTER},
         0},
        {"com.vantle.badge.VantleBird", T::Any, {VANTLE_EVENT_SHARED_VANTLE}, 0},
        {"com.vantle.badge.Bilingual", T::Any, {VANTLE_EVENT_DOWNLOADED_LANGUAGE}, 0},
        {"com.vantle.badge.SocialButterfly", T::Any, {VANTLE_EVENT_SHARED_VANTLE}, 4},
        {"com.vantle.badge.DashSwiper", T::Sum, swipes, 3599},
        {"com.vantle.badge.SprintSwiper", T::Sum, swipes, 35999},
        {"com.vantle.badge.MarathonSwiper", T::Sum, swipes, 63359},
        {"com.vantle.badge.Twittastic", T::Any, {VANTLE_EVENT_FOLLOWED_TWITTER}, 0},
        {"com.vantle.badge.Lexicon",
         T::Any,
         {"com.vantle.event.addWords", VANTLE_EVENT_ADDED_DICTIONARY_WORD},
         0},
        {"com.vantle.badge.Meta", T::Any, {VANTLE_EVENT_EARNED_BADGE}, 7},
        {"com.vantle.badge.EmojiFanatic", T::Any, {"com.vantle.event.emojiTyped"}, 99},
        {"com.vantle.badge.Loyalty", T::Any, {days}, 2},
        {"com.vantle.badge.PowerUser", T::Any, {days}, 6},
        {"com.vantle.badge.KingOfKeyboards", T::Any, {days}, 20},
        {"com.vantle.badge.MiniMe", T::Any, {"com.vantle.event.wordsTypedMinimal"}, 9},
        {"com.vantle.badge.EyesFree", T::Any, {incorrect}, 199},
        {"com.vantle.badge.BlurredLines", T::Any, {incorrect}, 499},
        {"com.vantle.badge.FluentInGibberish", T::Any, {incorrect}, 999},
    };
    return table;
}

// Counters come from files anyone may have written: a sum must not overflow.
std::int64_t sumOf(const Dictionary& events, const std::vector<std::string_view>& counters) {
    std::int64_t total = 0;
    for (std::string_view name : counters) {
        std::int64_t n = EventManager::count(events, name);
        // On overflow the builtin leaves the wrapped value in total, so a limit replaces it.
        // Addition overflows only when both signs agree, so the sign of n tells the direction: the
        // maximum plus 1 stays the maximum instead of turning negative.
        if (__builtin_add_overflow(total, n, &total))
            total = n > 0 ? std::numeric_limits<std::int64_t>::max()
                          : std::numeric_limits<std::int64_t>::min();
    }
    return total;
}

bool onMainThread() {
    // On Linux the main thread's id equals the process id.
    return ::gettid() == ::getpid();
}

Error storeUnavailable() {
    if (const MaybeError& why = CoreDataStack::shared()->lastError()) return *why;
    return Error{kStoreErrorDomain, kStoreUnavailable, "The badge store is not available", {}};
}

} // namespace

EventManager::EventManager() {
    std::optional<Value> stored = readPlistFromFile(kCounterFileName);
    // A file whose root is no dictionary counts as no file.
    if (stored && stored->isDictionary()) events_ = std::move(*stored->dictionary());
    // Seeding opens the store, which belongs to the main thread.
    if (onMainThread())
        seedIfNeeded();
    else
        RunLoop::main().post([] { sharedManager().seedIfNeeded(); });
}

EventManager& EventManager::sharedManager() {
    static EventManager manager;
    return manager;
}

void EventManager::trackEvent(std::string_view counterName) {
    sharedManager().countEvent(counterName);
}

// Increment, save and report share one lock, so threads counting the same name lose no step and
// the file is written in counting order. The mutex is not recursive: nothing called from here may
// count an event or ask for a count.
void EventManager::countEvent(std::string_view counterName) {
    std::lock_guard lock(mutex_);
    std::int64_t n = count(events_, counterName);
    // A counter at the maximum stays there instead of wrapping to a negative number, which would
    // fail rules already met.
    if (n < std::numeric_limits<std::int64_t>::max()) ++n;
    // A stored value that is not a number was read as 0, so it is replaced here by 1.
    events_.insert_or_assign(std::string(counterName), Value(n));
    saveEventsLocked();
    VNAnalyticsManager::trackEventWithAction(counterName, kAnalyticsCategory, kAnalyticsLabel, n);
}

Dictionary EventManager::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

// Takes no lock, because it works on the dictionary it is given; a caller passing events_ must
// hold mutex_.
std::int64_t EventManager::count(const Dictionary& events, std::string_view counterName) {
    auto it = events.find(counterName);
    if (it == events.end() || !it->second.isNumber()) return 0;
    return it->second.integerValue();
}

std::int64_t EventManager::countForEventIdentifier(std::string_view counterName) const {
    std::lock_guard lock(mutex_);
    return count(events_, counterName);
}

// Judges the counters in memory, so keyboard events written since the last detection are not seen.
// The answer comes from the rule, not from the badge's stored state.
bool EventManager::hasAchievedBadgeWithIdentifier(std::string_view badgeIdentifier) const {
    std::lock_guard lock(mutex_);
    return ruleIsMet(badgeIdentifier, events_);
}

std::int64_t EventManager::totalNumberOfSwipesInEvents() const {
    std::lock_guard lock(mutex_);
    return sumOf(events_, {std::begin(kSwipeCounters), std::end(kSwipeCounters)});
}

std::span<const BadgeRule> EventManager::badgeRules() {
    return rules();
}

std::span<const std::string_view> EventManager::swipeCounters() {
    return kSwipeCounters;
}

bool EventManager::ruleIsMet(std::string_view badgeIdentifier, const Dictionary& events) {
    for (const BadgeRule& rule : rules()) {
        if (rule.badgeIdentifier != badgeIdentifier) continue;
        switch (rule.test) {
        case BadgeRule::Test::Any:
            for (std::string_view name : rule.counters)
                if (count(events, name) > rule.above) return true;
            return false;
        case BadgeRule::Test::All:
            // Synergy needs three counters above 0: counts of 2, 1 and 0 fail at the third, while
            // the same counts pass Integration at the first.
            for (std::string_view name : rule.counters)
                if (!(count(events, name) > rule.above)) return false;
            return true;
        case BadgeRule::Test::Sum:
            return sumOf(events, rule.counters) > rule.above;
        }
    }
    return false;
}

std::optional<Dictionary> EventManager::eventsFromVantleMonitor() {
    return VantleEventManager::getEvents();
}

void EventManager::detectBadgeAchievementsWithDetectionHandler(const DetectionHandler& handler,
                                                               std::optional<Date> at) {
    // Seeding at start may have failed or may still wait on the run loop, which would leave no
    // badges to test.
    seedIfNeeded();
    // The shared file is read before the lock is taken: its own file lock
    // may wait for the keyboard, and counting must not wait with it.
    std::optional<Dictionary> keyboard = eventsFromVantleMonitor();
    Dictionary counters;
    {
        // Keyboard values replace those of the same name instead of being added, so repeated
        // detection does not count them twice: 12 in memory and 15 from the keyboard give 15, and
        // 15 again next time.
        std::lock_guard lock(mutex_);
        // Only numbers are merged: anything else would count 0 anyway, and
        // a value the property-list writer refuses would keep every later
        // save of the counters from reaching the disk.
        if (keyboard)
            for (auto& [name, value] : *keyboard)
                if (value.isNumber()) events_.insert_or_assign(name, std::move(value));
        saveEventsLocked();
        // The rules are tested on this copy after the lock is released; events counted meanwhile
        // wait for the next detection.
        counters = events_;
    }

    Badges achieved;
    MaybeError error;
    std::shared_ptr<ManagedObjectContext> context = CoreDataStack::context();
    if (!context) {
        error = storeUnavailable();
    } else if (std::optional<Badges> badges = VNBadge::allBadgesInManagedObjectContext(*context)) {
        // One moment for every badge this detection achieves.
        const Date now = at ? *at : currentDate();
        for (const auto& badge : *badges) {
            // A badge earned earlier meets its rule again and is handed over too, so the handler
            // has to tell new ones apart. markAsAchieved leaves the earlier moment in place.
            if (!ruleIsMet(badge->badgeIdentifier, counters)) continue;
            badge->markAsAchieved(now);
            achieved.push_back(badge);
        }
        if (context->hasChanges()) error = context->save();
    }
    if (handler) handler(Badges(achieved), error);
}

std::optional<EventManager::Badges> EventManager::availableBadges() const {
    std::shared_ptr<ManagedObjectContext> context = CoreDataStack::context();
    if (!context) return std::nullopt;
    return VNBadge::allBadgesInManagedObjectContext(*context);
}

// The flag is set only after success, so the next detection tries a failed seeding again. No lock
// guards the flag, which is why callers must be on the main thread.
void EventManager::seedIfNeeded() {
    if (seeded_) return;
    if (MaybeError error = setupBadgesWithContentsOfPlist())
        log(LogLevel::Warning, "badges", "badges not seeded: " + error->description);
    else
        seeded_ = true;
}

MaybeError EventManager::setupBadgesWithContentsOfPlist() {
    const std::filesystem::path file =
        paths::join(paths::bundleResourcesDirectory(), std::string(kBadgeTableName) + ".plist");
    Error readError;
    std::optional<Value> table = plist::readFile(file, &readError);
    if (!table || !table->isArray())
        return Error{kStoreErrorDomain, kStoreModelUnreadable, "The badge table cannot be read",
                     table ? file.string() + ": not a list" : readError.description};
    std::shared_ptr<ManagedObjectContext> context = CoreDataStack::context();
    if (!context) return storeUnavailable();

    // The finds and inserts hold the write lock together, so a second app
    // process seeding at the same moment finds this one's badges.
    MaybeError locked = context->beginWriting();
    for (const Value& entry : *table->array()) {
        const Dictionary* fields = entry.dictionary();
        // An entry that is not a dictionary is skipped like one with a missing, non-text or empty
        // identifier, and the loop goes on with the rest.
        const Value* identifier = fields ? entry.find("badgeIdentifier") : nullptr;
        if (!identifier || !identifier->isString() || identifier->string()->empty()) {
            log(LogLevel::Warning, "badges",
                "a badge table entry without an identifier is left out");
            continue;
        }
        // A stored badge takes over the table's current description but keeps its achievement, so
        // seeding can be repeated at later starts.
        if (auto badge = VNBadge::findByBadgeIdentifier(*identifier->string(), *context))
            badge->applyFromDictionary(*fields);
        else
            VNBadge::initWithDictionary(*fields, *context);
    }
    MaybeError saved = context->save();
    // The save's error takes precedence. If the save worked but the write lock was not obtained,
    // that error is returned and seeded_ stays false, so a later pass repeats the work.
    return saved ? saved : locked;
}

void EventManager::saveEventsLocked() const {
    // A counter file that cannot be written leaves the counters in memory.
    savePlist(Value(events_), kCounterFileName);
}

std::filesystem::path EventManager::applicationPathForFile(std::string_view name) {
    return paths::join(CoreDataStack::applicationDocumentsDirectory(),
                       std::string(name) + ".plist");
}

std::optional<Value> EventManager::readPlistFromFile(std::string_view name) {
    return plist::readFile(applicationPathForFile(name));
}

MaybeError EventManager::savePlist(const Value& plist, std::string_view name) {
    const std::filesystem::path file = applicationPathForFile(name);
    if (MaybeError folder = fs::createDirectory(file.parent_path(), true)) return folder;
    return plist::writeFile(plist, file, true);
}

std::optional<BadgeNotification>
EventManager::notificationForBadgeAchievements(const Badges& badges) {
    if (badges.empty()) return std::nullopt;
    BadgeNotification notification;
    notification.alertAction = "Congratulations";
    notification.soundName = "default";
    notification.applicationIconBadgeNumber = static_cast<std::int64_t>(badges.size());
    if (badges.size() == 1) {
        const VNBadge* badge = badges.front().get();
        // A badge without a description is named by its title rather than
        // by an empty phrase.
        std::string what =
            badge ? badge->badgeDescription.value_or(badge->title.value_or("")) : std::string();
        notification.alertBody = "You have just unlocked " + what;
    } else {
        notification.alertBody =
            "You have unlocked " + std::to_string(badges.size()) + " new badges.";
    }
    return notification;
}

EventManager::Badges EventManager::badges() const {
    // The caller gets a copy of the list made under the lock, though the badges in it are shared.
    std::lock_guard lock(mutex_);
    return badges_;
}

void EventManager::setBadges(Badges badges) {
    std::lock_guard lock(mutex_);
    badges_ = std::move(badges);
}

} // namespace vantle
