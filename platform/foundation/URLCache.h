#pragma once
// The process's shared cache of URL responses: its capacities in memory
// and on disk and its folder below the caches directory. The HTTP layer
// does not cache responses, so the cache holds nothing; it records what the
// program asked for.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vantle {

class URLCache {
public:
    URLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath)
        : memoryCapacity_(memoryCapacity), diskCapacity_(diskCapacity),
          diskPath_(std::move(diskPath)) {}

    std::uint64_t memoryCapacity() const { return memoryCapacity_; }
    std::uint64_t diskCapacity() const { return diskCapacity_; }
    const std::string& diskPath() const { return diskPath_; }
    // Where its files would go: the disk path below the caches directory.
    std::filesystem::path diskDirectory() const;

    // A default cache (512 KiB in memory, 10 MiB on disk) until one is set.
    static std::shared_ptr<URLCache> sharedURLCache();
    static void setSharedURLCache(std::shared_ptr<URLCache> cache);

private:
    std::uint64_t memoryCapacity_;
    std::uint64_t diskCapacity_;
    std::string diskPath_;
};

} // namespace vantle
