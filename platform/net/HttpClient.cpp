/*
 * Runs HTTP requests through libcurl, one easy handle per request, and collects the response in
 * memory or streams it to a file. perform and download block in run, while send does the same on a
 * thread of its own and posts the result to a run loop. run refuses a bad URL, method or header
 * before anything is opened or sent, then lists the transfer in active_ so that cancelAll can
 * reach it. The curl callbacks share one Exchange, and the flags they set there tell run
 * afterwards why a transfer was stopped. An HTTP error status is not a failure here: result.error
 * stays unset and callers must look at the status.
 */
#include "HttpClient.h"

#include <curl/curl.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <thread>

namespace vantle::net {

namespace {

// curl_global_init has to happen before any handle is used, and call_once keeps clients
// constructed on different threads from running it twice.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal is given no end for b and would read past
    // it.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Line ends are stripped from the back only, which is where curl leaves them on a header line: "
// text/html\r\n" becomes "text/html".
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

Error httpError(HttpErrorCode code, std::string description, std::string reason = {}) {
    return Error{kHttpErrorDomain, static_cast<std::int64_t>(code), std::move(description),
                 std::move(reason)};
}

// A method is an upper-case token; anything else could smuggle text into
// the request line.
bool isPlainMethod(std::string_view method) {
    // Lower case is refused, not converted: "PATCH" passes and "patch" does not.
    return !method.empty() && method.size() <= 16 &&
           std::all_of(method.begin(), method.end(),
                       [](unsigned char c) { return c >= 'A' && c <= 'Z'; });
}

// NUL counts as well, because these strings reach curl as C strings and would be cut off there,
// leaving curl with other text than was checked.
bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos ||
           text.find('\0') != std::string_view::npos;
}

bool isLoopbackHost(std::string_view host) {
    if (equalsIgnoringCase(host, "localhost") || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8, written as a dotted quad.
    if (host.substr(0, 4) != "127.") return false;
    int parts = 0;
    std::size_t start = 0;
    while (start <= host.size()) {
        std::size_t end = host.find('.', start);
        if (end == std::string_view::npos) end = host.size();
        std::string_view part = host.substr(start, end - start);
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || value > 255)
            return false;
        ++parts;
        start = end + 1;
    }
    return parts == 4;
}

struct CurlFree {
    void operator()(char* p) const { curl_free(p); }
};

} // namespace

// Two sources can stop a transfer: the client's own flag, set by cancelAll from another thread and
// therefore atomic, and the cancellation object the caller put in the request.
struct HttpClient::Transfer {
    std::atomic<bool> cancelled{false};
    std::shared_ptr<HttpCancellation> external;
    bool isCancelled() const { return cancelled.load() || (external && external->isCancelled()); }
};

namespace {

// What the callbacks of one exchange share.
struct Exchange {
    // The pointers are borrowed from run, which stays in curl_easy_perform while the callbacks use
    // them.
    CURL* curl = nullptr;
    const HttpRequest* request = nullptr;
    const std::function<bool()>* cancelled = nullptr;
    HttpResponse response;
    // Null when the body is to be kept in memory.
    std::FILE* file = nullptr;
    const HttpProgress* progress = nullptr;
    // Bytes stored in the file so far; checked against maxDownloadBytes.
    std::uint64_t written = 0;
    // A callback can only tell curl to stop, not why, so the reason is left in these flags for run
    // to read.
    bool tooLarge = false;
    bool fileFailed = false;
    bool stalled = false;
    // The sum of bytes received and sent at the last progress call; a different sum means that
    // something moved.
    curl_off_t moved = 0;
    // Starts when the exchange is created, so the time spent connecting counts towards the stall
    // timeout.
    std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
};

// Curl passes one header line at a time, without a terminating NUL, and treats any return value
// other than the full length as a failure.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    std::string_view line(data, size * count);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response (after a 100 Continue, say) replaces the headers.
        exchange.response.headers.clear();
        return size * count;
    }
    std::size_t colon = line.find(':');
    if (colon != std::string_view::npos)
        exchange.response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                               std::string(trim(line.substr(colon + 1))));
    return size * count;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const std::size_t length = size * count;
    // Returning less than the length makes curl stop with a write error, not an abort; run
    // therefore asks the transfer again whether it was cancelled.
    if ((*exchange.cancelled)()) return 0;
    exchange.lastByte = std::chrono::steady_clock::now();
    long status = 0;
    curl_easy_getinfo(exchange.curl, CURLINFO_RESPONSE_CODE, &status);
    // Only a 2xx body goes to the file. The body of any other answer is kept in memory, where the
    // caller can read the server's message, and the file stays empty.
    if (exchange.file && status >= 200 && status < 300) {
        // Checked before writing, so the file never exceeds the limit: with a limit of 100 and 90
        // bytes written, a block of 20 is refused whole and 90 remain. Exactly 100 is allowed.
        if (exchange.written + length > exchange.request->maxDownloadBytes) {
            exchange.tooLarge = true;
            return 0;
        }
        if (std::fwrite(data, 1, length, exchange.file) != length) {
            exchange.fileFailed = true;
            return 0;
        }
        exchange.written += length;
        if (exchange.progress && *exchange.progress) {
            // Stays at -1 when the server announced no length, and the progress callback then gets
            // no total.
            curl_off_t expected = -1;
            curl_easy_getinfo(exchange.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            (*exchange.progress)(length, exchange.written,
                                 expected >= 0 ? std::optional<std::uint64_t>(expected)
                                               : std::nullopt);
        }
        return length;
    }
    if (exchange.response.body.size() + length > exchange.request->maxBodyBytes) {
        exchange.tooLarge = true;
        return 0;
    }
    exchange.response.body.append(data, length);
    return length;
}

// Curl's own low-speed limit averages over several seconds, so a transfer
// that stalls after a burst would run on for that long; the stall is timed
// here from the last byte instead.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto& exchange = *static_cast<Exchange*>(user);
    // Curl calls this even while no data flows, so a cancel also takes effect before the first
    // body byte. A non-zero return ends the transfer as aborted by callback.
    if ((*exchange.cancelled)()) return 1;
    // Bytes going out count as movement too.
    if (downloaded + uploaded != exchange.moved) {
        exchange.moved = downloaded + uploaded;
        exchange.lastByte = std::chrono::steady_clock::now();
    }
    const auto stallTimeout = exchange.request->stallTimeout;
    // A timeout of zero turns the check off. With 5 seconds and the last byte at second 10, the
    // first call after second 15 stops the transfer; curl calls about once a second when idle, so
    // it can end slightly later.
    if (stallTimeout > std::chrono::milliseconds::zero() &&
        std::chrono::steady_clock::now() - exchange.lastByte > stallTimeout) {
        exchange.stalled = true;
        return 1;
    }
    return 0;
}

} // namespace

// Searches from the back, so the last of several headers with the same name wins.
std::optional<std::string> HttpResponse::header(std::string_view name) const {
    for (auto it = headers.rbegin(); it != headers.rend(); ++it)
        if (equalsIgnoringCase(it->first, name)) return it->second;
    return std::nullopt;
}

// The whole value must be a decimal number that fits 64 bits; "12, 12", "-1" and an overflowing
// value all give none.
std::optional<std::uint64_t> HttpResponse::contentLength() const {
    std::optional<std::string> text = header("Content-Length");
    if (!text) return std::nullopt;
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || ec != std::errc() || ptr != text->data() + text->size())
        return std::nullopt;
    return value;
}

HttpClient::HttpClient() {
    initialiseCurlOnce();
}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpClient> HttpClient::shared() {
    static std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>();
    return client;
}

// Allows https to any host and http to loopback hosts only. The reason is written only on refusal.
bool HttpClient::isPermittedURL(std::string_view url, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    if (hasLineBreak(url)) return refuse("the URL holds a line break");
    CURLU* parsed = curl_url();
    if (!parsed) return refuse("out of memory");
    const std::string text(url);
    bool permitted = false;
    if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        // The result of refuse is not needed here, since permitted is still false; going on
        // instead of returning lets the one cleanup below serve every outcome.
        refuse("the URL is malformed");
    } else {
        char* rawScheme = nullptr;
        char* rawHost = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &rawScheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &rawHost, 0);
        std::unique_ptr<char, CurlFree> scheme(rawScheme), host(rawHost);
        if (!scheme || !host)
            refuse("the URL has no scheme or host");
        else if (equalsIgnoringCase(scheme.get(), "https"))
            permitted = true;
        else if (!equalsIgnoringCase(scheme.get(), "http"))
            refuse("only https and http are allowed");
        else if (!isLoopbackHost(host.get()))
            refuse("plain http is allowed to the loopback interface only");
        else
            permitted = true;
    }
    curl_url_cleanup(parsed);
    return permitted;
}

HttpResult HttpClient::perform(const HttpRequest& request) {
    return run(request, nullptr, nullptr);
}

HttpResult HttpClient::download(const HttpRequest& request, const std::filesystem::path& file,
                                const HttpProgress& progress) {
    return run(request, &file, &progress);
}

// The client must be owned by a shared_ptr, or shared_from_this throws. The loop is captured by
// reference and has to outlive the request.
void HttpClient::send(HttpRequest request, std::function<void(HttpResult)> completion,
                      RunLoop& loop) {
    std::shared_ptr<HttpClient> self = shared_from_this();
    std::thread([self, request = std::move(request), completion = std::move(completion),
                 &loop]() mutable {
        // self keeps the client alive until the detached thread ends. Without a completion the
        // request is still performed and its result dropped.
        HttpResult result = self->perform(request);
        if (completion)
            loop.post([completion = std::move(completion), result = std::move(result)] {
                completion(result);
            });
    }).detach();
}

// Only raises flags; each transfer stops at its next callback and takes itself off the list in
// run. Requests that start later are not affected.
void HttpClient::cancelAll() {
    std::lock_guard lock(mutex_);
    for (const auto& transfer : active_) transfer->cancelled.store(true);
}

std::size_t HttpClient::activeTransfers() const {
    std::lock_guard lock(mutex_);
    return active_.size();
}

HttpResult HttpClient::run(const HttpRequest& request, const std::filesystem::path* file,
                           const HttpProgress* progress) {
    HttpResult result;
    std::string why;
    if (!isPermittedURL(request.url, &why)) {
        result.error = httpError(HttpErrorCode::NotPermitted, "The request was not sent", why);
        return result;
    }
    if (!isPlainMethod(request.method)) {
        result.error = httpError(HttpErrorCode::NotPermitted, "The request was not sent",
                                 "the method is no plain token");
        return result;
    }
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            result.error = httpError(HttpErrorCode::NotPermitted, "The request was not sent",
                                     "a header is malformed");
            return result;
        }
    }

    std::FILE* output = nullptr;
    if (file) {
        // Opened after the checks, because "w" empties an existing file and a refused request
        // should leave it alone. It also comes before the transfer is listed, so that the failure
        // return has nothing to undo.
        output = std::fopen(file->c_str(), "wbe");
        if (!output) {
            result.error = httpError(HttpErrorCode::File, "The download could not be stored",
                                     "the file could not be created");
            return result;
        }
    }

    auto transfer = std::make_shared<Transfer>();
    transfer->external = request.cancellation;
    {
        std::lock_guard lock(mutex_);
        active_.push_back(transfer);
    }
    const std::function<bool()> cancelled = [&] { return transfer->isCancelled(); };

    CURL* curl = curl_easy_init();
    Exchange exchange;
    exchange.curl = curl;
    exchange.request = &request;
    exchange.cancelled = &cancelled;
    exchange.file = output;
    exchange.progress = progress;
    // Declared outside the curl block because the text is read after the handle is gone.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is curl's way to send a header whose value is empty.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headers = curl_slist_append(headers, line.c_str());
    }
    std::string provider, user, password;

    CURLcode code = CURLE_FAILED_INIT;
    if (curl) {
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
        // Transfers run on several threads, so curl must not use signals for its timeouts.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect would lead to a URL that isPermittedURL has not seen, so the 3xx answer is
        // handed to the caller instead.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps requests to this machine off any proxy set in the environment.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 makes curl check that the certificate names the host.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(request.connectTimeout.count()));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
        // Curl calls the progress function only when this is off; without it the stall timeout
        // would do nothing.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);

        const std::string& method = request.method;
        // POST and PUT send a body even when it is empty, so that the request states a length of
        // zero. Other methods, such as DELETE, send one only when there is something in it; a body
        // given with GET or HEAD is ignored.
        const bool sendsBody =
            method == "POST" || method == "PUT" || (method != "GET" && method != "HEAD" &&
                                                    !request.body.empty());
        if (method == "GET") {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        } else {
            // POSTFIELDS below makes the request a POST, so any other method has to replace the
            // name.
            if (method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
            if (sendsBody) {
                // The explicit size lets the body contain NUL bytes. Curl does not copy the body,
                // so the request must stay unchanged until the transfer ends.
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(request.body.size()));
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
            }
        }
        if (request.signing) {
            provider = request.signing->provider;
            user = request.signing->accessKeyId;
            password = request.signing->secretAccessKey;
            // Curl computes the signature itself and takes the key pair from the user name and
            // password options.
            curl_easy_setopt(curl, CURLOPT_AWS_SIGV4, provider.c_str());
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
        }
        code = curl_easy_perform(curl);
        // Stays 0 when no response arrived.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &exchange.response.status);
    }

    if (output) {
        // fclose alone would leave the data in the system's cache; the sync makes success mean
        // that it was handed to the disk. A transfer that already failed skips this but is still
        // closed.
        if (code == CURLE_OK && (std::fflush(output) != 0 || ::fsync(::fileno(output)) != 0))
            exchange.fileFailed = true;
        if (std::fclose(output) != 0) exchange.fileFailed = true;
        // A finished transfer whose file could not be stored must not pass as a success.
        if (code == CURLE_OK && exchange.fileFailed) code = CURLE_WRITE_ERROR;
    }
    // Curl uses the list without copying it, so it is freed only after the transfer.
    curl_slist_free_all(headers);
    if (curl) curl_easy_cleanup(curl);
    {
        std::lock_guard lock(mutex_);
        active_.erase(std::remove(active_.begin(), active_.end(), transfer), active_.end());
    }

    if (code != CURLE_OK) {
        const std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
        // Tested first because a stall also ends as aborted by callback and would otherwise be
        // reported as cancelled. A cancel, an oversized body and a failed file write can all
        // arrive as the same write error, so the flags are consulted before the code's own
        // meaning.
        if (exchange.stalled)
            result.error = httpError(HttpErrorCode::TimedOut, "The transfer stalled",
                                     "nothing arrived for too long");
        else if (code == CURLE_ABORTED_BY_CALLBACK || transfer->isCancelled())
            result.error = httpError(HttpErrorCode::Cancelled, "The request was cancelled");
        else if (exchange.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            result.error = httpError(HttpErrorCode::TooLarge, "The response was too large");
        else if (exchange.fileFailed)
            result.error = httpError(HttpErrorCode::File, "The download could not be stored",
                                     "writing the file failed");
        else if (code == CURLE_OPERATION_TIMEDOUT)
            result.error = httpError(HttpErrorCode::TimedOut, "The request timed out", detail);
        else if (code == CURLE_UNSUPPORTED_PROTOCOL)
            result.error = httpError(HttpErrorCode::NotPermitted, "The request was not sent", detail);
        else
            result.error = httpError(HttpErrorCode::Transport, "The request failed", detail);
    }
    // Handed over on failure too, so the caller may find a status, headers or part of a body
    // beside the error.
    result.response = std::move(exchange.response);
    return result;
}

// Works byte by byte and keeps only the unreserved characters of RFC 3986, so a space becomes %20,
// never '+', and a two-byte UTF-8 letter becomes two escapes, such as %C3%A9. With keepSlash, "a
// b/c" gives "a%20b/c", which suits whole paths.
std::string percentEncode(std::string_view text, bool keepSlash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 127 as well.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
            (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace vantle::net
