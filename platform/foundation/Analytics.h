#pragma once
// Usage analytics: screens, events and non-fatal errors, handed to a sink.
// The standard sink appends one JSON object per line to a file in the logs
// folder; tests install the recording sink.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // An event's value is optional: some hits carry a label only.
    virtual void sendEvent(std::string_view category, std::string_view action,
                           std::string_view label, std::optional<std::int64_t> value) = 0;
    virtual void sendNonFatalError(std::string_view description, std::string_view className) = 0;
    virtual void sendScreenView(std::string_view screenName) = 0;

    static std::shared_ptr<AnalyticsSink> shared();
    static void setShared(std::shared_ptr<AnalyticsSink> sink);
};

class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr std::size_t kFileBytes = 4 * 1024 * 1024;

    explicit JsonLinesAnalyticsSink(std::filesystem::path file);
    void sendEvent(std::string_view category, std::string_view action, std::string_view label,
                   std::optional<std::int64_t> value) override;
    void sendNonFatalError(std::string_view description, std::string_view className) override;
    void sendScreenView(std::string_view screenName) override;
    const std::filesystem::path& file() const { return file_; }

private:
    void append(const std::string& line);
    std::filesystem::path file_;
    std::mutex mutex_;
};

struct AnalyticsRecord {
    enum class Kind { Event, NonFatalError, ScreenView };
    Kind kind = Kind::Event;
    std::string category, action, label; // events
    std::optional<std::int64_t> value;   // events
    std::string description, className;  // non-fatal errors
    std::string screenName;              // screen views
};

class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    void sendEvent(std::string_view category, std::string_view action, std::string_view label,
                   std::optional<std::int64_t> value) override;
    void sendNonFatalError(std::string_view description, std::string_view className) override;
    void sendScreenView(std::string_view screenName) override;
    std::vector<AnalyticsRecord> records() const;

private:
    mutable std::mutex mutex_;
    std::vector<AnalyticsRecord> records_;
};

} // namespace vantle
