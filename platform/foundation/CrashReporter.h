#pragma once
// The crash reporter's side of the system: custom keys and a breadcrumb log
// of recent events that a crash report would carry. Breadcrumbs describe
// what happened (lengths, ranges, states), never the text the user typed.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    virtual void start() {}
    // Starts with the reporter's account key. The key is a setting of the
    // build: it is handed over, never logged or written by the reporter.
    virtual void startWithAPIKey(std::string_view apiKey) {
        (void)apiKey;
        start();
    }
    virtual void leaveBreadcrumb(std::string_view text) = 0;
    virtual void setCustomKey(std::string_view key, std::string_view value) = 0;

    // The process's reporter: a file-backed one in the logs folder unless
    // another was installed.
    static std::shared_ptr<CrashReporter> shared();
    static void setShared(std::shared_ptr<CrashReporter> reporter);
};

// Keeps the most recent breadcrumbs in memory and appends every one to a
// log file, one line each (control characters replaced, so a breadcrumb
// is always exactly one line).
class FileCrashReporter final : public CrashReporter {
public:
    static constexpr std::size_t kKeptBreadcrumbs = 100;
    static constexpr std::size_t kLogFileBytes = 1024 * 1024;

    explicit FileCrashReporter(std::filesystem::path logFile);
    void leaveBreadcrumb(std::string_view text) override;
    void setCustomKey(std::string_view key, std::string_view value) override;

    std::vector<std::string> recentBreadcrumbs() const;
    std::map<std::string, std::string> customKeys() const;
    const std::filesystem::path& logFile() const { return logFile_; }

private:
    void append(const std::string& line);

    std::filesystem::path logFile_;
    mutable std::mutex mutex_;
    std::deque<std::string> recent_;
    std::map<std::string, std::string> keys_;
};

// Records everything, for tests.
class RecordingCrashReporter final : public CrashReporter {
public:
    void start() override;
    void startWithAPIKey(std::string_view apiKey) override;
    // The key it was started with, empty when none.
    std::string apiKey() const;
    void leaveBreadcrumb(std::string_view text) override;
    void setCustomKey(std::string_view key, std::string_view value) override;

    std::vector<std::string> breadcrumbs() const;
    std::map<std::string, std::string> customKeys() const;
    bool started() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> breadcrumbs_;
    std::map<std::string, std::string> keys_;
    bool started_ = false;
    std::string apiKey_;
};

// The text with line breaks and other control characters replaced by spaces.
std::string oneLine(std::string_view text);

} // namespace vantle
