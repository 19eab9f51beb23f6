#pragma once
// Coordinated access to a file shared between processes: readers share,
// writers exclude, through an flock on a sidecar lock file next to the item.
// Writers replace the file by rename (an atomic write), so a reader that
// still holds the old file keeps a valid view of it.
//
// The options mirror what callers ask for; every read here is a plain
// consistent read and every write may replace the item, so the options do
// not change the locking.

#include "Error.h"

#include <filesystem>
#include <functional>

namespace vantle {

class FileCoordinator {
public:
    enum ReadingOptions : unsigned { ReadingWithoutChanges = 1u << 0 };
    enum WritingOptions : unsigned { WritingForReplacing = 1u << 0 };

    using Accessor = std::function<void(const std::filesystem::path& path)>;
    using ReadWriteAccessor = std::function<void(const std::filesystem::path& readPath,
                                                 const std::filesystem::path& writePath)>;

    // The presenter a coordinator acts for: it is not told of its own changes.
    explicit FileCoordinator(const void* presenter = nullptr) : presenter_(presenter) {}

    // Each call blocks until the item is free, runs the accessor with the
    // item's path, and returns the error that kept it from running.
    MaybeError coordinateReading(const std::filesystem::path& path, unsigned options,
                                 const Accessor& accessor);
    MaybeError coordinateWriting(const std::filesystem::path& path, unsigned options,
                                 const Accessor& accessor);
    // One exclusive hold over both items, so nothing comes between the read
    // and the write.
    MaybeError coordinateReadingAndWriting(const std::filesystem::path& readPath,
                                           unsigned readOptions,
                                           const std::filesystem::path& writePath,
                                           unsigned writeOptions,
                                           const ReadWriteAccessor& accessor);

    const void* presenter() const { return presenter_; }

private:
    const void* presenter_;
};

} // namespace vantle
