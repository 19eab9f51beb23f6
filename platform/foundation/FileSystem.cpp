#include "FileSystem.h"

#include "AccessPolicy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace vantle::fs {

namespace {

Error denied(const std::string& operation, const std::filesystem::path& path) {
    return posixError(EACCES, operation, path.string());
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// mkdir of each missing folder from the top down, so that every folder made
// is private from its first moment (create_directories would make them with
// the process's umask and leave a window before a chmod).
std::error_code makeFolders(const std::filesystem::path& path, bool withIntermediates) {
    std::error_code ec;
    if (withIntermediates) {
        std::filesystem::path parent = path.parent_path();
        if (!parent.empty() && parent != path && !std::filesystem::is_directory(parent, ec)) {
            if (std::error_code made = makeFolders(parent, true)) return made;
        }
        if (std::filesystem::is_directory(path, ec)) return {};
    }
    if (::mkdir(path.c_str(), kPrivateFolderMode) == 0) return {};
    const int err = errno;
    if (withIntermediates && err == EEXIST)
        return std::filesystem::is_directory(path, ec)
                   ? std::error_code()
                   : std::make_error_code(std::errc::not_a_directory);
    return std::error_code(err, std::generic_category());
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

} // namespace

bool exists(const std::filesystem::path& path) {
    if (path.empty() || !AccessPolicy::mayRead(path)) return false;
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::filesystem::path& path) {
    if (path.empty() || !AccessPolicy::mayRead(path)) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::filesystem::path& path) {
    if (path.empty() || !AccessPolicy::mayRead(path)) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

MaybeError createDirectory(const std::filesystem::path& path, bool withIntermediates) {
    if (!AccessPolicy::mayWrite(path)) return denied("create folder", path);
    if (std::error_code ec = makeFolders(path, withIntermediates))
        return posixError(ec.value(), "create folder", path.string());
    return std::nullopt;
}

void provisionPrivateFolder(const std::filesystem::path& path) {
    makeFolders(path, true);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & 07777) != kPrivateFolderMode)
        ::chmod(path.c_str(), kPrivateFolderMode);
}

MaybeError createFileExclusively(const std::filesystem::path& path, std::string_view bytes) {
    if (!AccessPolicy::mayWrite(path)) return denied("create", path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
    if (fd < 0) return posixError(errno, "create", path.string());
    bool ok = writeAll(fd, bytes);
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        return posixError(savedErrno, "write", path.string());
    }
    return std::nullopt;
}

MaybeError writeFile(const std::filesystem::path& path, std::string_view bytes, bool atomically) {
    if (path.empty()) return posixError(ENOENT, "write", "(empty path)");
    if (!AccessPolicy::mayWrite(path)) return denied("write", path);
    if (!atomically) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kPrivateFileMode);
        if (fd < 0) return posixError(errno, "write", path.string());
        ::fchmod(fd, kPrivateFileMode);
        bool ok = writeAll(fd, bytes);
        int savedErrno = errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            savedErrno = errno;
        }
        if (!ok) return posixError(savedErrno, "write", path.string());
        return std::nullopt;
    }

    std::filesystem::path folder = folderOf(path);
    std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return posixError(errno, "write", path.string());
    // mkstemp's mode already; set again so that no umask can widen it.
    ::fchmod(fd, kPrivateFileMode);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(pattern.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(pattern.c_str());
        return posixError(savedErrno, "write", path.string());
    }
    syncFolder(folder);
    return std::nullopt;
}

std::optional<std::string> readFile(const std::filesystem::path& path, Error* error) {
    auto fail = [&](int err) -> std::optional<std::string> {
        if (error) *error = posixError(err, "read", path.string());
        return std::nullopt;
    };
    if (path.empty()) return fail(ENOENT);
    if (!AccessPolicy::mayRead(path)) return fail(EACCES);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return fail(err ? err : EINVAL);
    }
    if (static_cast<std::size_t>(st.st_size) > kMaxReadBytes) {
        ::close(fd);
        return fail(EFBIG);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return fail(err);
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxReadBytes) {
            ::close(fd);
            return fail(EFBIG);
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

MaybeError removeItem(const std::filesystem::path& path) {
    if (path.empty()) return posixError(ENOENT, "remove", "(empty path)");
    if (!AccessPolicy::mayWrite(path)) return denied("remove", path);
    if (::remove(path.c_str()) != 0) return posixError(errno, "remove", path.string());
    return std::nullopt;
}

bool isNotFound(const MaybeError& error) {
    return error && error->domain == kPosixErrorDomain && error->code == ENOENT;
}

std::vector<std::string> listDirectory(const std::filesystem::path& path) {
    std::vector<std::string> names;
    if (!AccessPolicy::mayRead(path)) return names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

MaybeError appendLine(const std::filesystem::path& path, std::string_view line,
                      std::size_t rotateAtBytes) {
    if (!AccessPolicy::mayWrite(path)) return denied("append to", path);
    if (!isDirectory(path.parent_path())) {
        if (MaybeError error = createDirectory(path.parent_path(), true)) return error;
    }
    struct stat st {};
    if (rotateAtBytes > 0 && ::stat(path.c_str(), &st) == 0 &&
        static_cast<std::size_t>(st.st_size) >= rotateAtBytes) {
        std::filesystem::path previous = path;
        previous += ".1";
        ::rename(path.c_str(), previous.c_str());
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kPrivateFileMode);
    if (fd < 0) return posixError(errno, "append to", path.string());
    ::fchmod(fd, kPrivateFileMode);
    std::string record(line);
    record.push_back('\n');
    bool ok = writeAll(fd, record);
    int savedErrno = errno;
    ::close(fd);
    if (!ok) return posixError(savedErrno, "append to", path.string());
    return std::nullopt;
}

MaybeError copyItem(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!AccessPolicy::mayRead(from)) return denied("copy", from);
    if (!AccessPolicy::mayWrite(to)) return denied("copy to", to);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec)))
        return posixError(EEXIST, "copy to", to.string());
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
    if (ec) return posixError(ec.value(), "copy " + from.string() + " to", to.string());
    auto makePrivate = [](const std::filesystem::path& item) {
        std::error_code ignored;
        const bool folder =
            std::filesystem::is_directory(std::filesystem::symlink_status(item, ignored));
        ::chmod(item.c_str(), folder ? kPrivateFolderMode : kPrivateFileMode);
    };
    makePrivate(to);
    if (std::filesystem::is_directory(std::filesystem::symlink_status(to, ec)))
        for (std::filesystem::recursive_directory_iterator it(to, ec), end; !ec && it != end;
             it.increment(ec))
            if (!it->is_symlink()) makePrivate(it->path());
    return std::nullopt;
}

} // namespace vantle::fs
