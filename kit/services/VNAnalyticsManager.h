#pragma once
// The services' way to usage analytics: non-fatal errors and events, sent to
// the process's analytics sink.

#include <cstdint>
#include <string_view>

namespace vantle {

class VNAnalyticsManager {
public:
    VNAnalyticsManager() = delete;
    static void sendNonFatalError(std::string_view description, std::string_view className);
    static void sendEvent(std::string_view category, std::string_view action,
                          std::string_view label, std::int64_t value);
};

} // namespace vantle
