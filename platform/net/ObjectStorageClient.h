#pragma once
// A small client of an S3-style object store: path-style URLs
// (<endpoint>/<bucket>/<key>), requests signed with curl's signature v4,
// ListObjectsV2 with continuation tokens, HEAD, GET streamed to a file,
// PUT and multi-object delete.
//
// Curl (7.88) signs the path and query exactly as written and takes the
// payload hash from an x-amz-content-sha256 header when there is one, so the
// client writes the canonical forms itself: the key percent-encoded per
// RFC 3986 (slashes kept), the query's parameters sorted with their values
// encoded the same way and a bare key written as "key=", and that header on
// every request.
//
// Errors name the operation, the HTTP status and the store's error code,
// never a credential or signature.

#include "HttpClient.h"

#include <Error.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantle::net {

inline constexpr const char* kStorageErrorDomain = "vantle.storage";
// A response the client could not read (not XML, the wrong document, a
// listing that never ends); its code in kStorageErrorDomain. Other errors of
// that domain carry the HTTP status as their code.
inline constexpr std::int64_t kStorageMalformedResponse = -1;

struct ObjectStorageConfiguration {
    std::string endpoint; // "https://host[:port]", or http to loopback
    std::string region = "us-east-1";
    // Without a key id requests go unsigned, as to a public bucket.
    std::string accessKeyId;
    std::string secretAccessKey;
    std::filesystem::path caFile;
    std::chrono::milliseconds requestTimeout = kRequestTimeout;
    std::chrono::milliseconds stallTimeout = kStallTimeout;
    // Keys a listing page asks for when the caller names no number; 0
    // leaves it to the store.
    int listPageSize = 0;
    // Temporary credentials come with a session token, sent (and signed) as
    // x-amz-security-token on every request.
    std::string sessionToken{};
};

struct StorageObject {
    std::string key;
    std::string eTag; // as the store wrote it, quotes included
    std::uint64_t size = 0;
};

struct ObjectListing {
    std::vector<StorageObject> objects;
    std::vector<std::string> commonPrefixes;
};

struct ObjectHead {
    std::optional<std::string> eTag; // none when the store sent no tag
    std::optional<std::uint64_t> contentLength;
};

template <typename T> struct StorageResult {
    std::optional<T> value;
    std::optional<Error> error;
    explicit operator bool() const { return value.has_value(); }
};

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

class ObjectStorageClient {
public:
    explicit ObjectStorageClient(ObjectStorageConfiguration configuration);

    // The client that configured code shares; none until one is set.
    static std::shared_ptr<ObjectStorageClient> defaultClient();
    static void setDefaultClient(std::shared_ptr<ObjectStorageClient> client);

    const ObjectStorageConfiguration& configuration() const { return configuration_; }

    // Every page of a listing by prefix and delimiter; maxKeys 0 takes the
    // configured page size.
    StorageResult<ObjectListing> listObjects(std::string_view bucket, std::string_view prefix,
                                             std::string_view delimiter, int maxKeys = 0);
    // The same listing on a thread of its own, to be awaited.
    std::shared_future<StorageResult<ObjectListing>>
    listObjectsTask(std::string bucket, std::string prefix, std::string delimiter,
                    int maxKeys = 0);

    StorageResult<ObjectHead> headObject(std::string_view bucket, std::string_view key);
    // Streams the object into the file; the head comes from the response.
    StorageResult<ObjectHead> getObject(std::string_view bucket, std::string_view key,
                                        const std::filesystem::path& file,
                                        const HttpProgress& progress = {});
    StorageResult<ObjectHead> putObject(std::string_view bucket, std::string_view key,
                                        std::string_view bytes,
                                        std::string_view contentType = "application/octet-stream");
    // Deletes up to 1000 keys in one request; the value is the keys the
    // store reports deleted. Any key it could not delete makes the result
    // an error naming the store's code for it.
    StorageResult<std::vector<std::string>> deleteObjects(std::string_view bucket,
                                                          const std::vector<std::string>& keys);

    // Ends every request of this client that is running now.
    void cancelAll();

    // <endpoint>/<bucket>[/<key>][?<canonical query>]
    std::string urlFor(std::string_view bucket, std::string_view key,
                       const QueryParameters& query = {}) const;
    // Sorted by name then value, both percent-encoded; "key=" for a bare key.
    static std::string canonicalQuery(QueryParameters query);

private:
    HttpRequest request(std::string method, std::string url, std::string body = {}) const;
    template <typename T>
    static StorageResult<T> failure(std::string_view operation, const HttpResult& result);

    ObjectStorageConfiguration configuration_;
    std::shared_ptr<HttpClient> http_;
};

// The hexadecimal SHA-256 digest of the bytes (lower case).
std::string sha256Hex(std::string_view bytes);

// The contents and common prefixes of a ListObjectsV2 page, with whether
// more follow and the token that asks for them. None for a document that is
// not such a page; DTDs and so entities are refused, nothing is fetched.
struct ListingPage {
    ObjectListing listing;
    bool isTruncated = false;
    std::string nextContinuationToken;
};
std::optional<ListingPage> parseListingPage(std::string_view xml);

// The <Code> of a store's <Error> document, reduced to letters, digits and
// dots; empty when there is none.
std::string parseStoreErrorCode(std::string_view xml);

} // namespace vantle::net
