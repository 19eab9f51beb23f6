#include "VantlePackStore.h"

#include <Paths.h>
#include <PropertyList.h>
#include <VantleProcess.h>

#include <cstdlib>

namespace vantle {

namespace {

std::string text(const Value& settings, const char* key) {
    const Value* value = settings.find(key);
    return value && value->isString() ? *value->string() : std::string();
}

} // namespace

VantlePackStore VantlePackStore::fromFile(const std::filesystem::path& file, Error* error) {
    VantlePackStore store;
    Error failure;
    std::optional<Value> settings = plist::readFile(file, &failure);
    if (!settings || !settings->isDictionary()) {
        if (error) {
            *error = settings ? Error{"com.vantle.error", 0, "The pack store settings are no dictionary",
                                      file.string()}
                              : failure;
        }
        return store;
    }
    store.endpoint = text(*settings, VANTLE_PACK_STORE_ENDPOINT_KEY);
    store.bucket = text(*settings, VANTLE_PACK_STORE_BUCKET_KEY);
    store.region = text(*settings, VANTLE_PACK_STORE_REGION_KEY);
    store.accessKeyId = decode(text(*settings, VANTLE_PACK_STORE_ACCESS_KEY_ID_KEY));
    store.secretAccessKey = decode(text(*settings, VANTLE_PACK_STORE_SECRET_KEY));
    return store;
}

VantlePackStore VantlePackStore::load(Error* error) {
    const char* file = std::getenv(VANTLE_PACK_STORE_ENVIRONMENT);
    if (file && *file) return fromFile(file, error);
    return fromFile(paths::bundleResourcesDirectory() / "Info.plist", error);
}

net::ObjectStorageConfiguration VantlePackStore::storageConfiguration() const {
    net::ObjectStorageConfiguration configuration;
    configuration.endpoint = endpoint;
    if (!region.empty()) configuration.region = region;
    configuration.accessKeyId = accessKeyId;
    configuration.secretAccessKey = secretAccessKey;
    configuration.listPageSize = listPageSize;
    return configuration;
}

} // namespace vantle
