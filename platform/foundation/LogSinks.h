#pragma once
// The leveled logger's sinks. Every message that passes the log level goes
// to each logger added here, in the order they were added; while none is
// added (and no sink is installed with setLogSink), messages go to stderr
// as they always did. A logger may carry a formatter that turns a message
// into the text it writes.

#include "Log.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

struct LogMessage {
    LogLevel level = LogLevel::Info;
    std::string category;
    std::string text;
    std::chrono::system_clock::time_point timestamp;
};

class LogFormatter {
public:
    virtual ~LogFormatter() = default;
    virtual std::string formatLogMessage(const LogMessage& message) = 0;
};

class AbstractLogger {
public:
    virtual ~AbstractLogger() = default;
    virtual void logMessage(const LogMessage& message) = 0;

    std::shared_ptr<LogFormatter> logFormatter() const;
    void setLogFormatter(std::shared_ptr<LogFormatter> formatter);

protected:
    // The text this logger writes: the formatter's, else the message's own.
    std::string formattedText(const LogMessage& message) const;

private:
    mutable std::mutex formatterMutex_;
    std::shared_ptr<LogFormatter> formatter_;
};

// The registry of added loggers.
class Logger {
public:
    Logger() = delete;
    static void addLogger(std::shared_ptr<AbstractLogger> logger);
    static void removeLogger(const AbstractLogger* logger);
    static void removeAllLoggers();
    static std::vector<std::shared_ptr<AbstractLogger>> allLoggers();
};

// The system log (syslog, facility user), under the program's name.
class SyslogLogger final : public AbstractLogger {
public:
    void logMessage(const LogMessage& message) override;
};

// A terminal or any other file descriptor (stderr by default). Colours are
// asked for with setColorsEnabled and used only while the descriptor is a
// terminal, so a log written to a file or a pipe holds no escape codes.
class ConsoleLogger final : public AbstractLogger {
public:
    explicit ConsoleLogger(int fileDescriptor = 2) : fd_(fileDescriptor) {}
    void logMessage(const LogMessage& message) override;

    bool colorsEnabled() const;
    void setColorsEnabled(bool enabled);
    bool usesColors() const;
    // "[level] category: text", as the default console line.
    static std::string plainLine(const LogMessage& message, std::string_view text);

private:
    int fd_;
    mutable std::mutex mutex_;
    bool colorsEnabled_ = false;
};

// Keeps every message, for tests.
class RecordingLogger final : public AbstractLogger {
public:
    void logMessage(const LogMessage& message) override;
    std::vector<LogMessage> messages() const;
    // The texts as the formatter (if any) made them.
    std::vector<std::string> texts() const;

private:
    mutable std::mutex mutex_;
    std::vector<LogMessage> messages_;
    std::vector<std::string> texts_;
};

namespace detail {
// Log's side of the registry: the loggers to hand a message to.
std::vector<std::shared_ptr<AbstractLogger>> loggersSnapshot(bool* any);
} // namespace detail

} // namespace vantle
