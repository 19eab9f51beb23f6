#include "URLCache.h"

#include "Paths.h"
#include "SharedSlot.h"

namespace vantle {

namespace {
SharedSlot<URLCache>& sharedSlot() {
    static SharedSlot<URLCache> slot(
        [] { return std::make_shared<URLCache>(512 * 1024, 10 * 1024 * 1024, "URLCache"); });
    return slot;
}
} // namespace

std::filesystem::path URLCache::diskDirectory() const {
    return paths::join(paths::cachesDirectory(), diskPath_);
}

std::shared_ptr<URLCache> URLCache::sharedURLCache() {
    return sharedSlot().get();
}

void URLCache::setSharedURLCache(std::shared_ptr<URLCache> cache) {
    sharedSlot().set(std::move(cache));
}

} // namespace vantle
