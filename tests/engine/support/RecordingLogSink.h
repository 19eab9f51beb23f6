#pragma once
// Collects what the engine logs while it lives, and puts the default sink
// (standard output) back afterwards.

#include <string>
#include <utility>
#include <vector>

#include "VNLog.h"

namespace vantle::test {

class RecordingLogSink {
public:
    RecordingLogSink() {
        vnSetLogSink([this](VNLogLevel level, std::string_view message) {
            entries.emplace_back(level, std::string(message));
        });
    }
    ~RecordingLogSink() { vnSetLogSink({}); }
    RecordingLogSink(const RecordingLogSink&) = delete;
    RecordingLogSink& operator=(const RecordingLogSink&) = delete;

    // Whether some message of that level holds the text.
    bool has(VNLogLevel level, const std::string& text) const {
        for (const auto& [l, message] : entries)
            if (l == level && message.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::pair<VNLogLevel, std::string>> entries;
};

} // namespace vantle::test
