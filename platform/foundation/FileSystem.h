#pragma once
// File operations of the platform layer. Each one honours the process's
// access policy and reports failure as an Error; none throws.

#include "Error.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle::fs {

// Files larger than this are refused by readFile: nothing the system shares
// comes close, and a runaway file must not exhaust memory.
inline constexpr std::size_t kMaxReadBytes = 256u * 1024u * 1024u;

// Everything written here is the user's own data (learned words among it,
// typed into any field), so folders are made for the user alone and files
// readable by the user alone; a file that exists gets this mode at its next
// write.
inline constexpr unsigned kPrivateFolderMode = 0700;
inline constexpr unsigned kPrivateFileMode = 0600;

bool exists(const std::filesystem::path& path);
bool isDirectory(const std::filesystem::path& path);
bool isRegularFile(const std::filesystem::path& path);

// New folders, intermediate ones included, get kPrivateFolderMode; folders
// that exist keep theirs.
MaybeError createDirectory(const std::filesystem::path& path, bool withIntermediates);

// Creates a new file holding the bytes; fails (EEXIST) when anything
// already exists at the path.
MaybeError createFileExclusively(const std::filesystem::path& path, std::string_view bytes = {});

// Atomically: the bytes go to a temporary file in the same folder, are
// flushed to disk and renamed over the path, so a reader sees the old file
// or the new one, never a part. Otherwise the file is truncated and written
// in place.
MaybeError writeFile(const std::filesystem::path& path, std::string_view bytes, bool atomically);

std::optional<std::string> readFile(const std::filesystem::path& path, Error* error = nullptr);

// What the system does for a deliverable before it runs, outside the
// process's access policy: makes the folder and those above it, and makes
// it private when it was made earlier with a wider mode.
void provisionPrivateFolder(const std::filesystem::path& path);

// Removes a file or an empty folder. A missing item is an error whose code is ENOENT.
MaybeError removeItem(const std::filesystem::path& path);
bool isNotFound(const MaybeError& error);

// The entries of a folder (names only), sorted; empty when it cannot be read.
std::vector<std::string> listDirectory(const std::filesystem::path& path);

// Appends the text and a line break in one write, so that lines appended by
// several processes never interleave; creates the file and its folder when
// missing. A file that has reached rotateAtBytes first moves aside to
// "<name>.1" (replacing the one before), so a log never grows without end.
MaybeError appendLine(const std::filesystem::path& path, std::string_view line,
                      std::size_t rotateAtBytes = 0);

// Copies a file or a folder with its contents to a path where nothing exists
// yet; the copies get the private modes, whatever the originals had.
MaybeError copyItem(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace vantle::fs
