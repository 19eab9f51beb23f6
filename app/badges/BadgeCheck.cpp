#include "BadgeCheck.h"

#include <CoreDataStack.h>

#include <Log.h>
#include <UserDefaults.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vantle {

namespace {

std::string wholeSeconds(std::optional<Date> date) {
    return std::to_string(date ? static_cast<long long>(std::floor(date->secondsSince1970)) : 0LL);
}

} // namespace

std::optional<Date> BadgeCheck::lastBadgeCheck() {
    std::optional<Value> stored = UserDefaults::standard().objectForKey(kLastBadgeCheckKey);
    if (!stored) return std::nullopt;
    if (const Date* date = stored->date()) return *date;
    if (stored->isReal() || stored->isInteger()) return Date{stored->doubleValue()};
    return std::nullopt;
}

BadgeCheckResult BadgeCheck::detectNewBadges() {
    log(LogLevel::Info, "badges", "Detecting badges...");
    const std::optional<Date> last = lastBadgeCheck();
    log(LogLevel::Info, "badges", "lastBadgeCheck " + wholeSeconds(last));

    // Achievements of this look are never dated before the last look ended.
    Date marked = currentDate();
    if (last) marked.secondsSince1970 = std::max(marked.secondsSince1970, last->secondsSince1970);

    BadgeCheckResult result;
    EventManager::sharedManager().detectBadgeAchievementsWithDetectionHandler(
        [&](const EventManager::Badges& achieved, const MaybeError& error) {
            if (error) {
                log(LogLevel::Warning, "badges", "Error detecting badges: " + error->description);
                result.error = error;
                return;
            }
            double end = marked.secondsSince1970;
            for (const auto& badge : achieved)
                if (badge->redeemedAt) end = std::max(end, badge->redeemedAt->secondsSince1970);
            const Date until{std::nextafter(end, std::numeric_limits<double>::infinity())};
            log(LogLevel::Info, "badges", "currentBadgeCheck " + wholeSeconds(until));

            std::shared_ptr<ManagedObjectContext> context = CoreDataStack::context();
            std::optional<EventManager::Badges> earned =
                context ? VNBadge::achievedBadgesSince(last, *context, until) : std::nullopt;
            if (earned && !earned->empty()) {
                for (std::size_t i = 0; i < earned->size(); ++i)
                    EventManager::trackEvent(VANTLE_EVENT_EARNED_BADGE);
                const std::optional<Date>& first = earned->front()->redeemedAt;
                char seconds[64];
                std::snprintf(seconds, sizeof seconds, "%f", first ? first->secondsSince1970 : 0.0);
                log(LogLevel::Info, "badges", std::string("date of last badge: ") + seconds);
                log(LogLevel::Info, "badges",
                    "Some new badges were achieved since last check. Saving to DB...");
                result.newBadges = std::move(*earned);
            } else {
                log(LogLevel::Info, "badges",
                    "No new badges have been reedemed. Going back to sleep...");
            }
            UserDefaults& defaults = UserDefaults::standard();
            if (MaybeError failed =
                    defaults.setObject(kLastBadgeCheckKey, Value(until.secondsSince1970)))
                log(LogLevel::Warning, "badges",
                    "lastBadgeCheck not stored: " + failed->description);
            defaults.synchronize();
        },
        marked);
    return result;
}

} // namespace vantle
