#include "Analytics.h"

#include "FileSystem.h"
#include "Json.h"
#include "Paths.h"
#include "SharedSlot.h"

#include <chrono>

namespace vantle {

namespace {

SharedSlot<AnalyticsSink>& sharedSlot() {
    static SharedSlot<AnalyticsSink> slot([] {
        return std::make_shared<JsonLinesAnalyticsSink>(paths::logsDirectory() / "analytics.jsonl");
    });
    return slot;
}

double secondsNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

std::shared_ptr<AnalyticsSink> AnalyticsSink::shared() {
    return sharedSlot().get();
}

void AnalyticsSink::setShared(std::shared_ptr<AnalyticsSink> sink) {
    sharedSlot().set(std::move(sink));
}

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file)
    : file_(std::move(file)) {}

void JsonLinesAnalyticsSink::append(const std::string& line) {
    std::lock_guard lock(mutex_);
    // Analytics is best effort: a failure to record is never the user's problem.
    fs::appendLine(file_, line, kFileBytes);
}

void JsonLinesAnalyticsSink::sendEvent(std::string_view category, std::string_view action,
                                       std::string_view label,
                                       std::optional<std::int64_t> value) {
    Dictionary hit{{"type", "event"},
                   {"time", secondsNow()},
                   {"category", category},
                   {"action", action},
                   {"label", label}};
    if (value) hit.emplace("value", *value);
    append(json::serialize(Value(std::move(hit))));
}

void JsonLinesAnalyticsSink::sendNonFatalError(std::string_view description,
                                               std::string_view className) {
    append(json::serialize(Value(Dictionary{{"type", "error"},
                                            {"time", secondsNow()},
                                            {"description", description},
                                            {"class", className}})));
}

void JsonLinesAnalyticsSink::sendScreenView(std::string_view screenName) {
    append(json::serialize(
        Value(Dictionary{{"type", "screen"}, {"time", secondsNow()}, {"screen", screenName}})));
}

void RecordingAnalyticsSink::sendEvent(std::string_view category, std::string_view action,
                                       std::string_view label,
                                       std::optional<std::int64_t> value) {
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::Event;
    r.category = category;
    r.action = action;
    r.label = label;
    r.value = value;
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(r));
}

void RecordingAnalyticsSink::sendNonFatalError(std::string_view description,
                                               std::string_view className) {
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::NonFatalError;
    r.description = description;
    r.className = className;
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(r));
}

void RecordingAnalyticsSink::sendScreenView(std::string_view screenName) {
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::ScreenView;
    r.screenName = screenName;
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(r));
}

std::vector<AnalyticsRecord> RecordingAnalyticsSink::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

} // namespace vantle
