#pragma once
// Where the language packs are stored: the object store's endpoint, the
// bucket, its region and the two credentials. They are settings of the
// containing app's bundle (its Info.plist, configured at build time), the
// credentials kept scrambled there and turned back with decode(); no value
// is built into the program. $VANTLE_PACK_STORE may name a property list
// of the same keys, which then stands in for the bundle's.

#include <Error.h>
#include <ObjectStorageClient.h>

#include <filesystem>
#include <optional>
#include <string>

namespace vantle {

inline constexpr const char* VANTLE_PACK_STORE_ENDPOINT_KEY = "VNPackStoreEndpoint";
inline constexpr const char* VANTLE_PACK_STORE_BUCKET_KEY = "VNPackStoreBucket";
inline constexpr const char* VANTLE_PACK_STORE_REGION_KEY = "VNPackStoreRegion";
inline constexpr const char* VANTLE_PACK_STORE_ACCESS_KEY_ID_KEY = "VNPackStoreAccessKeyID";
inline constexpr const char* VANTLE_PACK_STORE_SECRET_KEY = "VNPackStoreSecretAccessKey";
inline constexpr const char* VANTLE_PACK_STORE_ENVIRONMENT = "VANTLE_PACK_STORE";

struct VantlePackStore {
    std::string endpoint;
    std::string bucket;
    std::string region;
    std::string accessKeyId;     // plain, once read
    std::string secretAccessKey; // plain, once read
    int listPageSize = 0;        // no setting: tests and tools choose it

    // From $VANTLE_PACK_STORE, else from the main bundle's Info.plist.
    // Missing keys stay empty; *error tells why nothing could be read.
    static VantlePackStore load(Error* error = nullptr);
    static VantlePackStore fromFile(const std::filesystem::path& file, Error* error = nullptr);

    net::ObjectStorageConfiguration storageConfiguration() const;
};

} // namespace vantle
