/*
 * Passes formatted log messages on to the crash reporter through one shared instance.
 */
#include "CrashReportLogger.h"

#include <CrashReporter.h>

namespace vantle {

const std::shared_ptr<CrashReportLogger>& CrashReportLogger::sharedInstance() {
    static const std::shared_ptr<CrashReportLogger> instance = std::make_shared<CrashReportLogger>();
    return instance;
}

void CrashReportLogger::logMessage(const LogMessage& message) {
    // The raw text is tested before formatting, so an empty message leaves no breadcrumb.
    if (message.text.empty()) return;
    CrashReporter::shared()->leaveBreadcrumb(formattedText(message));
}

} // namespace vantle
