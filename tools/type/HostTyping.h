#pragma once
// vantle-type --host: the keyboard typing into a simulated host field the
// way it really types, through the engine manager, which writes the
// engine's text into the field with delete-backward and insert.

#include <cstdint>
#include <string>
#include <vector>

namespace vantle::tools {

struct HostTypingOptions {
    double noise = 0.4; // key widths
    uint64_t seed = 1;
    std::string pack;
    std::vector<std::string> lines;
};

// Each line is typed into an empty field: a word as noisy taps and a swipe
// right, and in brackets the other things a user does:
//   [back] swipe left   [next] [previous] move through the suggestions
//   [enter] new line    [cursor:N] the user puts the cursor at N (UTF-16 units)
//   [insert:TEXT] the app inserts TEXT at the cursor
// Prints each line, the nearest-key letters and the host field's text.
// Returns the process's exit status.
int typeIntoHost(const HostTypingOptions& options);

} // namespace vantle::tools
