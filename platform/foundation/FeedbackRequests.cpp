#include "FeedbackRequests.h"

#include "Clock.h"
#include "FeedbackService.h"
#include "FileSystem.h"
#include "Json.h"
#include "Log.h"
#include "Paths.h"

#include <chrono>

namespace vantle {

std::filesystem::path FeedbackRequests::file() {
    return paths::documentsDirectory() / "Feedback.jsonl";
}

MaybeError FeedbackRequests::submit(std::string_view message) {
    if (message.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Error{"vantle.feedback", 1, "The message is empty.", ""};
    if (message.size() > kLargestMessage)
        return Error{"vantle.feedback", 2, "The message is too long.", ""};
    Dictionary record;
    record["time"] =
        std::chrono::duration<double>(Clock::current()->wallNow().time_since_epoch()).count();
    if (auto configuration = FeedbackService::shared().configuration()) {
        record["site"] = configuration->site;
        record["topic"] = configuration->topicId;
        record["forum"] = configuration->forumId;
    }
    record["message"] = std::string(message);
    if (MaybeError error = fs::appendLine(file(), json::serialize(record))) {
        log(LogLevel::Warning, "feedback", "a message of " + std::to_string(message.size()) +
                                               " bytes could not be kept: " + error->description);
        return error;
    }
    log(LogLevel::Info, "feedback", "kept a message of " + std::to_string(message.size()) + " bytes");
    return std::nullopt;
}

} // namespace vantle
