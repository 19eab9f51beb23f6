#pragma once
// HTTP for the containing app, on libcurl. Every request is checked before it
// leaves: https to any host with the peer's certificate and name verified,
// plain http only to this machine's loopback interface, no redirects
// followed and no proxy for loopback. Connecting gives up after 10 s, an
// exchange held in memory after 30 s and a streamed download once nothing has
// arrived for 30 s; bodies held in memory stop at 4 MiB. Nothing is ever
// traced: headers carry tokens and signatures.
//
// perform() and download() run on the calling thread, which is never the
// main one; send() runs a request on a worker thread of its own and posts
// the result to a run loop.

#include <Error.h>
#include <RunLoop.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantle::net {

inline constexpr const char* kHttpErrorDomain = "vantle.http";

// Codes of errors in kHttpErrorDomain.
enum class HttpErrorCode : std::int64_t {
    NotPermitted = 1, // the URL is malformed or its scheme and host are not allowed
    Transport = 2,    // connecting, TLS or the exchange itself failed
    TimedOut = 3,
    Cancelled = 4,
    TooLarge = 5,     // the body went past its limit
    File = 6,         // the download's file could not be written
};

inline constexpr std::chrono::milliseconds kConnectTimeout{10'000};
inline constexpr std::chrono::milliseconds kRequestTimeout{30'000};
inline constexpr std::chrono::milliseconds kStallTimeout{30'000};
inline constexpr std::size_t kMaxBodyBytes = 4u * 1024u * 1024u;
inline constexpr std::uint64_t kMaxDownloadBytes = 1024ull * 1024ull * 1024ull;

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Lets a caller end one request from another thread.
class HttpCancellation {
public:
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }

private:
    std::atomic<bool> cancelled_{false};
};

// Curl's signature-v4 signing; the provider is "aws:amz:<region>:<service>".
struct HttpSigning {
    std::string provider;
    std::string accessKeyId;
    std::string secretAccessKey;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body; // sent for every method but GET and HEAD when not empty, and always for POST and PUT

    std::chrono::milliseconds connectTimeout = kConnectTimeout;
    // The whole exchange; zero for none (downloads rely on the stall limit).
    std::chrono::milliseconds timeout = kRequestTimeout;
    // Ends a transfer that has received nothing for this long.
    std::chrono::milliseconds stallTimeout = kStallTimeout;
    std::size_t maxBodyBytes = kMaxBodyBytes;
    std::uint64_t maxDownloadBytes = kMaxDownloadBytes;

    std::optional<HttpSigning> signing;
    // A PEM file of further certificates to trust (a test's own server).
    std::filesystem::path caFile;
    std::shared_ptr<HttpCancellation> cancellation;
};

struct HttpResponse {
    long status = 0;
    HttpHeaders headers; // of the final response, in the order received
    std::string body;    // empty for a download that succeeded: it went to the file

    // The last header of that name (names compare case-insensitively).
    std::optional<std::string> header(std::string_view name) const;
    // The Content-Length the server gave, when it gave one.
    std::optional<std::uint64_t> contentLength() const;
};

struct HttpResult {
    // A request that could not be made or did not complete. An HTTP error
    // status is no error here: the response tells it.
    std::optional<Error> error;
    HttpResponse response;

    bool succeeded() const {
        return !error && response.status >= 200 && response.status < 300;
    }
};

// Bytes written in the last step, written in all, and expected in all (none
// when the server did not say).
using HttpProgress = std::function<void(std::uint64_t written, std::uint64_t totalWritten,
                                        std::optional<std::uint64_t> totalExpected)>;

// Owned by a shared_ptr (send keeps the client alive while it runs).
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process's client.
    static std::shared_ptr<HttpClient> shared();

    HttpResult perform(const HttpRequest& request);

    // Streams a successful response's body into the file (created, or
    // truncated when present); the progress function runs on this thread
    // after each piece. The body of an error response stays in memory,
    // within maxBodyBytes, and the file is left empty.
    HttpResult download(const HttpRequest& request, const std::filesystem::path& file,
                        const HttpProgress& progress = {});

    // perform() on a thread of its own; the completion runs on the loop.
    void send(HttpRequest request, std::function<void(HttpResult)> completion,
              RunLoop& loop = RunLoop::main());

    // Ends every transfer of this client that is running now; later ones
    // are not affected.
    void cancelAll();
    std::size_t activeTransfers() const;

    // https to any host, or http to the loopback interface; *reason says why not.
    static bool isPermittedURL(std::string_view url, std::string* reason = nullptr);

private:
    struct Transfer;
    HttpResult run(const HttpRequest& request, const std::filesystem::path* file,
                   const HttpProgress* progress);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Transfer>> active_;
};

// Percent-encodes every byte but RFC 3986's unreserved characters (and '/'
// when keepSlash), in upper-case hexadecimal.
std::string percentEncode(std::string_view text, bool keepSlash = false);

} // namespace vantle::net
