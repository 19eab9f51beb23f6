#include "Log.h"

#include "LogSinks.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace vantle {

namespace {

LogLevel levelFromEnvironment() {
    const char* text = std::getenv("VANTLE_LOG_LEVEL");
    if (!text) return LogLevel::Info;
    std::string_view t(text);
    if (t == "debug") return LogLevel::Debug;
    if (t == "warning") return LogLevel::Warning;
    if (t == "error") return LogLevel::Error;
    return LogLevel::Info;
}

std::atomic<LogLevel>& minimumLevel() {
    static std::atomic<LogLevel> level{levelFromEnvironment()};
    return level;
}

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& installedSink() {
    static LogSink sink;
    return sink;
}

} // namespace

std::string_view logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void log(LogLevel level, std::string_view category, std::string_view message) {
    if (level < minimumLevel().load()) return;
    bool anyLogger = false;
    // Loggers run outside the sink's lock: one may well log in turn.
    const auto loggers = detail::loggersSnapshot(&anyLogger);
    if (anyLogger) {
        const LogMessage record{level, std::string(category), std::string(message),
                                std::chrono::system_clock::now()};
        for (const auto& logger : loggers) logger->logMessage(record);
    }
    std::lock_guard lock(sinkMutex());
    if (installedSink()) {
        installedSink()(level, category, message);
        return;
    }
    // The added loggers speak for the console once there are any.
    if (anyLogger) return;
    std::string line;
    line.reserve(category.size() + message.size() + 16);
    line.append("[")
        .append(logLevelName(level))
        .append("] ")
        .append(category)
        .append(": ")
        .append(message);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void setLogLevel(LogLevel level) {
    minimumLevel().store(level);
}
LogLevel logLevel() {
    return minimumLevel().load();
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    installedSink() = std::move(sink);
}

} // namespace vantle
