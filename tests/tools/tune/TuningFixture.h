#pragma once
// A tiny pack where the language model decides between words the same taps
// fit ("of" and "if", "in" and "on", "is" and "us"), and phrases of its
// common words: a start that listens to the taps alone leaves room to tune.

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace vantle::test {

// Settings whose ranker gives the shape score nearly all the say; the
// phrases (39 of them).
extern const char* const kTapsOnlySettings;
extern const std::vector<std::string> kTuningPhrases;

// Writes the pack (with settings, when given) and returns its path.
std::filesystem::path writeTuningPack(const TempDir& dir, const std::string& settings,
                                      const std::string& name = "tiny.jet");
// Writes the phrases one a line and returns the file's path.
std::filesystem::path writeTuningPhrases(const TempDir& dir);

} // namespace vantle::test
