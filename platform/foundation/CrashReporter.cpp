#include "CrashReporter.h"

#include "FileSystem.h"
#include "Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace vantle {

namespace {

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<CrashReporter>& sharedStorage() {
    static std::shared_ptr<CrashReporter> reporter;
    return reporter;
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
    std::lock_guard lock(sharedMutex());
    if (!sharedStorage())
        sharedStorage() = std::make_shared<FileCrashReporter>(paths::logsDirectory() / "breadcrumbs.log");
    return sharedStorage();
}

void CrashReporter::setShared(std::shared_ptr<CrashReporter> reporter) {
    std::lock_guard lock(sharedMutex());
    sharedStorage() = std::move(reporter);
}

FileCrashReporter::FileCrashReporter(std::filesystem::path logFile) : logFile_(std::move(logFile)) {}

void FileCrashReporter::append(const std::string& line) {
    // The log is best effort: a reporter must never take the program down.
    if (!fs::isDirectory(logFile_.parent_path()) && fs::createDirectory(logFile_.parent_path(), true)) return;
    int fd = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // One write per line: appends from two processes never interleave within a line.
    ssize_t ignored = ::write(fd, line.data(), line.size());
    (void)ignored;
    ::close(fd);
}

void FileCrashReporter::leaveBreadcrumb(std::string_view text) {
    std::string crumb = oneLine(text);
    {
        std::lock_guard lock(mutex_);
        recent_.push_back(crumb);
        if (recent_.size() > kKeptBreadcrumbs) recent_.pop_front();
    }
    append(timestamp() + " " + crumb + "\n");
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
