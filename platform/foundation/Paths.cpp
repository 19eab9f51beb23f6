/*
 * Composes the program's folder paths from environment variables, the bundle identifier and an
 * optional resource override. The environment is read again on each call, and the folder getters
 * create nothing; the provision functions at the end pass paths to fs for that. The per-program
 * folders depend on the identifier, so setMainIdentifier has to come first. isPlainName guards
 * names that become one folder, and isInside compares whole paths.
 */
#include "Paths.h"

#include "FileSystem.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#ifndef VANTLE_DEFAULT_BUNDLE_RESOURCES
#define VANTLE_DEFAULT_BUNDLE_RESOURCES ""
#endif

namespace vantle {

namespace {

// Guards both the identifier and the resources override, so code holding it must not call the
// Bundle functions, which lock it again.
std::mutex& identityMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& mainIdentifierStorage() {
    static std::string identifier;
    return identifier;
}
std::optional<std::filesystem::path>& resourcesOverride() {
    static std::optional<std::filesystem::path> directory;
    return directory;
}

// Each failing step falls back to the result before it, so a path always comes back, though
// perhaps with links unresolved.
std::filesystem::path normalised(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    // Resolves the part that exists and appends the rest, so a file not yet created can be checked
    // too.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
    if (ec) resolved = absolute;
    resolved = resolved.lexically_normal();
    // "dir/" and "dir" name the same folder.
    if (!resolved.has_filename() && resolved.has_parent_path() && resolved != resolved.root_path())
        resolved = resolved.parent_path();
    return resolved;
}

} // namespace

std::string Bundle::mainIdentifier() {
    std::lock_guard lock(identityMutex());
    return mainIdentifierStorage();
}

void Bundle::setMainIdentifier(std::string identifier) {
    // The identifier becomes a single folder below home(), so a name such as ".." is refused
    // before anything is stored.
    if (!paths::isPlainName(identifier))
        throw std::invalid_argument("bundle identifier is not a plain name");
    std::lock_guard lock(identityMutex());
    mainIdentifierStorage() = std::move(identifier);
}

namespace paths {

std::filesystem::path configuredHome() {
    const char* explicitHome = std::getenv("VANTLE_HOME");
    return explicitHome ? std::filesystem::path(explicitHome) : std::filesystem::path();
}

std::filesystem::path home() {
    // Used exactly as given, whereas the other bases get a subfolder: VANTLE_HOME=/data gives
    // /data, but XDG_DATA_HOME=/data gives /data/vantle.
    if (std::filesystem::path configured = configuredHome(); !configured.empty()) return configured;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "vantle";
    if (const char* user = std::getenv("HOME"); user && *user)
        return std::filesystem::path(user) / ".local" / "share" / "vantle";
    return std::filesystem::path("/tmp") / "vantle";
}

std::filesystem::path appGroupContainer(std::string_view groupIdentifier) {
    if (!isPlainName(groupIdentifier))
        throw std::invalid_argument("app group identifier is not a plain name");
    return home() / "group" / std::string(groupIdentifier);
}

static std::filesystem::path bundleFolder() {
    std::string identifier = Bundle::mainIdentifier();
    // A program that never named itself still gets folders of its own.
    return home() / (identifier.empty() ? std::string("unidentified") : identifier);
}

std::filesystem::path documentsDirectory() {
    return bundleFolder() / "Documents";
}
std::filesystem::path preferencesDirectory() {
    return bundleFolder() / "Preferences";
}
std::filesystem::path cachesDirectory() {
    return bundleFolder() / "Caches";
}
std::filesystem::path systemDirectory() {
    return home() / "system";
}
std::filesystem::path logsDirectory() {
    return bundleFolder() / "Logs";
}

std::filesystem::path bundleResourcesDirectory() {
    std::lock_guard lock(identityMutex());
    if (resourcesOverride()) return *resourcesOverride();
    return VANTLE_DEFAULT_BUNDLE_RESOURCES;
}

void setBundleResourcesDirectory(std::filesystem::path directory) {
    std::lock_guard lock(identityMutex());
    resourcesOverride() = std::move(directory);
}

std::filesystem::path currentExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::filesystem::path join(const std::filesystem::path& folder, std::string_view name) {
    std::size_t start = name.find_first_not_of('/');
    // A name that is empty or made only of slashes yields the folder itself.
    if (start == std::string_view::npos) return folder;
    // All leading slashes are gone by now, since appending an absolute path would replace the
    // folder: "//a/b" below "dir" gives "dir/a/b".
    return folder / std::string(name.substr(start));
}

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    if (path.empty() || folder.empty()) return false;
    std::filesystem::path p = normalised(path);
    std::filesystem::path f = normalised(folder);
    auto pi = p.begin();
    // Compares component by component, not as text, so /data/foobar is not inside /data/foo
    // although the string starts the same. A path that runs out first, such as /data against
    // /data/foo, is outside, and equal paths count as inside.
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

} // namespace paths
} // namespace vantle

namespace vantle::paths {

void provisionAppGroupContainer(std::string_view groupIdentifier) {
    fs::provisionPrivateFolder(appGroupContainer(groupIdentifier));
}

// Uses the identifier current at the call; before setMainIdentifier it would provision the folders
// under "unidentified".
void provisionProcessFolders() {
    fs::provisionPrivateFolder(documentsDirectory());
    fs::provisionPrivateFolder(preferencesDirectory());
}

} // namespace vantle::paths
