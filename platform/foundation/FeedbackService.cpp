#include "FeedbackService.h"

namespace vantle {

FeedbackService& FeedbackService::shared() {
    static FeedbackService service;
    return service;
}

void FeedbackService::initialize(FeedbackConfiguration configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = std::move(configuration);
}

bool FeedbackService::isInitialized() const {
    std::lock_guard lock(mutex_);
    return configuration_.has_value();
}

std::optional<FeedbackConfiguration> FeedbackService::configuration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

} // namespace vantle
