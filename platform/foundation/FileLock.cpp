#include "FileLock.h"

#include "AccessPolicy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vantle {

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& lockFile, Mode mode,
                                          Error* error) {
    auto fail = [&](int err) -> std::optional<FileLock> {
        if (error) *error = posixError(err, "lock", lockFile.string());
        return std::nullopt;
    };
    if (!AccessPolicy::mayRead(lockFile)) return fail(EACCES);
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A reader in a folder it cannot write still takes a shared lock on an
    // existing lock file.
    if (fd < 0 && mode == Mode::Shared) fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    int operation = mode == Mode::Exclusive ? LOCK_EX : LOCK_SH;
    while (::flock(fd, operation) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        return fail(err);
    }
    return FileLock(fd);
}

std::filesystem::path FileLock::sidecarFor(const std::filesystem::path& item) {
    std::filesystem::path name = item.filename();
    if (name.empty()) name = item.parent_path().filename();
    return item.parent_path() / ("." + name.string() + ".lock");
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    // Closing the only descriptor of the description releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

} // namespace vantle
