#include "CrashReporter.h"

#include "FileSystem.h"
#include "Paths.h"
#include "SharedSlot.h"

#include <chrono>
#include <cstdio>

namespace vantle {

namespace {

SharedSlot<CrashReporter>& sharedSlot() {
    static SharedSlot<CrashReporter> slot([] {
        return std::make_shared<FileCrashReporter>(paths::logsDirectory() / "breadcrumbs.log");
    });
    return slot;
}

std::string timestamp() {
    using namespace std::chrono;
    auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld.%03lld", static_cast<long long>(now / 1000),
                  static_cast<long long>(now % 1000));
    return buffer;
}

} // namespace

std::string oneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

std::shared_ptr<CrashReporter> CrashReporter::shared() {
    return sharedSlot().get();
}

void CrashReporter::setShared(std::shared_ptr<CrashReporter> reporter) {
    sharedSlot().set(std::move(reporter));
}

FileCrashReporter::FileCrashReporter(std::filesystem::path logFile)
    : logFile_(std::move(logFile)) {}

void FileCrashReporter::append(const std::string& line) {
    // The log is best effort: a reporter must never take the program down.
    fs::appendLine(logFile_, line, kLogFileBytes);
}

void FileCrashReporter::leaveBreadcrumb(std::string_view text) {
    std::string crumb = oneLine(text);
    {
        std::lock_guard lock(mutex_);
        recent_.push_back(crumb);
        if (recent_.size() > kKeptBreadcrumbs) recent_.pop_front();
    }
    append(timestamp() + " " + crumb);
}

void FileCrashReporter::setCustomKey(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    keys_.insert_or_assign(std::string(key), std::string(value));
}

std::vector<std::string> FileCrashReporter::recentBreadcrumbs() const {
    std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

std::map<std::string, std::string> FileCrashReporter::customKeys() const {
    std::lock_guard lock(mutex_);
    return keys_;
}

void RecordingCrashReporter::start() {
    std::lock_guard lock(mutex_);
    started_ = true;
}

void RecordingCrashReporter::startWithAPIKey(std::string_view apiKey) {
    std::lock_guard lock(mutex_);
    started_ = true;
    apiKey_ = std::string(apiKey);
}

std::string RecordingCrashReporter::apiKey() const {
    std::lock_guard lock(mutex_);
    return apiKey_;
}

void RecordingCrashReporter::leaveBreadcrumb(std::string_view text) {
    std::lock_guard lock(mutex_);
    breadcrumbs_.emplace_back(text);
}

void RecordingCrashReporter::setCustomKey(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    keys_.insert_or_assign(std::string(key), std::string(value));
}

std::vector<std::string> RecordingCrashReporter::breadcrumbs() const {
    std::lock_guard lock(mutex_);
    return breadcrumbs_;
}

std::map<std::string, std::string> RecordingCrashReporter::customKeys() const {
    std::lock_guard lock(mutex_);
    return keys_;
}

bool RecordingCrashReporter::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

} // namespace vantle
