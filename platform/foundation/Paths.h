#pragma once
// Where each deliverable keeps its files. Everything lives below one home
// folder ($VANTLE_HOME, else $XDG_DATA_HOME/vantle, else
// ~/.local/share/vantle):
//   group/<app group>/          the container both deliverables share
//   <bundle id>/Documents/      a deliverable's own documents
//   <bundle id>/Preferences/    a deliverable's own settings store
//   <bundle id>/Caches/         a deliverable's caches
//   system/                     the system's settings (keyboards list)
// plus a read-only bundle resource folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace vantle {

// The identity of the running program, set once by its main() before any
// service is used.
class Bundle {
public:
    static std::string mainIdentifier();
    static void setMainIdentifier(std::string identifier);
};

namespace paths {

std::filesystem::path home();
// $VANTLE_HOME when it names a folder; empty when it is unset or set to
// nothing, which both mean the default home.
std::filesystem::path configuredHome();

// Throws std::invalid_argument when the identifier is not a plain folder name.
std::filesystem::path appGroupContainer(std::string_view groupIdentifier);
std::filesystem::path documentsDirectory();
std::filesystem::path preferencesDirectory();
std::filesystem::path cachesDirectory();
std::filesystem::path systemDirectory();
std::filesystem::path logsDirectory();

// The main bundle's resource folder: the one configured at run time, else
// the build's resource folder.
std::filesystem::path bundleResourcesDirectory();
void setBundleResourcesDirectory(std::filesystem::path directory);

// The running program's own executable (from /proc/self/exe).
std::filesystem::path currentExecutable();

// True for a name that stays one folder entry when joined: not empty, not
// "." or "..", no "/" and no NUL.
bool isPlainName(std::string_view name);

// Joins a name below a folder. A leading "/" in the name does not discard
// the folder: "/a.plist" joined with "dir" is "dir/a.plist".
std::filesystem::path join(const std::filesystem::path& folder, std::string_view name);

// Whether the path, once made absolute and normalised (symbolic links of its
// existing part resolved), lies inside the folder or is the folder itself.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder);

} // namespace paths
} // namespace vantle

namespace vantle::paths {

// What the system does before a program runs: the app-group container and
// the program's own documents and preferences folders exist. Done by the
// system, so the process's access policy does not apply.
void provisionAppGroupContainer(std::string_view groupIdentifier);
void provisionProcessFolders();

} // namespace vantle::paths
