#pragma once
// Leveled logging to the console (stderr) or an installed sink, and to the
// loggers added in LogSinks.h. Log lines
// are for developers: they never carry typed text, tokens or keys.

#include <functional>
#include <string>
#include <string_view>

namespace vantle {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

using LogSink = std::function<void(LogLevel, std::string_view category, std::string_view message)>;

void log(LogLevel level, std::string_view category, std::string_view message);

// Messages below the level are dropped; the default is Info, or
// $VANTLE_LOG_LEVEL ("debug", "info", "warning", "error").
void setLogLevel(LogLevel level);
LogLevel logLevel();

// Replaces the console sink; an empty sink restores it.
void setLogSink(LogSink sink);

std::string_view logLevelName(LogLevel level);

} // namespace vantle
