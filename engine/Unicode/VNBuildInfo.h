#pragma once
// Identification of this build, fixed when the engine is configured.

extern "C" {
extern const char* const vantleSDKBuildGitShortHash;
extern const char* const vantleSDKBuildGitCommit;
extern const char* const vantleSDKBuildUser;
extern const char* const vantleSDKBuildDate;
}
