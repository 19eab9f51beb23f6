/*
 * Keeps a process-wide list of shared loggers behind a mutex and implements the syslog, console
 * and recording loggers that can be put in it. Whoever delivers a message asks for a copy of the
 * list, so the registry lock is not held while a logger works. Each logger here first turns the
 * message into text through formattedText, then passes it to syslog, a file descriptor or its own
 * vectors.
 */
#include "LogSinks.h"

#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vantle {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<AbstractLogger>> loggers;
};

Registry& registry() {
    static Registry r;
    return r;
}

int syslogPriority(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return LOG_DEBUG;
    case LogLevel::Info: return LOG_INFO;
    case LogLevel::Warning: return LOG_WARNING;
    case LogLevel::Error: return LOG_ERR;
    }
    // Reached only for a value outside the enumerators, which the switch lets fall through.
    return LOG_INFO;
}

const char* colourFor(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "\x1b[90m";
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "\x1b[33m";
    case LogLevel::Error: return "\x1b[31m";
    }
    return "";
}

// A single write may accept only part of the buffer, so the loop carries on from the offset
// reached: if 60 of 100 bytes go out, the next call sends the remaining 40.
void writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // An interrupted call wrote nothing, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // a console that went away is no reason to fail
        written += static_cast<std::size_t>(n);
    }
}

} // namespace

std::shared_ptr<LogFormatter> AbstractLogger::logFormatter() const {
    std::lock_guard lock(formatterMutex_);
    return formatter_;
}

void AbstractLogger::setLogFormatter(std::shared_ptr<LogFormatter> formatter) {
    std::lock_guard lock(formatterMutex_);
    formatter_ = std::move(formatter);
}

std::string AbstractLogger::formattedText(const LogMessage& message) const {
    // The local shared_ptr keeps the formatter alive if another thread replaces it meanwhile, and
    // the formatter runs with formatterMutex_ released.
    std::shared_ptr<LogFormatter> formatter = logFormatter();
    return formatter ? formatter->formatLogMessage(message) : message.text;
}

void Logger::addLogger(std::shared_ptr<AbstractLogger> logger) {
    if (!logger) return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Adding a logger twice keeps its first position and a single entry, so it does not get each
    // message twice.
    if (std::find(r.loggers.begin(), r.loggers.end(), logger) == r.loggers.end())
        r.loggers.push_back(std::move(logger));
}

void Logger::removeLogger(const AbstractLogger* logger) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.loggers, [&](const auto& l) { return l.get() == logger; });
}

void Logger::removeAllLoggers() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.loggers.clear();
}

std::vector<std::shared_ptr<AbstractLogger>> Logger::allLoggers() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.loggers;
}

namespace detail {
std::vector<std::shared_ptr<AbstractLogger>> loggersSnapshot(bool* any) {
    std::vector<std::shared_ptr<AbstractLogger>> loggers = Logger::allLoggers();
    if (any) *any = !loggers.empty();
    return loggers;
}
} // namespace detail

void SyslogLogger::logMessage(const LogMessage& message) {
    const std::string text = formattedText(message);
    // An empty text, for instance from a formatter that returns nothing, drops the message here;
    // ConsoleLogger has no such test and still writes its prefix.
    if (text.empty()) return;
    ::syslog(LOG_USER | syslogPriority(message.level), "%s: %s", message.category.c_str(),
             text.c_str());
}

bool ConsoleLogger::colorsEnabled() const {
    std::lock_guard lock(mutex_);
    return colorsEnabled_;
}

void ConsoleLogger::setColorsEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    colorsEnabled_ = enabled;
}

bool ConsoleLogger::usesColors() const {
    // colorsEnabled() takes mutex_, which is not recursive, so callers must not hold it;
    // logMessage asks before it locks for writing.
    return colorsEnabled() && ::isatty(fd_) == 1;
}

std::string ConsoleLogger::plainLine(const LogMessage& message, std::string_view text) {
    std::string line;
    line.reserve(message.category.size() + text.size() + 16);
    line.append("[")
        .append(logLevelName(message.level))
        .append("] ")
        .append(message.category)
        .append(": ")
        .append(text);
    return line;
}

void ConsoleLogger::logMessage(const LogMessage& message) {
    const std::string text = formattedText(message);
    std::string line = plainLine(message, text);
    if (usesColors()) {
        // Info has an empty colour, so its line gets neither a colour code nor the reset at the
        // end.
        if (const char* colour = colourFor(message.level); *colour)
            line = std::string(colour) + line + "\x1b[0m";
    }
    line.push_back('\n');
    // Held across the whole of writeAll, so lines that threads send through this logger do not mix
    // even when a write is split.
    std::lock_guard lock(mutex_);
    writeAll(fd_, line);
}

void RecordingLogger::logMessage(const LogMessage& message) {
    std::string text = formattedText(message);
    std::lock_guard lock(mutex_);
    // Both vectors grow under one lock, so messages_[i] and texts_[i] belong to the same call.
    messages_.push_back(message);
    texts_.push_back(std::move(text));
}

std::vector<LogMessage> RecordingLogger::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::string> RecordingLogger::texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
}

} // namespace vantle
