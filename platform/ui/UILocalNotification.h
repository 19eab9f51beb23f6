#pragma once
// A notification the app schedules for the user: what it says, the action
// that opens it, its sound and the icon badge number it sets.

#include <Value.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vantle {

struct UILocalNotification {
    std::string alertBody;
    std::string alertAction;
    std::string soundName;
    std::int64_t applicationIconBadgeNumber = 0;
    Dictionary userInfo;
    std::optional<double> fireDate; // seconds since 1970; none: now
};

} // namespace vantle
