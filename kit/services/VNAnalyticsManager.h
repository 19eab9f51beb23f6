#pragma once
// The services' way to usage analytics: non-fatal errors and events, sent to
// the process's analytics sink.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantle {

class VNAnalyticsManager {
public:
    VNAnalyticsManager() = delete;
    static void sendNonFatalError(std::string_view description, std::string_view className);
    static void sendEvent(std::string_view category, std::string_view action,
                          std::string_view label, std::int64_t value);
    // One event hit; "no value" leaves the value out of the hit.
    static void trackEventWithAction(std::string_view action, std::string_view category,
                                     std::string_view label,
                                     std::optional<std::int64_t> value = std::nullopt);
    // One screen-view hit.
    static void trackScreen(std::string_view screenName);
};

} // namespace vantle
