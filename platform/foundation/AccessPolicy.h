#pragma once
// What the running process may touch. The keyboard runs sandboxed: without
// full access it cannot reach the app-group container at all, and a
// process may be denied every write. Every file operation of the platform
// layer asks this policy first, so a denied access fails the way the
// system's sandbox makes it fail (EACCES).

#include <filesystem>
#include <string_view>

namespace vantle {

enum class AccessLevel {
    Full,              // everything under the home folder
    NoSharedContainer, // the app-group containers can be neither read nor written
    ReadOnly,          // no container access and no writes anywhere
};

class AccessPolicy {
public:
    // The process's level; starts from $VANTLE_ACCESS ("full",
    // "no-shared-container", "read-only"; "full" when unset or unknown).
    static AccessLevel level();
    static void setLevel(AccessLevel level);

    // Whether this process has full access: it may reach the shared container.
    static bool hasFullAccess() { return level() == AccessLevel::Full; }

    static bool mayRead(const std::filesystem::path& path);
    static bool mayWrite(const std::filesystem::path& path);

    static AccessLevel parseLevel(std::string_view text);
};

} // namespace vantle
