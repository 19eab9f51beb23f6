#include "FileCoordinator.h"

#include "AccessPolicy.h"
#include "FileLock.h"

#include <cerrno>
#include <optional>

namespace vantle {

namespace {

MaybeError checkItem(const std::filesystem::path& path, bool writing) {
    if (path.empty()) return posixError(ENOENT, "coordinate", "(empty path)");
    if (!AccessPolicy::mayRead(path) || (writing && !AccessPolicy::mayWrite(path)))
        return posixError(EACCES, "coordinate", path.string());
    return std::nullopt;
}

} // namespace

MaybeError FileCoordinator::coordinateReading(const std::filesystem::path& path, unsigned,
                                              const Accessor& accessor) {
    if (MaybeError error = checkItem(path, false)) return error;
    Error error;
    std::optional<FileLock> lock =
        FileLock::acquire(FileLock::sidecarFor(path), FileLock::Mode::Shared, &error);
    if (!lock) return error;
    if (accessor) accessor(path);
    return std::nullopt;
}

MaybeError FileCoordinator::coordinateWriting(const std::filesystem::path& path, unsigned,
                                              const Accessor& accessor) {
    if (MaybeError error = checkItem(path, true)) return error;
    Error error;
    std::optional<FileLock> lock =
        FileLock::acquire(FileLock::sidecarFor(path), FileLock::Mode::Exclusive, &error);
    if (!lock) return error;
    if (accessor) accessor(path);
    return std::nullopt;
}

MaybeError FileCoordinator::coordinateReadingAndWriting(const std::filesystem::path& readPath,
                                                        unsigned,
                                                        const std::filesystem::path& writePath,
                                                        unsigned,
                                                        const ReadWriteAccessor& accessor) {
    if (MaybeError error = checkItem(readPath, false)) return error;
    if (MaybeError error = checkItem(writePath, true)) return error;
    std::filesystem::path first = FileLock::sidecarFor(readPath);
    std::filesystem::path second = FileLock::sidecarFor(writePath);
    // Locks are always taken in the same order, so two coordinators over the
    // same pair of items cannot deadlock.
    if (second < first) std::swap(first, second);
    Error error;
    std::optional<FileLock> firstLock = FileLock::acquire(first, FileLock::Mode::Exclusive, &error);
    if (!firstLock) return error;
    std::optional<FileLock> secondLock;
    if (second != first) {
        secondLock = FileLock::acquire(second, FileLock::Mode::Exclusive, &error);
        if (!secondLock) return error;
    }
    if (accessor) accessor(readPath, writePath);
    return std::nullopt;
}

} // namespace vantle
