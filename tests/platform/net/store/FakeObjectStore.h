#pragma once
// An object store on 127.0.0.1 that checks what a real one checks: every
// request must carry a signature-v4 Authorization that the store recomputes
// from the request as it arrived (canonical path, sorted and re-encoded
// query, the signed headers, the payload's SHA-256) with its own secret.
// A wrong secret, a query signed as written rather than canonically, or a
// body that does not match its hash is refused with 403
// SignatureDoesNotMatch.
//
// Beyond a store, it misbehaves on request: chosen entity tags or none, no
// Content-Length, a body held mid-way until the test lets it go or drops
// the connection, a listing replaced by any text.

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace vantle::test {

struct StoreCredentials {
    std::string accessKeyId = "AKIDVANTLETEST";
    std::string secretAccessKey = "vantle-test-secret/Kx7";
    std::string region = "us-east-1";
};

struct StoreRequest {
    std::string method;
    std::string target;     // path and query as received
    bool authorized = false;
    std::string authorization;
    std::string refusal;    // why it was refused, empty when authorized
};

class FakeObjectStore {
public:
    explicit FakeObjectStore(StoreCredentials credentials = {});
    ~FakeObjectStore();
    FakeObjectStore(const FakeObjectStore&) = delete;
    FakeObjectStore& operator=(const FakeObjectStore&) = delete;

    std::string endpoint() const;
    const StoreCredentials& credentials() const { return credentials_; }

    // Stores the object with the quoted MD5 of its bytes as entity tag.
    void put(const std::string& bucket, const std::string& key, std::string bytes);
    // Reports this tag instead (none: no ETag header at all).
    void setETag(const std::string& bucket, const std::string& key,
                 std::optional<std::string> eTag);
    // Sends the body chunked, without a Content-Length, in GET and HEAD.
    void omitLength(const std::string& bucket, const std::string& key);
    std::optional<std::string> object(const std::string& bucket, const std::string& key) const;

    // Every listing answers 200 with this text instead.
    void setListingText(std::optional<std::string> text);

    // A GET of the object sends `offset` bytes, then waits until the test
    // calls resume() (the rest follows) or drop() (the connection closes).
    void holdAfter(const std::string& bucket, const std::string& key, std::size_t offset);
    // Blocks until that many GETs (counted since holdAfter) are held.
    void waitUntilHeld(int count = 1);
    void resume();
    void drop();

    std::vector<StoreRequest> requests() const;

private:
    struct Object {
        std::string bytes;
        std::optional<std::string> eTag;
        bool sendsLength = true;
        std::optional<std::size_t> holdAt;
    };
    enum class Hold { None, Waiting, Resumed, Dropped };

    void handle(const httplib::Request& request, httplib::Response& response);
    std::string verify(const httplib::Request& request) const;
    void list(const std::string& bucket, const std::map<std::string, std::string>& query,
              httplib::Response& response);
    void deleteObjects(const std::string& bucket, const std::string& body,
                       httplib::Response& response);
    void serveObject(const std::string& method, const std::string& bucket, const std::string& key,
                     httplib::Response& response);

    StoreCredentials credentials_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable holdChanged_;
    std::map<std::string, std::map<std::string, Object>> buckets_;
    std::optional<std::string> listingText_;
    Hold hold_ = Hold::None;
    int held_ = 0;
    std::vector<StoreRequest> requests_;
};

// Signature-v4 pieces the store and its tests share.
std::string storeSha256Hex(const std::string& bytes);
std::string storeMd5Hex(const std::string& bytes);
std::string storePercentDecode(const std::string& text);

} // namespace vantle::test
