#pragma once
// Where the engine's library code says what went wrong or what it chose to
// skip. No engine file writes to a stream of its own: every diagnostic goes
// to one process-wide sink, which the facade sets (VantleAPI::setLogSink).
// Until one is set, messages go to standard output, where the engine has
// always reported. A message is one line or several, without a final line
// break; the sink ends it.

#include <functional>
#include <string_view>

enum class VNLogLevel : int {
    Debug,   // only ever sent while the typing controller's debug output is on
    Warning, // something from outside was refused or left out; the engine goes on
    Error,   // an operation failed; its exception goes on to the caller
};

using VNLogSink = std::function<void(VNLogLevel level, std::string_view message)>;

// Replaces the sink; an empty one restores standard output.
void vnSetLogSink(VNLogSink sink);
void vnLog(VNLogLevel level, std::string_view message);
