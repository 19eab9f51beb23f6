#pragma once
// A logger sink that leaves each message as a breadcrumb in the crash
// reporter's log. No start-up step adds it.

#include <LogSinks.h>

namespace vantle {

class CrashReportLogger final : public AbstractLogger {
public:
    static const std::shared_ptr<CrashReportLogger>& sharedInstance();
    void logMessage(const LogMessage& message) override;
};

} // namespace vantle
