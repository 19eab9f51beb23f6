#include "AccessPolicy.h"

#include "Paths.h"

#include <atomic>
#include <cstdlib>

namespace vantle {

namespace {

std::atomic<AccessLevel>& currentLevel() {
    static std::atomic<AccessLevel> level{[] {
        const char* text = std::getenv("VANTLE_ACCESS");
        return text ? AccessPolicy::parseLevel(text) : AccessLevel::Full;
    }()};
    return level;
}

bool inSharedContainers(const std::filesystem::path& path) {
    return paths::isInside(path, paths::home() / "group");
}

} // namespace

AccessLevel AccessPolicy::parseLevel(std::string_view text) {
    if (text == "no-shared-container") return AccessLevel::NoSharedContainer;
    if (text == "read-only") return AccessLevel::ReadOnly;
    return AccessLevel::Full;
}

AccessLevel AccessPolicy::level() {
    return currentLevel().load();
}

void AccessPolicy::setLevel(AccessLevel level) {
    currentLevel().store(level);
}

bool AccessPolicy::mayRead(const std::filesystem::path& path) {
    return level() == AccessLevel::Full || !inSharedContainers(path);
}

bool AccessPolicy::mayWrite(const std::filesystem::path& path) {
    switch (level()) {
    case AccessLevel::Full:
        return true;
    case AccessLevel::NoSharedContainer:
        return !inSharedContainers(path);
    case AccessLevel::ReadOnly:
        return false;
    }
    return false;
}

} // namespace vantle
