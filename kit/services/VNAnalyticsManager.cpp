#include "VNAnalyticsManager.h"

#include <Analytics.h>

namespace vantle {

void VNAnalyticsManager::sendNonFatalError(std::string_view description,
                                           std::string_view className) {
    AnalyticsSink::shared()->sendNonFatalError(description, className);
}

void VNAnalyticsManager::sendEvent(std::string_view category, std::string_view action,
                                   std::string_view label, std::int64_t value) {
    AnalyticsSink::shared()->sendEvent(category, action, label, value);
}

void VNAnalyticsManager::trackEventWithAction(std::string_view action, std::string_view category,
                                              std::string_view label,
                                              std::optional<std::int64_t> value) {
    AnalyticsSink::shared()->sendEvent(category, action, label, value);
}

void VNAnalyticsManager::trackScreen(std::string_view screenName) {
    AnalyticsSink::shared()->sendScreenView(screenName);
}

} // namespace vantle
