#pragma once
// What the feedback service's form sends. With no support desk to reach
// from here, each message is kept: appended as one JSON line (the time, the
// service's site, topic and forum, the message) to "Feedback.jsonl" in the
// program's Documents folder, where the user can find it. The log says
// only how long a message was, never what it said.

#include "Error.h"

#include <filesystem>
#include <string_view>

namespace vantle {

class FeedbackRequests {
public:
    FeedbackRequests() = delete;

    static constexpr std::size_t kLargestMessage = 64 * 1024;
    static std::filesystem::path file();

    // A message of nothing but white space, or one over kLargestMessage
    // bytes, is refused and nothing is written.
    static MaybeError submit(std::string_view message);
};

} // namespace vantle
