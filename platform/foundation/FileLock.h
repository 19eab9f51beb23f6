#pragma once
// An advisory lock on a sidecar file, held while the object lives. flock
// locks belong to the open file description, so they are never dropped by
// some unrelated close of the locked file (as record locks are), and two
// holders in one process exclude each other just as two processes do.

#include "Error.h"

#include <filesystem>
#include <optional>

namespace vantle {

class FileLock {
public:
    enum class Mode { Shared, Exclusive };

    // Blocks until the lock is held. The lock file is created when missing.
    static std::optional<FileLock> acquire(const std::filesystem::path& lockFile, Mode mode,
                                           Error* error = nullptr);

    // The sidecar lock file that coordinates access to an item: a hidden
    // file next to it.
    static std::filesystem::path sidecarFor(const std::filesystem::path& item);

    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace vantle
