#pragma once
// What the badges page does when it looks for new badges: run detection and
// count "earnedBadge" once for every badge achieved since the last
// successful look, whose moment it keeps under "lastBadgeCheck" in the
// standard defaults. The page reloads its cards afterwards.
//
// Each look ends its window at one instant T: later than every achievement
// moment it set, never earlier than the last look's T, and stored as a real
// number of seconds so that it reads back exactly. Badges achieved during a
// look therefore fall into exactly one window, whatever the clock's
// resolution, and a look whose save failed moves nothing, so its badges are
// counted by the next one that succeeds.

#include "EventManager.h"

#include <Error.h>
#include <Value.h>

#include <cstdint>
#include <optional>

namespace vantle {

struct BadgeCheckResult {
    // Badges achieved since the last successful look (counted now).
    EventManager::Badges newBadges;
    MaybeError error;
    std::int64_t newCount() const { return static_cast<std::int64_t>(newBadges.size()); }
};

class BadgeCheck {
public:
    BadgeCheck() = delete;

    static constexpr const char* kLastBadgeCheckKey = "lastBadgeCheck";

    // Main thread.
    static BadgeCheckResult detectNewBadges();

    // The end of the last successful look; none before the first.
    static std::optional<Date> lastBadgeCheck();
};

} // namespace vantle
