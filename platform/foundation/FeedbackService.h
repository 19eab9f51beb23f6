#pragma once
// The feedback and support service: configured once at launch with its
// site, topic and forum, then initialised. The configuration is a setting
// of the build and is never logged.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace vantle {

struct FeedbackConfiguration {
    std::string site;
    std::int64_t topicId = 0;
    std::int64_t forumId = 0;
    friend bool operator==(const FeedbackConfiguration&, const FeedbackConfiguration&) = default;
};

class FeedbackService {
public:
    static FeedbackService& shared();

    void initialize(FeedbackConfiguration configuration);
    bool isInitialized() const;
    std::optional<FeedbackConfiguration> configuration() const;

private:
    FeedbackService() = default;
    mutable std::mutex mutex_;
    std::optional<FeedbackConfiguration> configuration_;
};

} // namespace vantle

namespace vantle {
// The feedback service's own navigation controller, as appearance proxies
// name the container of its bars.
inline constexpr const char* kFeedbackNavigationControllerClass = "FeedbackNavigationController";
} // namespace vantle
